// Word wrap and aligned drawing of text.
#include "dialogs/text.h"
#include "platform/graphics/graphics.h"

#include <cstdint>

namespace {

// Every code from 0 to 32 ends a word and belongs to it.
bool IsDelimiter(char c) { return static_cast<unsigned char>(c) <= 32; }

// Wrapping at a width that is not above 0 (or NaN) is unlimited: 12,500 characters.
float EffectiveWidth(float width) { return width > 0.0f ? width : 100000.0f; }

// The lines of WrapText, no more than `most` of them: the walk stops there. Each line's width
// is kept as it grows, so a text costs its length, however wide or narrow its characters.
std::vector<std::string> Wrap(const std::string& text, float width, size_t most) {
  const float limit = EffectiveWidth(width);
  std::vector<std::string> lines(1);
  float current = 0.0f;  // the width of lines.back()
  size_t p = 0;
  while (p < text.size() && lines.size() <= most) {
    size_t end = p;
    while (end < text.size() && !IsDelimiter(text[end])) ++end;
    const bool newline = end < text.size() && text[end] == '\n';
    const std::string word = text.substr(p, end < text.size() ? end - p + 1 : std::string::npos);
    const float wordWidth = static_cast<float>(TextWidth(word));
    if (newline) {
      // A line break closes the line; a word too wide for it goes on a line of its own.
      if (current + wordWidth >= limit)
        lines.push_back(" " + word);
      else
        lines.back() += word;
      lines.push_back(" ");
      current = static_cast<float>(TextWidth(" "));
    } else if (lines.back().empty() || current + wordWidth < limit) {
      lines.back() += word;
      current += wordWidth;
    } else {
      lines.emplace_back();
      current = 0.0f;
      continue;  // the same word again, on the fresh line
    }
    p += word.size();
  }
  if (lines.size() > most) lines.resize(most);
  return lines;
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, float width) {
  return Wrap(text, width, SIZE_MAX);
}

std::vector<std::string> TextInBox(const std::string& text, float width, size_t lines) {
  std::vector<std::string> shown = Wrap(text, width, lines);
  // A word wider than the box is cut at its edge.
  for (std::string& line : shown) {
    float used = 0.0f;
    for (size_t at = 0; at < line.size(); ++at) {
      used += static_cast<float>(TextWidth(line.substr(at, 1)));
      if (used > width) {
        line.resize(at);
        break;
      }
    }
  }
  return shown;
}

int CountLinesEx(const std::string& text, float width) {
  return static_cast<int>(WrapText(text, width).size());
}

int DrawTextEx(const std::string& text, float x, float y, float width, float height, int flags) {
  const std::vector<std::string> lines = WrapText(text, width);
  const float alignWidth = width > 0.0f ? width : 0.0f;
  const int blockHeight = TextHeight(text) * static_cast<int>(lines.size());
  float top = y;
  if (flags & TEXT_VCENTER)
    top = y + height * 0.5f - blockHeight * 0.5f;
  else if (flags & TEXT_BOTTOM)
    top = y + height - blockHeight;
  for (const std::string& line : lines) {
    float left = x;
    if (flags & TEXT_CENTER)
      left = x + alignWidth * 0.5f - TextWidth(line) * 0.5f;
    else if (flags & TEXT_RIGHT)
      left = x + alignWidth - TextWidth(line);
    DrawText(line, left, top);
    top += TextHeight(line);
  }
  return 0;
}
