// Images: loading with the mask colour, cutting into animation cells, blank images,
// frame access and handles.
#include <algorithm>
#include <iterator>

#include "platform/files/files.h"
#include "platform/graphics/codecs/codecs.h"
#include "platform/system/app.h"

namespace {

// Black until the game sets its own mask colour.
int gMaskRed = 0, gMaskGreen = 0, gMaskBlue = 0;

constexpr int kDefaultFlags = MASKEDIMAGE | FILTEREDIMAGE;

// Only -1 is replaced; any other value, 0 included, is used as given.
int ResolveFlags(int flags) { return flags == -1 ? kDefaultFlags : flags; }

// Pixels of the mask colour become fully transparent.
void ApplyMask(TPixmap& pixmap) {
  const uint8_t r = static_cast<uint8_t>(gMaskRed), g = static_cast<uint8_t>(gMaskGreen),
                b = static_cast<uint8_t>(gMaskBlue);
  // Only whole 4-byte pixels are visited. A pixel matching the mask's red, green and blue gets
  // alpha 0, whatever its alpha was.
  for (size_t i = 0; i + 3 < pixmap.pixels.size(); i += 4) {
    uint8_t* p = &pixmap.pixels[i];
    if (p[0] == r && p[1] == g && p[2] == b) p[3] = 0;
  }
}

// The caller keeps the rectangle inside src; each row is copied as w * 4 contiguous bytes.
TPixmapPtr Cut(const TPixmap& src, int x, int y, int w, int h) {
  auto out = std::make_shared<TPixmap>(w, h);
  for (int row = 0; row < h; ++row) {
    std::copy_n(src.PixelPtr(x, y + row), static_cast<size_t>(w) * 4, out->PixelPtr(0, row));
  }
  return out;
}

// The loaded pixmap, masked when the flags ask for it; null when it cannot be read.
TPixmapPtr Prepared(TPixmapPtr pixmap, int flags) {
  // Masking changes the given pixmap in place, and a null pixmap passes through unchanged.
  if (pixmap && (flags & MASKEDIMAGE)) ApplyMask(*pixmap);
  return pixmap;
}

}  // namespace

void SetMaskColor(int red, int green, int blue) {
  // Only the low byte is kept: 256 becomes 0 and -1 becomes 255.
  gMaskRed = red & 255;
  gMaskGreen = green & 255;
  gMaskBlue = blue & 255;
}

bool PixelsFit(int64_t w, int64_t h, TPixelBound* bound, std::string* why) {
  // Sides below 1 fail without giving a reason.
  if (w < 1 || h < 1) return false;
  if (w > kMaxImageSide || h > kMaxImageSide) {
    if (why)
      *why = "a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels: at most " +
             std::to_string(kMaxImageSide) + " on a side are read";
    return false;
  }
  // The sides are already held to kMaxImageSide before the area is compared. When the area is too
  // large, the size is recorded in bound and why is left alone, so the caller builds the message.
  if (!bound || w * h <= bound->most) return true;
  bound->width = w;
  bound->height = h;
  return false;
}

TPixmapPtr DecodePixmap(const std::vector<uint8_t>& data, TPixelBound* bound, std::string* why) {
  // The first format whose signature prefixes the data decodes it, so the order of kImageFormats
  // decides. When no signature matches, the result is null and no reason is set.
  for (const TImageFormat& format : kImageFormats) {
    const std::string_view magic = format.signature;
    if (data.size() >= magic.size() &&
        std::equal(magic.begin(), magic.end(), data.begin(),
                   [](char m, uint8_t b) { return static_cast<uint8_t>(m) == b; })) {
      return format.decode(data, bound, why);
    }
  }
  return nullptr;
}

std::string NotAnImage() {
  std::string names;
  const size_t count = std::size(kImageFormats);
  for (size_t i = 0; i < count; ++i) {
    // Three names A, B, C give "A, B or C"; a single name stands alone.
    if (i > 0) names += i + 1 == count ? " or " : ", ";
    names += kImageFormats[i].name;
  }
  return "not a " + names + " image";
}

TPixmapPtr LoadPixmap(const std::string& path, int64_t maxBytes, int64_t maxPixels,
                      std::string* why) {
  std::vector<uint8_t> data;
  // Cleared first so that a successful load leaves why empty.
  if (why) why->clear();
  if (!ReadWholeFile(path, data, maxBytes, why)) return nullptr;
  TPixelBound bound{maxPixels};
  std::string reason;
  TPixmapPtr pixmap = DecodePixmap(data, &bound, &reason);
  // A nonzero width means a decoder found too many pixels. The reason is built either way, but it
  // is printed only when the caller gave no why.
  if (bound.width > 0) {
    reason = "it is a picture of " + std::to_string(bound.width) + " x " +
             std::to_string(bound.height) + " pixels, more than " + std::to_string(maxPixels);
    if (!why) WriteError("Refused to read " + path + ": " + reason);
  }
  // An empty reason means the data was damaged or of no format that is read.
  if (!pixmap && why) *why = reason.empty() ? NotAnImage() : reason;
  return pixmap;
}

TImagePtr LoadImage(const TPixmapPtr& pixmap, int flags) {
  // A pixmap without pixels makes no image.
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0) return nullptr;
  flags = ResolveFlags(flags);
  auto image = std::make_shared<TImage>();
  image->width = pixmap->width;
  image->height = pixmap->height;
  image->flags = flags;
  image->frames.push_back(Prepared(CopyPixmap(pixmap), flags));
  return image;
}

TImagePtr LoadImage(const std::string& path, int flags, int64_t maxBytes, int64_t maxPixels,
                    std::string* why) {
  flags = ResolveFlags(flags);
  // A failed read stays null through Prepared, and LoadPixmap has already set why.
  TPixmapPtr pixmap = Prepared(LoadPixmap(path, maxBytes, maxPixels, why), flags);
  if (!pixmap) return nullptr;
  auto image = std::make_shared<TImage>();
  image->width = pixmap->width;
  image->height = pixmap->height;
  image->flags = flags;
  image->frames.push_back(pixmap);
  return image;
}

TImagePtr LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                        int cellCount, int flags, std::string* why) {
  if (why) why->clear();
  // Bad cell arguments give null with why empty.
  if (cellWidth <= 0 || cellHeight <= 0 || firstCell < 0 || cellCount <= 0) return nullptr;
  flags = ResolveFlags(flags);
  TPixmapPtr sheet = Prepared(LoadPixmap(path, INT64_MAX, INT64_MAX, why), flags);
  if (!sheet) return nullptr;
  // Partial cells at the right and bottom edges are dropped; for example, a 100-wide sheet of
  // 32-wide cells gives across 3.
  const int across = sheet->width / cellWidth, down = sheet->height / cellHeight;
  // Summed in long long to avoid overflow. A cell larger than the sheet makes across * down 0, so
  // this test fails before any division by across.
  if (static_cast<long long>(firstCell) + cellCount > static_cast<long long>(across) * down) {
    if (why) {
      *why = "it holds fewer than " + std::to_string(firstCell + static_cast<long long>(cellCount)) +
             " frames of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
             " pixels";
    }
    return nullptr;
  }
  auto image = std::make_shared<TImage>();
  image->width = cellWidth;
  image->height = cellHeight;
  image->flags = flags;
  for (int cell = firstCell; cell < firstCell + cellCount; ++cell) {
    image->frames.push_back(
        Cut(*sheet, (cell % across) * cellWidth, (cell / across) * cellHeight, cellWidth, cellHeight));
  }
  return image;
}

TImagePtr CreateImage(int width, int height, int frames, int flags) {
  if (width <= 0 || height <= 0 || frames <= 0) return nullptr;
  auto image = std::make_shared<TImage>();
  image->width = width;
  image->height = height;
  // Unlike loading, -1 here also adds DYNAMICIMAGE.
  image->flags = flags == -1 ? kDefaultFlags | DYNAMICIMAGE : flags;
  image->frames.resize(frames);  // no pixmaps until a frame is locked or written
  return image;
}

TPixmapPtr LockImage(const TImagePtr& image, int frame) {
  if (!image || frame < 0 || frame >= static_cast<int>(image->frames.size())) return nullptr;
  TPixmapPtr& pixmap = image->frames[frame];
  // A frame gets its pixmap, at the image size, on its first lock.
  if (!pixmap) pixmap = std::make_shared<TPixmap>(image->width, image->height);
  // The caller may change the pixels: the frame's collision mask is made again when needed.
  if (static_cast<size_t>(frame) < image->solidMasks.size()) image->solidMasks[frame].reset();
  return pixmap;
}

int ImageWidth(const TImagePtr& image) { return image ? image->width : 0; }
int ImageHeight(const TImagePtr& image) { return image ? image->height : 0; }
int ImageFrames(const TImagePtr& image) { return image ? static_cast<int>(image->frames.size()) : 0; }

void MidHandleImage(const TImagePtr& image) {
  if (!image) return;
  // Odd sizes give half pixels: a width of 33 puts handleX at 16.5.
  image->handleX = image->width * 0.5f;
  image->handleY = image->height * 0.5f;
}

void SetImageHandle(const TImagePtr& image, float x, float y) {
  if (!image) return;
  // Not checked against the frame, so the handle may lie outside it.
  image->handleX = x;
  image->handleY = y;
}
