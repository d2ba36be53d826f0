// Medals: something to play for besides the number. A run of 10 points
// earns bronze, 20 silver, 30 gold and 40 platinum; the game-over panel
// shows the medal beside the run's score. The four pictures are loaded once
// with the other pictures and live until shutdown.
#pragma once

#include "texture.h"

enum Medal { MEDAL_NONE = -1, MEDAL_BRONZE, MEDAL_SILVER, MEDAL_GOLD, MEDAL_PLATINUM, MEDAL_COUNT };

// Points between one medal and the next, and for the first.
constexpr int MEDAL_STEP = 10;

// The medal a run of `score` points earns; none below MEDAL_STEP.
Medal medal_for(int score);

// Loads the four pictures; the first that fails prints the texture's own
// line and one naming the medal, and the load stops there.
bool load_medals();

// The picture of `medal`; null for none or before loading.
Texture* medal_picture(Medal medal);

// Frees the pictures; before the renderer goes.
void free_medals();
