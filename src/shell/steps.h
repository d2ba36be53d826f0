// One step of the run's objects, the same for play and for a recorded run
// played back: the face hovering at its start with the ground and the
// scenery going by, or the whole of play (the face, the course, the panel,
// the scenery, then the pipes' hits).
#pragma once

void step_hover();
void step_play();
