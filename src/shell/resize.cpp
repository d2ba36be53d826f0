#include "resize.h"

#include <SDL_syswm.h>

#include <algorithm>

#include "settings.h"
#include "util.h"
#include "world.h"

namespace {

// The window as it was opened, and as it was before the game last made it
// cover the display (w 0: not known).
SDL_Rect opened = {0, 0, 0, 0};
SDL_Rect windowed = {0, 0, 0, 0};
// Full screen made by the game itself, where the desktop does not do it.
bool covering = false;

// The window's inner size, and its place as the desktop takes one: the
// corner of its frame (the window manager's title bar and edges, where
// there is one; none without). A window opened at a place has its frame's
// corner put there, so a kept corner of the inside would move the window
// down and right by the frame's edges at every start.
SDL_Rect window_rect() {
  SDL_Rect r = {0, 0, 0, 0};
  SDL_GetWindowPosition(gWindow, &r.x, &r.y);
  SDL_GetWindowSize(gWindow, &r.w, &r.h);
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(gWindow, &top, &left, &bottom, &right) == 0) {
    r.x -= left;
    r.y -= top;
  }
  return r;
}

// The window over its whole display, and back, without a window manager:
// the X server moves and sizes it at once, and the size change that
// follows lays the game out.
void cover_display(bool on) {
  if (on) {
    if (!covering) windowed = window_rect();
    SDL_Rect b;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(gWindow)), &b) != 0) return;
    covering = true;
    SDL_SetWindowBordered(gWindow, SDL_FALSE);
    SDL_SetWindowPosition(gWindow, b.x, b.y);
    SDL_SetWindowSize(gWindow, b.w, b.h);
  } else if (covering) {
    covering = false;
    SDL_SetWindowBordered(gWindow, SDL_TRUE);
    if (windowed.w > 0) {
      SDL_SetWindowSize(gWindow, windowed.w, windowed.h);
      SDL_SetWindowPosition(gWindow, windowed.x, windowed.y);
    }
  }
}

// The switch itself, by the desktop where it can; gFullscreen says which.
void switch_window() {
  if (desktop_does_fullscreen()) {
    if (gFullscreen && !(SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN)) windowed = window_rect();
    SDL_SetWindowFullscreen(gWindow, gFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else {
    cover_display(gFullscreen);
  }
}

}  // namespace

void set_fullscreen_switch(bool on) {
  gFullscreen = on;
  gScale = on ? 3 : 4;
}

void take_saved_window() { set_fullscreen_switch(kept_settings().fullscreen); }

// Decides by our own flag, not the window's state. The size change that
// follows a real switch lays the game out for the new size and resets it,
// which builds the face at the new scale.
void toggle_fullscreen() {
  set_fullscreen_switch(!gFullscreen);
  switch_window();
}

std::vector<SDL_Rect> display_areas() {
  std::vector<SDL_Rect> areas;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back(r);
  }
  return areas;
}

// A place counts as on a display when a corner of the window 64 pixels
// square (its title bar's end, or all of a smaller window) lies on it;
// anything less could not be grabbed and moved back.
SDL_Rect opening_window(const std::vector<SDL_Rect>& displays) {
  const Settings& s = kept_settings();
  SDL_Rect r = {static_cast<int>(SDL_WINDOWPOS_UNDEFINED), static_cast<int>(SDL_WINDOWPOS_UNDEFINED),
                DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT};
  if (s.window_w <= 0) return r;
  r.w = s.window_w;
  r.h = s.window_h;
  const SDL_Rect* home = displays.empty() ? nullptr : &displays[0];
  if (s.window_placed) {
    for (const SDL_Rect& d : displays) {
      const SDL_Rect corner = {s.window_x, s.window_y, std::min(64, r.w), std::min(64, r.h)};
      SDL_Rect common;
      if (SDL_IntersectRect(&corner, &d, &common) && common.w == corner.w && common.h == corner.h) {
        home = &d;
        r.x = s.window_x;
        r.y = s.window_y;
        break;
      }
    }
  }
  if (home != nullptr) {
    r.w = std::min(r.w, home->w);
    r.h = std::min(r.h, home->h);
  }
  return r;
}

void open_window_mode() {
  opened = window_rect();
  if (gFullscreen) switch_window();
  SDL_ShowWindow(gWindow);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(gWindow, &w, &h);
  follow_window(w, h);
}

bool desktop_does_fullscreen() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (gWindow == nullptr || !SDL_GetWindowWMInfo(gWindow, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // SDL has libX11 loaded already; its functions are taken from there so
  // the game itself does not link against it.
  static void* x11 = SDL_LoadObject("libX11.so.6");
  if (x11 == nullptr) return true;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                              unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  auto intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
  auto get = reinterpret_cast<GetProperty>(SDL_LoadFunction(x11, "XGetWindowProperty"));
  auto release = reinterpret_cast<Free>(SDL_LoadFunction(x11, "XFree"));
  auto root_of = reinterpret_cast<Window (*)(Display*)>(SDL_LoadFunction(x11, "XDefaultRootWindow"));
  if (intern == nullptr || get == nullptr || release == nullptr || root_of == nullptr) return true;
  Display* display = info.info.x11.display;
  const Window root = root_of(display);
  // A window manager names its own window on the root, and the list of
  // what it supports must name the full-screen state. (The named window is
  // not looked at: asking about a window that has gone would end the game
  // through Xlib's error handler.)
  auto atoms = [&](Window w, const char* name, Atom type, std::vector<unsigned long>& out) {
    Atom got_type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    out.clear();
    if (get(display, w, intern(display, name, False), 0, 4096, False, type, &got_type, &format, &count, &left,
            &data) != Success) {
      return;
    }
    if (data != nullptr && format == 32) {
      const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
      out.assign(values, values + count);
    }
    if (data != nullptr) release(data);
  };
  std::vector<unsigned long> check;
  atoms(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, check);
  if (check.empty()) return false;
  std::vector<unsigned long> supported;
  atoms(root, "_NET_SUPPORTED", XA_ATOM, supported);
  const Atom wanted = intern(display, "_NET_WM_STATE_FULLSCREEN", False);
  return std::find(supported.begin(), supported.end(), wanted) != supported.end();
#else
  return true;
#endif
}

void remember_window() {
  if (gWindow == nullptr) return;
  const bool full = gFullscreen || covering || (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN) != 0;
  const SDL_Rect r = full ? windowed : window_rect();
  if (r.w <= 0) return;
  if (r.x == opened.x && r.y == opened.y && r.w == opened.w && r.h == opened.h) return;
  keep_window(r.w, r.h, true, r.x, r.y);
}
