#pragma once

void toggle_music();
void toggle_sounds();
