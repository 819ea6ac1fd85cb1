#pragma once
// Decoders behind LoadPixmap (internal to the platform layer). Each takes the whole file and
// returns an RGBA pixmap, or null when the data is not a valid file of its kind or declares a
// picture larger than the bound it is given. None of them allocates a picture before it has
// checked the declared size against the bound and the data. A file of its kind that it does
// not read gives `why` the reason, as an author can act on it: what the file is, then what is
// read ("an RLE8 BMP: uncompressed BMPs are read"); a PNG cut short says so; other damage and
// other kinds leave `why` empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"

// The largest width and height that any decoder accepts.
constexpr int kMaxImageSide = 16384;

// The most pixels a picture may have; a file refused for declaring more keeps its size here.
struct TPixelBound {
  int64_t most;
  int64_t width = 0, height = 0;
};
// True when a picture of w x h may be decoded: each side from 1 to kMaxImageSide and, with a
// bound, no more pixels than it allows (else the bound keeps w and h). A side above
// kMaxImageSide is a reason of its own.
bool PixelsFit(int64_t w, int64_t h, TPixelBound* bound, std::string* why);

// A file of any format of kImageFormats, told apart by its first bytes.
TPixmapPtr DecodePixmap(const std::vector<uint8_t>& data, TPixelBound* bound = nullptr,
                        std::string* why = nullptr);
TPixmapPtr DecodePng(const std::vector<uint8_t>& data, TPixelBound* bound = nullptr,
                     std::string* why = nullptr);
// JPEG: 8-bit grey, YCbCr or RGB; CMYK and 12-bit files are refused with a reason.
TPixmapPtr DecodeJpeg(const std::vector<uint8_t>& data, TPixelBound* bound = nullptr,
                      std::string* why = nullptr);
// BMP: uncompressed 8 (palette), 24 and 32 bits, 32 also with bit fields; in a plain 32-bit
// file the fourth byte is alpha unless it is 0 in every pixel. TGA: true colour and grey,
// uncompressed or run-length, of the common depths.
TPixmapPtr DecodeBmp(const std::vector<uint8_t>& data, TPixelBound* bound = nullptr,
                     std::string* why = nullptr);
TPixmapPtr DecodeTga(const std::vector<uint8_t>& data, TPixelBound* bound = nullptr,
                     std::string* why = nullptr);

// The image formats read: the name an author knows them by, the first bytes of their files
// and their decoder. DecodePixmap tries them in this order; a format without a signature
// takes whatever no other did, so it comes last.
struct TImageFormat {
  const char* name;
  std::string_view signature;
  TPixmapPtr (*decode)(const std::vector<uint8_t>& data, TPixelBound* bound, std::string* why);
};
inline constexpr TImageFormat kImageFormats[] = {
    {"PNG", "\x89PNG\r\n\x1A\n", DecodePng},
    {"JPEG", "\xFF\xD8\xFF", DecodeJpeg},
    {"BMP", "BM", DecodeBmp},
    {"TGA", "", DecodeTga},
};
