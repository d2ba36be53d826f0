#pragma once

void toggle_music();
void toggle_sounds();

// Turns music and effects together one tenth up (+1) or down (-1), within
// 0 and full.
void change_volume(int step);

// Sets the music and effect volumes from gPlayMusic, gPlaySounds and
// gVolume.
void apply_volumes();
