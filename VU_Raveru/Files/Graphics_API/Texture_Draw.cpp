#include "VU_Raveru/Files/Graphics_API/Texture_Draw.h"

#include <math.h>

#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"

namespace {

uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00ffffffu) | (alpha << 24); }

}  // namespace

bool GR_Texture_Draw_General_TPE(const TPE* entry, float left, float top, float width, float height, float x,
                                 float y, float xscale, float yscale, float angle, uint32_t c1, uint32_t c2,
                                 uint32_t c3, uint32_t c4, float alpha) {
  if (entry == nullptr) return false;
  const bool rotated = fabsf(angle) >= 0.0001f;
  const float s = rotated ? sinf(angle) : 0.0f, c = rotated ? cosf(angle) : 1.0f;
  // Clip the part to the trimmed rectangle, moving the anchor along the
  // rotated axes by what was cut.
  const float tx = entry->x_offset, ty = entry->y_offset;
  if (left < tx) {
    const float d = tx - left;
    width -= d;
    left = 0;
    x += c * d * xscale;
    y -= s * d * xscale;
  } else {
    left -= tx;
  }
  if (top < ty) {
    const float e = ty - top;
    height -= e;
    top = 0;
    x += s * e * yscale;
    y += c * e * yscale;
  } else {
    top -= ty;
  }
  if (width > entry->crop_width) width = entry->crop_width;
  if (height > entry->crop_height) height = entry->crop_height;

  float a = roundf(alpha * 255.0f);
  const uint32_t alphaByte = a <= 0.0f ? 0u : a >= 255.0f ? 255u : static_cast<uint32_t>(a);
  const uint32_t colours[4] = {WithAlpha(c1, alphaByte), WithAlpha(c2, alphaByte), WithAlpha(c3, alphaByte),
                               WithAlpha(c4, alphaByte)};
  const float dx[4] = {0, width * xscale, width * xscale, 0};
  const float dy[4] = {0, 0, height * yscale, height * yscale};
  const float u0 = entry->x + left, u1 = entry->x + left + width;
  const float v0 = entry->y + top, v1 = entry->y + top + height;
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};

  auto* out = static_cast<NullVertex*>(
      VertexBuilder_AllocVerts(PR_TRIANGLELIST, const_cast<TPE*>(entry), sizeof(NullVertex), 6));
  if (out == nullptr) return true;
  const float z = GR_Draw_Get_Depth();
  static const int kCorner[6] = {0, 1, 2, 2, 3, 0};
  for (int i = 0; i < 6; ++i) {
    const int k = kCorner[i];
    out[i].u = us[k];
    out[i].v = vs[k];
    out[i].colour = colours[k];
    out[i].x = x + c * dx[k] + s * dy[k];
    out[i].y = y - s * dx[k] + c * dy[k];
    out[i].z = z;
  }
  return true;
}
