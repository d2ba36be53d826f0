// A list to pick from, as the pause menu and the options screen show it:
// one line per item, its label on the left and, for an item that has one,
// its value on the right ("70 %", "On"). One item is selected; it is drawn
// in yellow over a light bar. The selection moves up and down, round from
// the last item to the first, and follows the pointer over an item. Each
// text becomes a texture only when it changes, never per frame.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

class Texture;

class MenuList {
 public:
  explicit MenuList(std::vector<std::string> labels);
  ~MenuList();
  MenuList(const MenuList&) = delete;
  MenuList& operator=(const MenuList&) = delete;

  int count() const { return static_cast<int>(items.size()); }
  int selected() const { return chosen; }
  // Selects item `i`; outside the list, nothing.
  void select(int i);
  // One item down (+1) or up (-1), round at either end.
  void move(int step);
  // The item whose line holds the point (x, y) of the window as last drawn;
  // -1 for none.
  int item_at(int x, int y) const;
  // Where item `i`'s line lay when last drawn; empty before.
  SDL_Rect item_area(int i) const;

  // Item `i`'s value from now on; its texture is made again only when the
  // text differs from the one shown.
  void set_value(int i, const std::string& value);
  const std::string& value(int i) const;
  const std::string& label(int i) const;

  // The list's size at scale 1, in the window's pixels: the widest label and
  // value with a gap between, and a line and a quarter for each item. Makes
  // the texts not yet made. Zero when the font is not there.
  SDL_Point size();
  // Draws the list with its top-left corner at (x, y), at scale s, its
  // lines `w` wide (at least the list's own width at that scale).
  void render(int x, int y, double s, int w);

  // The texts made again at the fonts' new size.
  void remake();
  // Frees the textures; before the renderer goes.
  void free_texts();

 private:
  struct Item {
    std::string label;
    std::string value;
    Texture* label_text;
    Texture* value_text;
    std::string value_made;  // the text value_text was made from
  };
  bool make(Item& item);
  int line_height() const;

  std::vector<Item> items;
  int chosen;
  std::vector<SDL_Rect> areas;  // each item's line as last drawn
};
