#pragma once

void toggle_music();
void toggle_sounds();

// Turns music and effects together one tenth up (+1) or down (-1), each
// within 0 and full.
void change_volume(int step);
// Turns one of them alone, by `step` tenths within 0 and full.
void change_music_volume(int step);
void change_effects_volume(int step);

// Sets the music and effect volumes from gPlayMusic, gPlaySounds,
// gMusicVolume and gEffectsVolume.
void apply_volumes();
