#pragma once

#include <SDL.h>

class Face;

// Deletes what `object` points at, if anything, and nulls the pointer: every
// object and long-lived asset goes this way, so none is deleted twice.
template <typename T>
void delete_object(T*& object) {
  delete object;
  object = nullptr;
}

// Where a face of its drawn size starts: centred in the window.
SDL_Point face_start(const Face& face);

bool load_media();
bool load_gfx();
bool load_sounds();
bool load_music();
bool load_fonts();
bool load_text();
// Makes the intro's other texts (credits, title, keys) into their textures.
extern const char* const INTRO_KEYS;
bool make_intro_texts();
// The intro's "Best score N" for the best now; made again only when the
// best changed since (the intro draws it every frame).
bool make_title_best();
// After a change of the world scale: fonts and the texts made once, anew.
void remake_texts();
// Makes the intro's start prompt and its shadow (both textures must exist)
// for the pads open now; false on failure. The event loop calls it again
// when the first pad comes or the last one goes.
bool make_prompt();
bool load_files();
bool load_objects();
bool load_player();
bool load_pipes();
bool load_ground();
bool load_hud();
bool load_menu();
bool load_clouds();
bool load_buildings();
bool load_bushes();
void load_stars();
