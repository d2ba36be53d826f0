/*
 * Starts a new run: old objects go, day or night may flip, new ones load.
 */
#pragma once

void reset();
void change_time();
