/*
 * Tears the game down at exit; close itself calls kill_objects.
 */
#pragma once

void close();
void kill_objects();
