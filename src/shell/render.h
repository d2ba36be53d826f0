#pragma once

void render();
void render_main();
void render_intro();
// The intro's start prompt and credits box, the last of its frame.
void render_intro_texts();
