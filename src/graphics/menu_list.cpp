/*
 * Lays out and draws a list of selectable lines, caching each label and value as a texture.
 * Drawing first calls size(), which makes any missing or outdated text and measures the result,
 * and then records where each line landed. Pointer lookups read those recorded rectangles, so they
 * answer for the last drawing, not for a later change. The items own their textures through raw
 * pointers, released by free_texts().
 */
#include "menu_list.h"

#include <algorithm>

#include "fit.h"
#include "texture.h"
#include "util.h"

namespace {

constexpr Uint8 BAR_ALPHA = 56;  // the selected line's bar, light on the dark box

void free_text(Texture*& t) {
  delete t;
  t = nullptr;
}

}  // namespace

// `areas` gets one entry per item and neither vector is resized later, so an index valid for one
// is valid for both. The empty rectangles hold no point, so item_at() finds nothing before the
// first drawing.
MenuList::MenuList(std::vector<std::string> labels) : chosen(0) {
  for (std::string& l : labels) items.push_back(Item{std::move(l), std::string(), nullptr, nullptr, std::string()});
  areas.assign(items.size(), SDL_Rect{0, 0, 0, 0});
}

MenuList::~MenuList() { free_texts(); }

void MenuList::select(int i) {
  if (i >= 0 && i < count()) chosen = i;
}

void MenuList::move(int step) {
  if (items.empty()) return;
  // The remainder of a negative number is negative in C++, hence the second step: up from item 0
  // of 6 gives -1, then 5, then 5.
  chosen = ((chosen + step) % count() + count()) % count();
}

int MenuList::item_at(int x, int y) const {
  const SDL_Point p = {x, y};
  for (int i = 0; i < count(); ++i) {
    if (SDL_PointInRect(&p, &areas[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

SDL_Rect MenuList::item_area(int i) const {
  return i >= 0 && i < count() ? areas[static_cast<size_t>(i)] : SDL_Rect{0, 0, 0, 0};
}

// Only stores the text; make() notices the difference at the next size() or render().
void MenuList::set_value(int i, const std::string& v) {
  if (i >= 0 && i < count()) items[static_cast<size_t>(i)].value = v;
}

// The index is not checked here, unlike in set_value(): `i` must lie from 0 to count() - 1.
const std::string& MenuList::value(int i) const { return items[static_cast<size_t>(i)].value; }
const std::string& MenuList::label(int i) const { return items[static_cast<size_t>(i)].label; }

// The label once, the value whenever it differs from what was made. An
// item without a value has no value texture.
bool MenuList::make(Item& item) {
  if (gFontSmall == nullptr) return false;
  if (item.label_text == nullptr) {
    item.label_text = new Texture();
    if (!make_text(item.label_text, gFontSmall, item.label.c_str(), COLOR_WHITE)) return false;
  }
  if (item.value.empty()) {
    free_text(item.value_text);
    item.value_made.clear();
    return true;
  }
  if (item.value_text != nullptr && item.value_made == item.value) return true;
  if (item.value_text == nullptr) item.value_text = new Texture();
  // Noted before the attempt, so a text that fails to render is not tried again each frame, only
  // once the value changes or the texts are freed.
  item.value_made = item.value;
  return make_text(item.value_text, gFontSmall, item.value.c_str(), COLOR_WHITE);
}

int MenuList::line_height() const {
  int h = 0;
  for (const Item& item : items) {
    if (item.label_text != nullptr) h = std::max(h, item.label_text->get_height());
  }
  // Rests on the labels already made, so size() makes the texts before asking; a tallest label of
  // 24 gives lines of 30.
  return h + h / 4;
}

SDL_Point MenuList::size() {
  int labels = 0;
  int values = 0;
  for (Item& item : items) {
    if (!make(item)) continue;
    labels = std::max(labels, item.label_text->get_width());
    if (item.value_text != nullptr) values = std::max(values, item.value_text->get_width());
  }
  const int line = line_height();
  // A value stands two letters' width from its label.
  const int gap = values > 0 ? line : 0;
  // The half line covers the quarter-line insets at both edges. With lines of 30, labels of 200
  // and values of 60, the width is 200 + 30 + 60 + 15 = 305.
  return SDL_Point{labels + gap + values + line / 2, line * count()};
}

// The list's lines from the top, each label from the left edge (a quarter
// line in), each value ending a quarter line from the right, the selected
// line on its bar and in yellow.
void MenuList::render(int x, int y, double s, int width) {
  const SDL_Point natural = size();
  const int line = line_height();
  const int w = std::max(width, scaled(natural.x, s));
  const int in = scaled(line / 4, s);
  for (int i = 0; i < count(); ++i) {
    Item& item = items[static_cast<size_t>(i)];
    const int top = y + scaled(i * line, s);
    // The height runs to the next line's scaled top, so rounding leaves no gaps: lines of 25 at
    // scale 0.5 start at 0, 12 and 25, and are 12 and 13 high.
    const SDL_Rect area = {x, top, w, std::max(1, y + scaled((i + 1) * line, s) - top)};
    areas[static_cast<size_t>(i)] = area;
    if (item.label_text == nullptr || !item.label_text->is_loaded()) continue;
    const bool on = i == chosen;
    if (on) {
      SDL_SetRenderDrawColor(gRenderer, 255, 255, 255, BAR_ALPHA);
      SDL_RenderFillRect(gRenderer, &area);
    }
    // The texts are made white, so taking out blue turns them yellow without a second texture; the
    // tint is reset after each draw.
    const Uint8 blue = on ? 0 : 255;
    Texture* texts[2] = {item.label_text, item.value_text};
    for (int k = 0; k < 2; ++k) {
      Texture* t = texts[k];
      if (t == nullptr || !t->is_loaded()) continue;
      const int tw = scaled(t->get_width(), s);
      const int th = scaled(t->get_height(), s);
      const int tx = k == 0 ? x + in : x + w - in - tw;
      t->set_color_mod(255, 255, blue);
      t->render(tx, top + (area.h - th) / 2, tw, th, nullptr);
      t->set_color_mod(255, 255, 255);
    }
  }
}

void MenuList::remake() {
  free_texts();
  size();
}

void MenuList::free_texts() {
  for (Item& item : items) {
    free_text(item.label_text);
    free_text(item.value_text);
    item.value_made.clear();
  }
}
