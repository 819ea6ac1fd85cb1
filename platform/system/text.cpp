// Text helpers over 8-bit strings, and number conversions that ignore the process locale.
#include "platform/system/text.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

// The "C" locale, made once: conversions use it whatever the process locale is.
locale_t CLocale() {
  // A function-local static, so the C locale is made on first use and kept for the life of the
  // process; the conversions below pass it explicitly and never change the process locale.
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Space and tab, line feed, vertical tab, form feed and carriage return: the set isspace accepts
// in the C locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above every base StringToInt uses (2, 10, 16), so any other character ends the digits.
  return 99;
}

}  // namespace

int Instr(const std::string& text, const std::string& part, int start) {
  if (start < 1) start = 1;
  // A start past the end plus one finds nothing: Instr("abc", "", 4) gives 4, but Instr("abc", "",
  // 5) gives 0.
  if (static_cast<size_t>(start - 1) > text.size()) return 0;
  size_t at = text.find(part, static_cast<size_t>(start - 1));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Left(const std::string& text, int n) {
  if (n <= 0) return "";
  return text.substr(0, static_cast<size_t>(n));
}

std::string Right(const std::string& text, int n) {
  if (n <= 0) return "";
  // The count is clipped to the length, so Right("abc", 5) gives "abc" rather than reaching before
  // the start.
  size_t count = std::min(text.size(), static_cast<size_t>(n));
  return text.substr(text.size() - count);
}

std::string Mid(const std::string& text, int pos, int n) {
  // Characters before position 1 do not exist: they shorten the count.
  if (pos < 1) {
    // Mid("abcdef", -1, 4): positions -1 and 0 use two of the four, so n becomes 2 and the result
    // is "ab".
    if (n >= 0) n = std::max(0, n - (1 - pos));
    pos = 1;
  }
  size_t from = static_cast<size_t>(pos - 1);
  // A start at or past the end gives "" instead of letting substr throw.
  if (from >= text.size()) return "";
  return n < 0 ? text.substr(from) : text.substr(from, static_cast<size_t>(n));
}

std::string Trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return text.substr(b, e - b);
}

std::string Replace(const std::string& text, const std::string& find, const std::string& with) {
  // An empty pattern would match at the same place on every pass and never advance.
  if (find.empty()) return text;
  std::string out;
  size_t from = 0;
  // Matches do not overlap and the search resumes after each one: Replace("aaa", "aa", "b") gives
  // "ba".
  for (size_t at; (at = text.find(find, from)) != std::string::npos; from = at + find.size()) {
    out.append(text, from, at - from);
    out += with;
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string Upper(const std::string& text) {
  std::string out = text;
  // Only ASCII letters change; bytes above 127 stay as they are.
  for (char& c : out) if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int32_t StringToInt(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  bool negative = false;
  // The sign comes before the base prefix: "-$10" gives -16.
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < n && text[i] == '$') { base = 16; ++i; }
  else if (i < n && text[i] == '%') { base = 2; ++i; }
  uint32_t value = 0;  // unsigned, so that overflow wraps
  for (; i < n; ++i) {
    int d = DigitValue(text[i]);
    // "%102" reads the binary 10, then stops at the 2 and gives 2.
    if (d >= base) break;
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  // "-2147483648" gives 0x80000000, which negates to itself and casts to INT32_MIN.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

float StringToFloat(const std::string& text) {
  return static_cast<float>(strtod_l(text.c_str(), nullptr, CLocale()));
}

std::string StringFromInt(int64_t value) { return std::to_string(value); }

std::string StringFromFloat(float value) {
  char buffer[64];
  locale_t previous = uselocale(CLocale());
  // The # flag keeps the point and the trailing zeros, and nine significant digits are enough to
  // read the same float back.
  std::snprintf(buffer, sizeof buffer, "%#.9g", static_cast<double>(value));
  uselocale(previous);
  return buffer;
}

int32_t FloatToInt(double value) {
  if (std::isnan(value)) return 0;
  // The ranges are checked before the cast because an out-of-range conversion is undefined: 3e9
  // gives INT32_MAX, and -2.5 truncates to -2.
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

namespace {

// The length of the well-formed UTF-8 sequence of a character from U+0080 up that starts at
// text[at], with its code; 0 for a lone or broken byte, an overlong form or a surrogate.
size_t Utf8Length(const std::string& text, size_t at, uint32_t& code) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  // C0 and C1 only start overlong two-byte forms, and leads above F4 would give codes beyond
  // U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  // The smallest code each length may carry: E0 80 80 decodes to 0, which is below 0x800, so it is
  // rejected as overlong.
  static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// A C1 control, U+0080 to U+009F.
bool IsC1(uint32_t code) { return code >= 0x80 && code <= 0x9F; }

}  // namespace

size_t PrintableLength(const std::string& text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return byte >= 32 && byte <= 126 ? 1 : 0;
  uint32_t code = 0;
  const size_t length = Utf8Length(text, at, code);
  // A failed decode leaves code at 0, so IsC1 is false and the 0 length is returned; C2 80 to C2
  // 9F decode but are refused as C1.
  return IsC1(code) ? 0 : length;
}
