// Pixel-accurate collision of two placed frames, on the pixels that drawing covers: a pixel
// collides when the texels both frames show there are solid (alpha 128 or more). Frames
// neither turned nor scaled land texel for pixel, and are compared as rows of bits; any other
// placement goes through the pixel maps of drawing.
#include <algorithm>
#include <cmath>

#include "platform/graphics/draw_internal.h"

// The solid pixels of a frame, one bit a pixel (bit x % 64 of word x / 64 of its row). Each
// row has a zero word beyond its last, so that the 64 bits from any column inside the row can
// be read from two words.
struct TSolidMask {
  // The pixmap it was made from; held weakly, so that no other pixmap can take its place.
  std::weak_ptr<const TPixmap> source;
  int width = 0, height = 0;
  int stride = 0;  // words a row
  std::vector<uint64_t> bits;

  const uint64_t* Row(int y) const { return bits.data() + static_cast<size_t>(y) * stride; }
};

namespace {

bool Solid(const TFrameSource& f, int tx, int ty) { return f.pixmap->PixelPtr(tx, ty)[3] >= 128; }

std::shared_ptr<const TSolidMask> MakeMask(const TPixmapPtr& pixmap, const TFrameSource& f) {
  auto mask = std::make_shared<TSolidMask>();
  mask->source = pixmap;
  mask->width = f.width;
  mask->height = f.height;
  mask->stride = (f.width + 63) / 64 + 1;
  mask->bits.assign(static_cast<size_t>(mask->stride) * f.height, 0);
  for (int y = 0; y < f.height; ++y) {
    const uint8_t* alpha = f.pixmap->PixelPtr(0, y) + 3;
    uint64_t* row = mask->bits.data() + static_cast<size_t>(y) * mask->stride;
    for (int x = 0; x < f.width; ++x, alpha += 4) {
      if (*alpha >= 128) row[x / 64] |= uint64_t{1} << (x % 64);
    }
  }
  return mask;
}

// The frame's mask, made when the frame has none yet or its pixmap was replaced.
const TSolidMask& MaskOf(const TImage& image, int frame, const TFrameSource& f) {
  if (image.solidMasks.size() < image.frames.size()) image.solidMasks.resize(image.frames.size());
  std::shared_ptr<const TSolidMask>& mask = image.solidMasks[frame];
  const TPixmapPtr& pixmap = image.frames[frame];
  if (!mask || mask->source.owner_before(pixmap) || pixmap.owner_before(mask->source) ||
      mask->width != f.width || mask->height != f.height) {
    mask = MakeMask(pixmap, f);
  }
  return *mask;
}

// The 64 bits of a mask row from column `at` on.
uint64_t BitsFrom(const uint64_t* row, int at) {
  const uint64_t* word = row + at / 64;
  const int shift = at % 64;
  return shift == 0 ? word[0] : (word[0] >> shift) | (word[1] << (64 - shift));
}

bool Upright(float rotation, float scaleX, float scaleY) {
  return TurnOf(rotation) == 0 && scaleX == 1 && scaleY == 1;
}

// Two frames neither turned nor scaled: the rows of their masks where the frames overlap.
int MasksCollide(const TImage& image1, int x1, int y1, int frame1, const TFrameSource& f1,
                 const TImage& image2, int x2, int y2, int frame2, const TFrameSource& f2) {
  if (!std::isfinite(image1.handleX) || !std::isfinite(image1.handleY) ||
      !std::isfinite(image2.handleX) || !std::isfinite(image2.handleY)) {
    return 0;  // placed nowhere
  }
  const int left1 = AxisOffset(x1, image1.handleX), top1 = AxisOffset(y1, image1.handleY);
  const int left2 = AxisOffset(x2, image2.handleX), top2 = AxisOffset(y2, image2.handleY);
  const int bx0 = std::max(left1, left2), bx1 = std::min(left1 + f1.width, left2 + f2.width);
  const int by0 = std::max(top1, top2), by1 = std::min(top1 + f1.height, top2 + f2.height);
  if (bx0 >= bx1 || by0 >= by1) return 0;
  const TSolidMask& m1 = MaskOf(image1, frame1, f1);
  const TSolidMask& m2 = MaskOf(image2, frame2, f2);
  const uint64_t* row1 = m1.Row(by0 - top1);
  const uint64_t* row2 = m2.Row(by0 - top2);
  if (m1.stride == 2 && m2.stride == 2) {
    // Rows of one word each (frames up to 64 pixels wide, such as tiles and footprints): the
    // second frame's rows are shifted onto the first's columns. The two overlap, so the shift
    // is less than 64; the bits shifted out lie outside the first frame's row.
    const int rows = by1 - by0, shift = left2 - left1;
    if (shift >= 0) {
      for (int i = 0; i < 2 * rows; i += 2) {
        if ((row1[i] & (row2[i] << shift)) != 0) return 1;
      }
    } else {
      for (int i = 0; i < 2 * rows; i += 2) {
        if ((row1[i] & (row2[i] >> -shift)) != 0) return 1;
      }
    }
    return 0;
  }
  // Wider rows, 64 columns at a time from the overlap's left edge; past its right edge one of
  // the two rows reads the zero bits beyond its width.
  const int columns = bx1 - bx0, at1 = bx0 - left1, at2 = bx0 - left2;
  for (int y = by0; y < by1; ++y, row1 += m1.stride, row2 += m2.stride) {
    for (int done = 0; done < columns; done += 64) {
      if ((BitsFrom(row1, at1 + done) & BitsFrom(row2, at2 + done)) != 0) return 1;
    }
  }
  return 0;
}

// Frames neither turned nor scaled, once found.
int UprightCollide(const TImagePtr& image1, int x1, int y1, int frame1, const TImagePtr& image2,
                   int x2, int y2, int frame2) {
  TFrameSource f1, f2;
  if (!GetFrame(image1, frame1, f1) || !GetFrame(image2, frame2, f2)) return 0;
  return MasksCollide(*image1, x1, y1, frame1, f1, *image2, x2, y2, frame2, f2);
}

TPixelMap MapOf(const TImagePtr& image, const TFrameSource& f, int x, int y, float rotation,
                float scaleX, float scaleY) {
  TPlacement p;
  p.x = x;
  p.y = y;
  p.handleX = image->handleX;
  p.handleY = image->handleY;
  p.scaleX = scaleX;
  p.scaleY = scaleY;
  p.degrees = rotation;
  return TPixelMap(f.width, f.height, p);
}

}  // namespace

int ImagesCollideByPixelMaps(const TImagePtr& image1, int x1, int y1, int frame1, float rotation1,
                             float scaleX1, float scaleY1, const TImagePtr& image2, int x2, int y2,
                             int frame2, float rotation2, float scaleX2, float scaleY2) {
  TFrameSource f1, f2;
  if (!GetFrame(image1, frame1, f1) || !GetFrame(image2, frame2, f2)) return 0;
  const TPixelMap m1 = MapOf(image1, f1, x1, y1, rotation1, scaleX1, scaleY1);
  const TPixelMap m2 = MapOf(image2, f2, x2, y2, rotation2, scaleX2, scaleY2);
  if (m1.Empty() || m2.Empty()) return 0;
  // Only the overlap of the two bounding boxes can hold a common pixel.
  const int bx0 = std::max(m1.bx0, m2.bx0), bx1 = std::min(m1.bx1, m2.bx1);
  const int by0 = std::max(m1.by0, m2.by0), by1 = std::min(m1.by1, m2.by1);
  if (bx0 >= bx1 || by0 >= by1) return 0;
  if (m1.Axis() && m2.Axis()) {
    for (int py = by0; py < by1; ++py) {
      const uint8_t* a = f1.pixmap->PixelPtr(bx0 - m1.offX, py - m1.offY) + 3;
      const uint8_t* b = f2.pixmap->PixelPtr(bx0 - m2.offX, py - m2.offY) + 3;
      for (int n = bx1 - bx0; n > 0; --n, a += 4, b += 4) {
        if (*a >= 128 && *b >= 128) return 1;
      }
    }
    return 0;
  }
  for (int py = by0; py < by1; ++py) {
    int a0, a1, b0, b1;
    if (!m1.RowSpan(py, a0, a1) || !m2.RowSpan(py, b0, b1)) continue;
    for (int px = std::max(a0, b0); px < std::min(a1, b1); ++px) {
      int tx1, ty1, tx2, ty2;
      if (m1.TexelAt(px, py, tx1, ty1) && m2.TexelAt(px, py, tx2, ty2) && Solid(f1, tx1, ty1) &&
          Solid(f2, tx2, ty2)) {
        return 1;
      }
    }
  }
  return 0;
}

int ImagesCollide2(const TImagePtr& image1, int x1, int y1, int frame1, float rotation1,
                   float scaleX1, float scaleY1, const TImagePtr& image2, int x2, int y2,
                   int frame2, float rotation2, float scaleX2, float scaleY2) {
  if (Upright(rotation1, scaleX1, scaleY1) && Upright(rotation2, scaleX2, scaleY2)) {
    return UprightCollide(image1, x1, y1, frame1, image2, x2, y2, frame2);
  }
  return ImagesCollideByPixelMaps(image1, x1, y1, frame1, rotation1, scaleX1, scaleY1, image2, x2,
                                  y2, frame2, rotation2, scaleX2, scaleY2);
}

int ImagesCollide(const TImagePtr& image1, int x1, int y1, int frame1, const TImagePtr& image2,
                  int x2, int y2, int frame2) {
  return UprightCollide(image1, x1, y1, frame1, image2, x2, y2, frame2);
}
