#include "VU_Raveru/Files/Sprite/Sprite.h"

#include <math.h>
#include <string.h>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
constexpr const char* kTag = "VU_Raveru\\Files\\Sprite\\Sprite";
}

int32_t Sprite_WrapFrame(double frame, int32_t count) {
  if (count <= 0) return 0;
  const double f = floor(frame);
  // Out-of-range and NaN frames wrap from 0 rather than overflowing.
  int32_t i = f >= -2147483648.0 && f <= 2147483647.0 ? static_cast<int32_t>(f) : 0;
  i %= count;
  return i < 0 ? i + count : i;
}

// ---------------------------------------------------------------------------
// Nine-slice settings

namespace {

bool IsBorder(const char* name) {
  return strcmp(name, "left") == 0 || strcmp(name, "top") == 0 || strcmp(name, "right") == 0 ||
         strcmp(name, "bottom") == 0;
}

int32_t* Border(CNineSliceData* d, const char* name) {
  switch (name[0]) {
    case 'l':
      return &d->left;
    case 't':
      return &d->top;
    case 'r':
      return &d->right;
    default:
      return &d->bottom;
  }
}

void NotAnArray() { Error_Report("trying to index a property which is not an array"); }

}  // namespace

bool CNineSliceData::GetProperty(const char* name, int32_t index, RValue* out) const {
  if (IsBorder(name) || strcmp(name, "enabled") == 0) {
    if (index != kNoIndex) {
      NotAnArray();
      return true;
    }
    double v = IsBorder(name) ? *Border(const_cast<CNineSliceData*>(this), name) : (enabled ? 1.0 : 0.0);
    RValue_AssignReal(out, v);
    return true;
  }
  if (strcmp(name, "tilemode") != 0) return false;
  if (index == kNoIndex) {
    RValue_MakeArray(out, 5);
    for (int32_t i = 0; i < 5; ++i) RValue_AssignReal(RValue_ArrayElementForWrite(out, i), tilemode[i]);
    return true;
  }
  if (static_cast<uint32_t>(index) > 4u) {
    Error_Report("trying to access index %d from an array with %d elements", index, 5);
    return true;
  }
  RValue_AssignReal(out, tilemode[index]);
  return true;
}

bool CNineSliceData::SetProperty(const char* name, int32_t index, const RValue* value) {
  if (IsBorder(name) || strcmp(name, "enabled") == 0) {
    if (index != kNoIndex) {
      NotAnArray();
      return true;
    }
    if (strcmp(name, "enabled") == 0) {
      enabled = RValue_ToBool(value);
    } else {
      *Border(this, name) = RValue_ToInt32(value);
      dirty = true;
    }
    return true;
  }
  if (strcmp(name, "tilemode") != 0) return false;
  if (index != kNoIndex) {
    if (static_cast<uint32_t>(index) > 4u) {
      Error_Report("trying to access index %d from an array with %d elements", index, 5);
      return true;
    }
    tilemode[index] = RValue_ToInt32(value);
    dirty = true;
    return true;
  }
  if (RValue_Kind(value) != VALUE_ARRAY) return true;
  const RefArray* array = value->pArr;
  const int32_t length = array ? array->m_length : 0;
  if (length > 0 && (array == nullptr || array->m_pItems == nullptr)) {
    Error_Report("Invalid array passed to tilemode property");
    return true;
  }
  if (length < 5) {
    Error_Report("Array passed to tilemode property is too small - should have %d elements", 5);
    return true;
  }
  for (int32_t i = 0; i < 5; ++i) {
    int32_t mode = RValue_ToInt32(&array->m_pItems[i]);
    if (mode < NINESLICE_STRETCH || mode > NINESLICE_HIDE) {
      g_pDebugConsole->Output("Invalid mode (%d) passed to tilemode property in nineslice, defaulting to stretch mode\n",
                              mode);
      mode = NINESLICE_STRETCH;
    }
    tilemode[i] = mode;
  }
  dirty = true;
  return true;
}

// ---------------------------------------------------------------------------
// CSprite

CSprite::CSprite() { Clear(); }

CSprite::~CSprite() { Clear(); }

void CSprite::Clear() {
  // No shapes, skeleton or sequence are kept yet; the page entries, the
  // bitmaps, the settings and the textures are.
  if (tpes != nullptr && tpes_owned) {
    for (int32_t i = 0; i < num_owned_tpes && i < num_tpes; ++i) MemoryManager::Free(const_cast<TPE*>(tpes[i]));
    tpes_owned = false;
    num_owned_tpes = 0;
  }
  MemoryManager::Free(tpes);
  tpes = nullptr;
  num_tpes = 0;
  FreeBitmaps();
  delete nine_slice;
  nine_slice = nullptr;
  FreeTextures();
  MemoryManager::Free(textures);
  textures = nullptr;
  num_textures = 0;
  num_subimages = 0;

  bbox_left = bbox_top = bbox_right = bbox_bottom = 0;
  width = 1;
  height = 1;
  xoffset = 0;
  yoffset = 0;
  transparent = true;
  smooth = false;
  preload = true;
  bbox_mode = BBOX_MODE_AUTOMATIC;
  collision_kind = 1;
  FreeMasks();
  packed_masks = nullptr;
  num_packed_masks = 0;
  packed_mask_bytes = 0;
  name = nullptr;
  index = 0;
  type = SPRITE_TYPE_BITMAP;
}

void CSprite::FreeMasks() {
  if (!masks_owned) return;
  for (int32_t i = 0; i < num_masks; ++i) MemoryManager::Free(masks[i].data);
  MemoryManager::Free(masks);
  masks = nullptr;
  num_masks = 0;
  masks_owned = false;
}

void CSprite::FreeTextures() {
  // Texture ids come with the device layer; until then a slot only forgets
  // its id.
  for (int32_t i = 0; i < num_textures; ++i)
    if (textures[i] >= 0) textures[i] = -1;
}

void CSprite::FreeBitmaps() {
  for (int32_t i = 0; i < num_bitmaps; ++i) MemoryManager::Free(bitmaps[i].pixels);
  MemoryManager::Free(bitmaps);
  bitmaps = nullptr;
  num_bitmaps = 0;
}

void CSprite::SetBitmaps(const uint32_t* const* frames, int32_t w, int32_t h, int32_t count) {
  FreeBitmaps();
  if (count <= 0 || w <= 0 || h <= 0) return;
  bitmaps = static_cast<SpriteBitmap*>(
      MemoryManager::Alloc(sizeof(SpriteBitmap) * static_cast<size_t>(count), kTag, __LINE__, true));
  const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(w) * static_cast<size_t>(h);
  for (int32_t i = 0; i < count; ++i) {
    bitmaps[i].width = w;
    bitmaps[i].height = h;
    bitmaps[i].pixels = static_cast<uint32_t*>(MemoryManager::Alloc(bytes, kTag, __LINE__, false));
    memcpy(bitmaps[i].pixels, frames[i], bytes);
  }
  num_bitmaps = count;
}

const TPE* CSprite::GetFrameEntry(double frame) const {
  if ((type != SPRITE_TYPE_BITMAP && type != SPRITE_TYPE_SKELETON) || num_subimages <= 0 || tpes == nullptr)
    return nullptr;
  // A skeleton's entries are its atlas pages, fewer than its frames.
  const int32_t i = Sprite_WrapFrame(frame, num_subimages);
  return i < num_tpes ? tpes[i] : nullptr;
}

int32_t CSprite::GetFrameTexture(double frame) const {
  if ((type != SPRITE_TYPE_BITMAP && type != SPRITE_TYPE_SKELETON) || num_subimages <= 0 || tpes != nullptr)
    return -1;
  int32_t i = Sprite_WrapFrame(frame, num_subimages);
  return textures != nullptr && i < num_textures ? textures[i] : -1;
}

namespace {

// Inclusive bounds of the pixels whose alpha is not 0; all 0 without any.
void OpaqueBounds(const SpriteBitmap& b, float out[4]) {
  int32_t l = b.width, t = b.height, r = -1, bo = -1;
  for (int32_t y = 0; y < b.height; ++y)
    for (int32_t x = 0; x < b.width; ++x) {
      if ((b.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)] >> 24) == 0)
        continue;
      if (x < l) l = x;
      if (x > r) r = x;
      if (y < t) t = y;
      if (y > bo) bo = y;
    }
  if (r < 0) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  out[0] = static_cast<float>(l);
  out[1] = static_cast<float>(t);
  out[2] = static_cast<float>(r);
  out[3] = static_cast<float>(bo);
}

}  // namespace

void Sprite_OpaqueBounds(const SpriteBitmap& bitmap, float out[4]) { OpaqueBounds(bitmap, out); }

void CSprite::GetFrameBounds(int32_t frame, float out[4]) const {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (frame < 0 || frame >= num_subimages) return;
  // Shapes of SWF and vector sprites come with their streams.
  if (type == SPRITE_TYPE_SWF || type == SPRITE_TYPE_VECTOR) return;
  if (tpes != nullptr) {
    const TPE* e = frame < num_tpes ? tpes[frame] : nullptr;
    if (e == nullptr) return;
    out[0] = e->x_offset;
    out[1] = e->y_offset;
    out[2] = static_cast<float>(e->x_offset + e->w);
    out[3] = static_cast<float>(e->y_offset + e->h);
    return;
  }
  if (bitmaps != nullptr && frame < num_bitmaps) OpaqueBounds(bitmaps[frame], out);
}

void CSprite::SetNineSliceData(CNineSliceData* data) {
  // Without the collector the sprite owns its settings.
  if (nine_slice != data) delete nine_slice;
  nine_slice = data;
}

void CSprite::ComputeCullRadius() {
  const int32_t cx[4] = {0, width, 0, width};
  const int32_t cy[4] = {0, 0, height, height};
  int32_t best = 0;
  for (int i = 0; i < 4; ++i) {
    const int64_t dx = static_cast<int64_t>(xoffset) - cx[i], dy = static_cast<int64_t>(yoffset) - cy[i];
    // Offsets of the file may put the corners beyond an int32 radius.
    const float a = ceilf(sqrtf(static_cast<float>(dx * dx + dy * dy)));
    const int32_t r = a >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(a);
    if (r > best) best = r;
  }
  cull_radius = best;
}
