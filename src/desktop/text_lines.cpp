/*
 * Cuts text into lines that keep their ends, so joined they give back every byte; the helpers
 * measure or strip one line's end.
 */
#include "text_lines.h"

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // One past the newline: "a\nb" gives "a\n" and "b", and a final newline adds no empty line.
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

size_t line_end_size(const std::string& line) {
  if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return 2;
  return !line.empty() && line.back() == '\n' ? 1 : 0;
}

std::string line_body(const std::string& line) {
  std::string body = line;
  if (!body.empty() && body.back() == '\n') body.pop_back();
  // Also strips a lone "\r", which line_end_size counts as 0.
  if (!body.empty() && body.back() == '\r') body.pop_back();
  return body;
}
