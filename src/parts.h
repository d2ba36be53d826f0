// A sprite cut into the rectangles that need no blending and those that
// do, made once when the picture loads. Most of a scenery sprite is wholly
// opaque: copying those pixels costs a software renderer much less than
// blending them, and the wholly clear pixels need no drawing at all. The
// frame stays the same: an opaque pixel blended is that pixel, a clear one
// blended leaves what lies under it.
#pragma once

#include <SDL.h>

#include <vector>

// One clip's pieces, in the picture's own pixels. Together they hold every
// pixel of the clip that is not wholly clear; the opaque pieces do not
// overlap one another. They are drawn opaque first, blended after: a
// blended piece may take in clear or opaque pixels (blending either leaves
// the frame as one blended draw of the whole clip would).
struct ClipParts {
  std::vector<SDL_Rect> opaque;   // every pixel alpha 255
  std::vector<SDL_Rect> blended;  // every partly clear pixel, and small opaque bits
};

// Splits `clip` of `surface` (any format with or without alpha): large
// opaque rectangles, and bands of rows for the rest.
ClipParts split_clip(SDL_Surface* surface, const SDL_Rect& clip);

// Loads the picture at `path` again and splits each of `count` clips into
// `out`; false (and `out` emptied) when the file cannot be read.
bool split_picture(const char* path, const SDL_Rect* clips, int count, std::vector<ClipParts>& out);
