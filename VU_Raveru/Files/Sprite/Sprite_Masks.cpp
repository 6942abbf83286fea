// Bounding boxes and collision masks of sprites: the packed mask layout
// (one bit per pixel of the bounding box, rows of ((right - left + 1) + 7)
// / 8 bytes, the leftmost pixel in the most significant bit), the box
// modes, mask rasterising and run-length masks, and the box scaled to an
// instance.
#include <float.h>
#include <math.h>

#include <cmath>
#include <string.h>

#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/ProfilerScope.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Sprite\\Sprite_Masks";

// Truncation of a float toward zero that stays defined outside int32.
int32_t Trunc(float v) {
  if (!(v > -2147483648.0f)) return INT32_MIN;
  if (!(v < 2147483647.0f)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

void SetBit(uint8_t* data, int32_t size, int32_t rowBytes, int32_t column, int32_t row) {
  if (column < 0 || row < 0) return;
  const int64_t at = static_cast<int64_t>(row) * rowBytes + column / 8;
  if (at >= size) return;
  data[at] |= static_cast<uint8_t>(0x80u >> (column & 7));
}

void ResizeMask(SpriteMask* mask, int32_t size) {
  MemoryManager::Free(mask->data);
  mask->data = size > 0 ? static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(size), kTag, __LINE__, true))
                        : nullptr;
  mask->size = size > 0 ? size : 0;
}

// Maps one axis of a point in the stretched nine-slice frame back to the
// source frame. cell: 0 first border, 1 middle, 2 last border.
bool MapNineSliceAxis(float* v, int32_t cell, int32_t mode, float scale, int32_t first, int32_t last,
                      int32_t size) {
  const float fsize = static_cast<float>(size);
  const float centre = fsize - static_cast<float>(last) / scale - static_cast<float>(first) / scale;
  const float tile = fsize - static_cast<float>(last) - static_cast<float>(first);
  if (cell == 0) {
    *v = *v * scale;
  } else if (cell == 2) {
    float d = fsize - *v;
    if (centre < 0) d += centre;
    *v = fsize - d * scale;
  } else if (mode == NINESLICE_STRETCH) {
    *v = centre > 0 ? (*v - static_cast<float>(first) / scale) / centre * tile + static_cast<float>(first)
                    : static_cast<float>(first);
  } else {
    *v = (*v - static_cast<float>(first) / scale) * scale;
    if (scale > 1.0f && tile > 0) {
      const int32_t n = Trunc(*v / tile);
      if (n > 0) {
        if (mode == NINESLICE_BLANK) return false;
        if (mode == NINESLICE_REPEAT) {
          *v -= static_cast<float>(n) * tile;
        } else if (mode == NINESLICE_MIRROR) {
          *v -= static_cast<float>(n) * tile;
          if (n & 1) *v = tile - *v;
        }
      }
    }
    *v += static_cast<float>(first);
  }
  return true;
}

}  // namespace

int32_t CSprite::MaskRowBytes() const {
  const int32_t w = Trunc(bbox_right - bbox_left + 1.0f);
  return w > 0 ? static_cast<int32_t>((static_cast<int64_t>(w) + 7) / 8) : 0;
}

int32_t CSprite::MaskRows() const {
  const int32_t rows = Trunc(bbox_bottom - bbox_top + 1.0f);
  return rows > 0 ? rows : 0;
}

const uint8_t* CSprite::GetCollisionMask(int32_t frame) const {
  if (masks != nullptr && num_masks > 0) {
    const SpriteMask& m = per_frame_masks ? masks[Sprite_WrapFrame(frame, num_masks)] : masks[0];
    return m.data;
  }
  if (packed_masks == nullptr) return nullptr;
  if (!per_frame_masks) return packed_masks;
  const int64_t maskBytes = static_cast<int64_t>(MaskRows()) * MaskRowBytes();
  const int64_t at = static_cast<int64_t>(Sprite_WrapFrame(frame, num_packed_masks)) * maskBytes;
  // A box changed since loading must not read past the masks of the file.
  if (at + maskBytes > packed_mask_bytes) return nullptr;
  return packed_masks + at;
}

bool CSprite::MaskPixelSet(float x, float y, const uint8_t* mask, float xscale, float yscale,
                           bool floorFirst) const {
  if (mask == nullptr) return true;
  if (NineSliceEnabled()) {
    const CNineSliceData& n = *nine_slice;
    const float sx = fabsf(xscale), sy = fabsf(yscale);
    const int32_t column = x < static_cast<float>(n.left) / sx                            ? 0
                           : x >= static_cast<float>(width) - static_cast<float>(n.right) / sx ? 2
                                                                                             : 1;
    const int32_t row = y < static_cast<float>(n.top) / sy                              ? 0
                        : y >= static_cast<float>(height) - static_cast<float>(n.bottom) / sy ? 2
                                                                                          : 1;
    // The cell's tile mode: the edges and the centre have one, corners none.
    int32_t mode = -1;
    if (row == 1) mode = column == 0 ? 0 : column == 2 ? 2 : NINESLICE_CENTRE;
    else if (column == 1) mode = row == 0 ? 1 : 3;
    const int32_t cellMode = mode >= 0 ? n.tilemode[mode] : NINESLICE_STRETCH;
    if (mode >= 0 && cellMode == NINESLICE_HIDE) return false;
    if (!MapNineSliceAxis(&x, column, cellMode, sx, n.left, n.right, width)) return false;
    if (!MapNineSliceAxis(&y, row, cellMode, sy, n.top, n.bottom, height)) return false;
  }
  if (floorFirst) {
    x = floorf(x);
    y = floorf(y);
  }
  const int32_t px = Trunc(x), py = Trunc(y);
  const int32_t l = Trunc(bbox_left), t = Trunc(bbox_top), r = Trunc(bbox_right), b = Trunc(bbox_bottom);
  if (px < l || px > r || py < t || py > b) return false;
  const int64_t column = static_cast<int64_t>(px) - l;
  const int64_t at = (static_cast<int64_t>(py) - t) * MaskRowBytes() + (column >> 3);
  return (mask[at] & (0x80u >> (column & 7))) != 0;
}

void CSprite::ComputeBoundingBox() {
  ComputeCullRadius();
  if (bbox_mode == BBOX_MODE_MANUAL) return;
  if (!transparent || bbox_mode == BBOX_MODE_FULL_IMAGE) {
    // Skeleton bounds come with the skeleton runtime.
    if (type != SPRITE_TYPE_SKELETON) {
      bbox_left = 0;
      bbox_top = 0;
      bbox_right = static_cast<float>(width - 1);
      bbox_bottom = static_cast<float>(height - 1);
    }
    return;
  }
  if (num_subimages == 0) {
    bbox_left = bbox_top = bbox_right = bbox_bottom = 0;
    return;
  }
  // Shape bounds of SWF and vector sprites come with their streams; frames
  // without CPU bitmaps need the device to be read back.
  if (type != SPRITE_TYPE_BITMAP || bitmaps == nullptr) return;
  float box[4] = {static_cast<float>(width - 1), static_cast<float>(height - 1), 0, 0};
  for (int32_t i = 0; i < num_bitmaps; ++i) {
    float b[4];
    Sprite_OpaqueBounds(bitmaps[i], b);
    box[0] = fminf(box[0], b[0]);
    box[1] = fminf(box[1], b[1]);
    box[2] = fmaxf(box[2], b[2]);
    box[3] = fmaxf(box[3], b[3]);
  }
  bbox_left = box[0];
  bbox_top = box[1];
  bbox_right = box[2];
  bbox_bottom = box[3];
}

SpriteMask* CSprite::BuildFrameMask(SpriteMask* accumulate, SpriteMask* mask, const SpriteBitmap* bitmap,
                                    int32_t kind, uint32_t tolerance) const {
  const int32_t rowBytes = MaskRowBytes();
  const int32_t rows = MaskRows();
  const int64_t size64 = static_cast<int64_t>(rowBytes) * rows;
  ResizeMask(mask, size64 > INT32_MAX ? 0 : static_cast<int32_t>(size64));
  if (mask->data != nullptr) {
    if (kind == MASK_KIND_PRECISE) {
      const int64_t count =
          bitmap != nullptr ? static_cast<int64_t>(bitmap->width) * static_cast<int64_t>(bitmap->height) : 0;
      const int64_t left = Trunc(bbox_left), top = Trunc(bbox_top);
      uint8_t* out = mask->data;
      for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < rowBytes; ++j) {
          uint8_t byte = 0;
          const int64_t first = left + (top + i) * width + 8 * static_cast<int64_t>(j);
          for (int32_t k = 0; k < 8; ++k) {
            const int64_t at = first + k;
            if (at >= 0 && at < count && (bitmap->pixels[at] & 0xff000000u) > tolerance)
              byte |= static_cast<uint8_t>(0x80u >> k);
          }
          *out++ = byte;
        }
    } else if (kind == MASK_KIND_ELLIPSE || kind == MASK_KIND_DIAMOND) {
      const float cx = (bbox_left + bbox_right) / 2.0f, cy = (bbox_top + bbox_bottom) / 2.0f;
      const float rx = static_cast<float>(static_cast<double>(cx - bbox_left) + 0.5);
      const float ry = static_cast<float>(static_cast<double>(cy - bbox_top) + 0.5);
      if (rx > 0 && ry > 0) {
        for (int64_t y = Trunc(bbox_top); y <= Trunc(bbox_bottom); ++y)
          for (int64_t x = Trunc(bbox_left); x <= Trunc(bbox_right); ++x) {
            const float dx = (static_cast<float>(x) - cx) / rx, dy = (static_cast<float>(y) - cy) / ry;
            const bool in = kind == MASK_KIND_ELLIPSE ? dx * dx + dy * dy < 1.0f : fabsf(dx) + fabsf(dy) < 1.0f;
            if (in)
              SetBit(mask->data, mask->size, rowBytes, Trunc(static_cast<float>(x) - bbox_left),
                     Trunc(static_cast<float>(y) - bbox_top));
          }
      }
    }
  }
  if (accumulate != nullptr && accumulate->data != nullptr) {
    const int32_t n = accumulate->size < mask->size ? accumulate->size : mask->size;
    for (int32_t i = 0; i < n; ++i) mask->data[i] |= accumulate->data[i];
  }
  return accumulate;
}

void CSprite::CreateCollisionMask(bool separate, int32_t mode, float left, float top, float right, float bottom,
                                  int32_t kind, uint32_t tolerance) {
  if (type != SPRITE_TYPE_BITMAP) return;
  FreeMasks();
  // Entries shared with the game data keep the masks of the file.
  if (tpes != nullptr && !tpes_owned) return;
  // Frames without CPU bitmaps would be read back from the device; none
  // exists yet, so those frames count as empty.
  const SpriteBitmap* frames = bitmaps;
  if (mode != BBOX_MODE_AUTOMATIC && kind == MASK_KIND_RECTANGLE) frames = nullptr;

  bbox_mode = mode;
  if (mode == BBOX_MODE_FULL_IMAGE) {
    bbox_left = 0;
    bbox_top = 0;
    bbox_right = static_cast<float>(width - 1);
    bbox_bottom = static_cast<float>(height - 1);
  } else if (mode == BBOX_MODE_MANUAL) {
    if (kind == MASK_KIND_ELLIPSE || kind == MASK_KIND_DIAMOND) {
      bbox_left = left;
      bbox_top = top;
      bbox_right = right;
      bbox_bottom = bottom;
    } else {
      auto clamp = [](float v, int32_t high) {
        if (v < 0) return 0.0f;
        return v > static_cast<float>(high) ? static_cast<float>(high) : v;
      };
      bbox_left = clamp(left, width - 1);
      bbox_right = clamp(right, width - 1);
      bbox_top = clamp(top, height - 1);
      bbox_bottom = clamp(bottom, height - 1);
    }
  } else {
    float box[4] = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    const bool trim = tpes != nullptr && tpes_owned && frames == bitmaps;
    for (int32_t f = 0; frames != nullptr && f < num_bitmaps; ++f) {
      const SpriteBitmap& b = frames[f];
      int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
      for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x) {
          const uint32_t pixel = b.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)];
          if ((pixel & 0xff000000u) > tolerance) {
            box[0] = fminf(box[0], static_cast<float>(x));
            box[1] = fminf(box[1], static_cast<float>(y));
            box[2] = fmaxf(box[2], static_cast<float>(x));
            box[3] = fmaxf(box[3], static_cast<float>(y));
          }
          if ((pixel >> 24) != 0) {
            if (x < minX) minX = x;
            if (y < minY) minY = y;
            if (x > maxX) maxX = x;
            if (y > maxY) maxY = y;
          }
        }
      if (trim && f < num_owned_tpes && f < num_tpes && tpes[f] != nullptr) {
        TPE* e = const_cast<TPE*>(tpes[f]);
        if (maxX < 0) {
          e->x_offset = 0;
          e->y_offset = 0;
          e->crop_width = 1;
          e->crop_height = 1;
        } else {
          e->x = static_cast<int16_t>(e->x + minX);
          e->y = static_cast<int16_t>(e->y + minY);
          e->x_offset = static_cast<int16_t>(minX);
          e->y_offset = static_cast<int16_t>(minY);
          e->w = e->crop_width = static_cast<int16_t>(maxX - minX + 1);
          e->h = e->crop_height = static_cast<int16_t>(maxY - minY + 1);
        }
      }
    }
    if (box[2] < box[0]) {
      box[0] = box[1] = box[2] = box[3] = 0;
    }
    bbox_left = box[0];
    bbox_top = box[1];
    bbox_right = box[2];
    bbox_bottom = box[3];
  }

  if (kind == MASK_KIND_RECTANGLE || num_subimages <= 0) return;
  masks = static_cast<SpriteMask*>(
      MemoryManager::Alloc(sizeof(SpriteMask) * static_cast<size_t>(num_subimages), kTag, __LINE__, true));
  num_masks = num_subimages;
  masks_owned = true;
  auto frame = [&](int32_t f) -> const SpriteBitmap* {
    return frames != nullptr && f < num_bitmaps ? &frames[f] : nullptr;
  };
  for (int32_t f = 0; f < num_subimages; ++f)
    BuildFrameMask(separate || f == 0 ? nullptr : &masks[0], &masks[f], frame(f), kind, tolerance);
}

void CSprite::BuildMasks() {
  if (masks_owned) FreeMasks();
  if (collision_kind != 1 || !transparent || type != SPRITE_TYPE_BITMAP || num_subimages <= 0 ||
      bitmaps == nullptr || (tpes != nullptr && !tpes_owned))
    return;
  masks = static_cast<SpriteMask*>(
      MemoryManager::Alloc(sizeof(SpriteMask) * static_cast<size_t>(num_subimages), kTag, __LINE__, true));
  num_masks = num_subimages;
  masks_owned = true;
  for (int32_t f = 0; f < num_subimages; ++f)
    BuildFrameMask(nullptr, &masks[f], f < num_bitmaps ? &bitmaps[f] : nullptr, MASK_KIND_PRECISE, 0);
}

void CSprite::DecodeRunLengthMasks(const uint8_t* const* streams, const int32_t* sizes, int32_t count) {
  if (streams == nullptr || sizes == nullptr) return;
  if (masks_owned) FreeMasks();
  if (collision_kind != 1 || count <= 0) return;
  const int64_t size64 = static_cast<int64_t>(MaskRowBytes()) * MaskRows();
  const int32_t size = size64 > INT32_MAX ? 0 : static_cast<int32_t>(size64);
  masks = static_cast<SpriteMask*>(
      MemoryManager::Alloc(sizeof(SpriteMask) * static_cast<size_t>(count), kTag, __LINE__, true));
  num_masks = count;
  masks_owned = true;
  for (int32_t m = 0; m < count; ++m) {
    ResizeMask(&masks[m], size);
    const uint8_t* in = streams[m];
    const int32_t inSize = in != nullptr && sizes[m] > 0 ? sizes[m] : 0;
    int32_t next = 0;
    int32_t left = 0;  // bits of the current run still to use
    bool value = false;
    for (int32_t at = 0; at < size; ++at) {
      uint8_t byte = 0;
      for (int32_t k = 0; k < 8; ++k) {
        if (left == 0) {
          // A stream that ends early leaves the rest of its mask clear.
          if (next >= inSize) {
            masks[m].data[at] = byte;
            goto done;
          }
          left = (in[next] & 0x7f) + 1;
          value = (in[next] >> 7) != 0;
          ++next;
        }
        if (value) byte |= static_cast<uint8_t>(0x80u >> k);
        --left;
      }
      masks[m].data[at] = byte;
    }
  done:;
  }
}

void CSprite::GetScaledBoundingBox(float out[4], float xscale, float yscale, bool snapped) const {
  const float e = snapped ? 1.0f : 0.0f;
  const float sx = fabsf(xscale), sy = fabsf(yscale);
  float l, t, r, b;
  if (!NineSliceEnabled()) {
    l = (bbox_left - static_cast<float>(xoffset)) * sx;
    r = (bbox_right + 1.0f - static_cast<float>(xoffset)) * sx;
    t = (bbox_top - static_cast<float>(yoffset)) * sy;
    b = (bbox_bottom + 1.0f - static_cast<float>(yoffset)) * sy;
  } else {
    const int32_t ie = static_cast<int32_t>(e);
    const bool full = Trunc(bbox_left) == 0 && Trunc(bbox_top) == 0 && Trunc(bbox_right + 1.0f) == width - 1 + ie &&
                      Trunc(bbox_bottom + 1.0f) == height - 1 + ie;
    if (full) {
      l = 0;
      t = 0;
      r = (bbox_right + 1.0f) * sx;
      b = (bbox_bottom + 1.0f) * sy;
    } else {
      const CNineSliceData& n = *nine_slice;
      auto map = [](float m, float scale, int32_t size, int32_t first, int32_t last) {
        const float E = static_cast<float>(size) * scale;
        const float lb = static_cast<float>(first), rb = static_cast<float>(last);
        const float F = fminf(lb, E);
        const float G = E - lb - rb > 0 && lb <= E ? E - lb - rb : 0.0f;
        float v;
        if (m <= lb) v = m;
        else if (m >= static_cast<float>(size) - rb) v = m - (static_cast<float>(size) - rb) + G + F;
        else v = (m - lb) / (static_cast<float>(size) - rb - lb) * G + F;
        return fminf(v, E);
      };
      l = map(bbox_left, sx, width, n.left, n.right);
      r = map(bbox_right + 1.0f, sx, width, n.left, n.right);
      t = map(bbox_top, sy, height, n.top, n.bottom);
      b = map(bbox_bottom + 1.0f, sy, height, n.top, n.bottom);
    }
    l -= static_cast<float>(xoffset) * sx;
    r -= static_cast<float>(xoffset) * sx;
    t -= static_cast<float>(yoffset) * sy;
    b -= static_cast<float>(yoffset) * sy;
  }
  if (xscale < 0) {
    l = -l;
    r = -r;
  }
  if (yscale < 0) {
    t = -t;
    b = -b;
  }
  if (l > r) {
    const float tmp = l;
    l = r;
    r = tmp;
  }
  if (t > b) {
    const float tmp = t;
    t = b;
    b = tmp;
  }
  out[0] = l;
  out[1] = t;
  out[2] = r - e;
  out[3] = b - e;
}

int64_t Sprite_UnitSteps(double* start, double end) {
  if (!std::isfinite(*start) || !std::isfinite(end)) return 0;
  if (*start < -SPRITE_SAMPLE_LIMIT) *start += ceil(-SPRITE_SAMPLE_LIMIT - *start);
  end = fmin(end, SPRITE_SAMPLE_LIMIT);
  return end >= *start ? static_cast<int64_t>(floor(end - *start)) + 1 : 0;
}

SpriteSegment SpriteSegment::AlongMajorAxis(float x1, float y1, float x2, float y2) {
  SpriteSegment s;
  s.byX = fabsf(x2 - x1) >= fabsf(y2 - y1);
  const bool first = s.byX ? x1 <= x2 : y1 <= y2;
  s.a0 = s.byX ? (first ? x1 : x2) : (first ? y1 : y2);
  s.a1 = s.byX ? (first ? x2 : x1) : (first ? y2 : y1);
  s.b0 = s.byX ? (first ? y1 : y2) : (first ? x1 : x2);
  s.b1 = s.byX ? (first ? y2 : y1) : (first ? x2 : x1);
  s.slope = (s.b1 - s.b0) / (s.a1 - s.a0);
  return s;
}

bool Sprite_EllipseHitsRect(const float rect[4], float x1, float y1, float x2, float y2) {
  ProfilerScope scope(6, 3);
  const double cx = (x1 + x2) * 0.5, cy = (y1 + y2) * 0.5;
  const double rx = (x2 - x1) * 0.5, ry = (y2 - y1) * 0.5;
  // Pixel centres from the first touched pixel while below the far edge.
  double x0 = floor(fmax(x1, rect[0])) + 0.5, y0 = floor(fmax(y1, rect[1])) + 0.5;
  const int64_t columns = Sprite_UnitSteps(&x0, ceil(fmin(x2, rect[2])) - 0.5);
  const int64_t rows = Sprite_UnitSteps(&y0, ceil(fmin(y2, rect[3])) - 0.5);
  for (int64_t i = 0; i < columns; ++i)
    for (int64_t j = 0; j < rows; ++j) {
      const double dx = (x0 + static_cast<double>(i) - cx) / rx;
      const double dy = (y0 + static_cast<double>(j) - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) return true;
    }
  return false;
}

bool Sprite_LineHitsRect(const float rect[4], float x1, float y1, float x2, float y2) {
  auto inside = [&](double x, double y) { return rect[0] <= x && x < rect[2] && rect[1] <= y && y < rect[3]; };
  if (x1 == x2 && y1 == y2) return inside(x1, y2);
  // One unit at a time along the major axis, inside the rectangle's span.
  const SpriteSegment seg = SpriteSegment::AlongMajorAxis(x1, y1, x2, y2);
  double start = fmax(seg.a0, seg.byX ? rect[0] : rect[1]);
  const double end = fmin(seg.a1, seg.byX ? rect[2] : rect[3]);
  const int64_t steps = Sprite_UnitSteps(&start, end);
  for (int64_t n = 0; n < steps; ++n) {
    const double a = start + static_cast<double>(n), b = seg.b0 + (a - seg.a0) * seg.slope;
    if (seg.byX ? inside(a, b) : inside(b, a)) return true;
  }
  return false;
}
