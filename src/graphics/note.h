// A short line over the scene that tells what a key just did ("Music off"),
// shown for a moment and then faded out. Its text is drawn into a texture
// once per note, never per frame.
#pragma once

#include <SDL.h>

#include <string>

// How long a note stays, the fade at its end included.
constexpr Uint32 NOTE_MS = 1500;
constexpr Uint32 NOTE_FADE_MS = 400;

// Shows `text` from now on, in place of any note still showing.
void show_note(const char* text);

// A warning that costs the player something ("Best score cannot be
// saved"), shown as the note once per run of the game: the terminal's
// warning line is for those who look there, this for the player. The next
// frame shows it, once the font is loaded and a note still showing has
// gone.
void warn_player(const char* text);

// Shows the next warning waiting, if the note is free at `now`; true when
// it did. Drawing the note does this by itself.
bool show_waiting(Uint32 now);
// The note's picture made again at the fonts' new size.
void remake_note();

// Draws the note, if one is showing, over everything drawn before it,
// beside the middle column `clear_w` pixels wide that it keeps clear (the
// face's).
void render_note(int clear_w);
void render_note_at(Uint32 now, int clear_w);

// Where the note's box lies in the window, its text inside, keeping clear
// of the middle column `clear_w` pixels wide.
SDL_Rect note_area(int clear_w);

// The text of the last note shown (empty before the first).
const std::string& note_text();

// A note was shown less than NOTE_MS before `now`.
bool note_showing(Uint32 now);

// What the note shows at `now`, as one number that differs whenever its
// look does: another note, or another step of its fade. 0 when none shows.
Uint64 note_look(Uint32 now);

// Milliseconds from `now` until the note's look next changes: 0 while it
// fades (each frame differs), NOTE_STILL when no note shows.
constexpr Uint32 NOTE_STILL = 0xFFFFFFFFu;
Uint32 note_change_in(Uint32 now);

// The note's texture exists: made by the first note, kept for the next.
bool note_kept();

// Frees the note's texture; before the renderer goes.
void free_note();
