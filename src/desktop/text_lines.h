// The lines of a text file the game keeps (the settings, the history), read
// the same way everywhere: "\n" or "\r\n" ends a line, and the last line
// may have no end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The lines of `text`, each with its own line end ("\n", "\r\n", or none
// for a last line without one).
std::vector<std::string> lines_of(const std::string& text);
// How many of `line`'s last characters are its line end.
size_t line_end_size(const std::string& line);
// `line` without its line end, and without a carriage return that ends a
// last line alone.
std::string line_body(const std::string& line);
