#pragma once

void toggle_fullscreen();
