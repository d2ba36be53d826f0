// The records screen, over the title's scene: the best of each speed, the
// runs played, the medals won by kind and the last ten runs, from the kept
// history (history.h). Its lines are made into textures when the history
// changes or the fonts take a new size, never per frame.
#pragma once

void render_records();
void free_records_screen();

// The screen's lines as it shows them now, first to last (for its tests).
const char* records_line(int i);
int records_line_count();
