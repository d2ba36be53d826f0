#pragma once

void toggle_music();
void toggle_sounds();

// Sets the music and effect volumes from gPlayMusic and gPlaySounds.
void apply_volumes();
