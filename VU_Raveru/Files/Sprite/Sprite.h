// The sprite asset: a named, indexed run of frames with an origin, a
// bounding box, collision masks and playback settings; its nine-slice
// settings; the masks and boxes (Sprite_Masks.cpp) and the pixel-precise
// collision tests (Sprite_Precise.cpp). Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "VU_Raveru/Files/Sprite/Sprite_TPE.h"

struct RValue;

// Sprite types.
constexpr int32_t SPRITE_TYPE_BITMAP = 0;
constexpr int32_t SPRITE_TYPE_SWF = 1;
constexpr int32_t SPRITE_TYPE_SKELETON = 2;
constexpr int32_t SPRITE_TYPE_VECTOR = 3;

// Bounding-box modes.
constexpr int32_t BBOX_MODE_AUTOMATIC = 0;
constexpr int32_t BBOX_MODE_FULL_IMAGE = 1;
constexpr int32_t BBOX_MODE_MANUAL = 2;

// Mask shapes of CreateCollisionMask and BuildFrameMask.
constexpr int32_t MASK_KIND_PRECISE = 0;
constexpr int32_t MASK_KIND_RECTANGLE = 1;
constexpr int32_t MASK_KIND_ELLIPSE = 2;
constexpr int32_t MASK_KIND_DIAMOND = 3;

// Frame count of a skeletal sprite.
constexpr int32_t SPRITE_SKELETON_FRAMES = 2147483647;

// Nine-slice tile modes.
constexpr int32_t NINESLICE_STRETCH = 0;
constexpr int32_t NINESLICE_REPEAT = 1;
constexpr int32_t NINESLICE_MIRROR = 2;
constexpr int32_t NINESLICE_BLANK = 3;
constexpr int32_t NINESLICE_HIDE = 4;
// Index of the centre in the tile modes (left, top, right, bottom, centre).
constexpr int32_t NINESLICE_CENTRE = 4;

// A frame kept on the CPU: width x height 32-bit pixels with alpha in the
// top byte, row after row; the pixels are owned by the sprite.
struct SpriteBitmap {
  int32_t width;
  int32_t height;
  uint32_t* pixels;
};

// One run-time mask: rows of packed bits over the bounding box.
struct SpriteMask {
  int32_t size;   // bytes in data
  uint8_t* data;  // owned
};

// Frame wrapping: rounded down, then into [0, count) (count > 0).
int32_t Sprite_WrapFrame(double frame, int32_t count);
// Inclusive bounds (left, top, right, bottom) of the pixels whose alpha is
// not 0; all 0 when there are none.
void Sprite_OpaqueBounds(const SpriteBitmap& bitmap, float out[4]);

// The nine-slice settings of a sprite: border widths, the enabled flag and
// the tile modes, with the property view scripts see ("left", "top",
// "right", "bottom", "enabled", "tilemode").
class CNineSliceData {
 public:
  // The index value of a property access without an index.
  static constexpr int32_t kNoIndex = INT32_MIN;

  // False for a name that is no property.
  bool GetProperty(const char* name, int32_t index, RValue* out) const;
  bool SetProperty(const char* name, int32_t index, const RValue* value);

  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool enabled = false;
  int32_t tilemode[5] = {0, 0, 0, 0, 0};
  // The cached draw geometry is stale (built by the sprite drawing).
  bool dirty = true;
};

class CSprite {
 public:
  CSprite();
  virtual ~CSprite();
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;

  // Releases everything the sprite owns and makes it the empty bitmap
  // sprite (from_data_file, frame_speed, frame_type and per_frame_masks
  // keep their values).
  void Clear();
  void FreeMasks();
  // Frees every texture id (none exist without a device) and sets it -1.
  void FreeTextures();
  // The frame's page entry for bitmap and skeletal sprites with frames
  // (frame wrapped), else null.
  const TPE* GetFrameEntry(double frame) const;
  // The frame's texture id when the sprite has no page entries, else -1.
  int32_t GetFrameTexture(double frame) const;
  // The drawn extent of a frame (left, top, right, bottom); all 0 outside
  // the frames.
  void GetFrameBounds(int32_t frame, float out[4]) const;
  // Takes ownership of the settings (null removes them).
  void SetNineSliceData(CNineSliceData* data);
  void ComputeCullRadius();
  bool NineSliceEnabled() const { return nine_slice != nullptr && nine_slice->enabled; }

  // Masks and boxes (Sprite_Masks.cpp) -------------------------------------

  // Bytes of one row and rows of a mask over the bounding box.
  int32_t MaskRowBytes() const;
  int32_t MaskRows() const;
  // The mask of a frame (wrapped), or null when the sprite has none.
  const uint8_t* GetCollisionMask(int32_t frame) const;
  // Whether the point (x, y) in frame pixels hits a set bit; a null mask
  // is a hit.
  bool MaskPixelSet(float x, float y, const uint8_t* mask, float xscale, float yscale, bool floorFirst) const;
  // Cull radius and box from the frames (a manual box stays).
  void ComputeBoundingBox();
  // sprite_collision_mask for bitmap sprites: box mode, manual rectangle,
  // mask kind and tolerance (already shifted into the alpha byte).
  void CreateCollisionMask(bool separate, int32_t mode, float left, float top, float right, float bottom,
                           int32_t kind, uint32_t tolerance);
  // Precise per-frame masks from the bitmaps (alpha not 0).
  void BuildMasks();
  // Fills one mask over the box by kind; or-s `accumulate` into it and
  // returns it.
  SpriteMask* BuildFrameMask(SpriteMask* accumulate, SpriteMask* mask, const SpriteBitmap* bitmap, int32_t kind,
                             uint32_t tolerance) const;
  // Replaces the run-time masks by masks decoded from run-length streams
  // (precise sprites only).
  void DecodeRunLengthMasks(const uint8_t* const* streams, const int32_t* sizes, int32_t count);
  // The box relative to the origin for an instance's scale: left, top,
  // right, bottom; snapped: the pixel-snapped collision option is on.
  void GetScaledBoundingBox(float out[4], float xscale, float yscale, bool snapped) const;
  // Keeps copies of count frames of width x height pixels as the frame
  // bitmaps (replacing any).
  void SetBitmaps(const uint32_t* const* frames, int32_t width, int32_t height, int32_t count);
  void FreeBitmaps();

  // Precise tests (Sprite_Precise.cpp) -------------------------------------
  // box: the instance's bounding box (left, top, right, bottom); rect: a
  // query rectangle (left, top, right, bottom).

  bool CollisionPointSnapped(int32_t frame, float x, float y, float xscale, float yscale, float angle, float px,
                             float py) const;
  bool CollisionPoint(int32_t frame, float x, float y, float xscale, float yscale, float angle, float px,
                      float py) const;
  bool CollisionRectangleSnapped(int32_t frame, const float box[4], float x, float y, float xscale, float yscale,
                                 float angle, const float rect[4]) const;
  bool CollisionRectangle(int32_t frame, const float box[4], float x, float y, float xscale, float yscale,
                          float angle, const float rect[4]) const;
  bool CollisionEllipse(int32_t frame, const float box[4], float x, float y, float xscale, float yscale,
                        float angle, const float rect[4]) const;
  bool CollisionLineSnapped(int32_t frame, const float box[4], float x, float y, float xscale, float yscale,
                            float angle, float x1, float y1, float x2, float y2) const;
  bool CollisionLine(int32_t frame, const float box[4], float x, float y, float xscale, float yscale, float angle,
                     float x1, float y1, float x2, float y2) const;
  // quad: the tile cell's room corners (top-left, top-right, bottom-right,
  // bottom-left as x, y pairs); corners: the tileset image points they show.
  bool CollisionTile(int32_t frame, const float box[4], float x, float y, float xscale, float yscale, float angle,
                     const float quad[8], const float corners[8], const uint8_t* tileMask,
                     const CSprite* tileSprite) const;

  // Fields ------------------------------------------------------------------

  int32_t num_masks = 0;
  SpriteMask* masks = nullptr;
  int32_t num_bitmaps = 0;
  SpriteBitmap* bitmaps = nullptr;
  int32_t num_textures = 0;
  int32_t* textures = nullptr;
  const TPE** tpes = nullptr;
  int32_t num_tpes = 0;  // entries in tpes (frames, or atlas pages of a skeleton)
  const uint8_t* packed_masks = nullptr;  // in the game data
  int64_t packed_mask_bytes = 0;          // bytes at packed_masks
  const char* name = nullptr;             // owned by the sprite table
  CNineSliceData* nine_slice = nullptr;
  int32_t bbox_mode = BBOX_MODE_AUTOMATIC;
  float bbox_left = 0, bbox_top = 0, bbox_right = 0, bbox_bottom = 0;
  int32_t num_subimages = 0;
  int32_t width = 1, height = 1;
  int32_t xoffset = 0, yoffset = 0;
  int32_t cull_radius = 0;
  int32_t texture_format = 0;
  int32_t num_owned_tpes = 0;
  int32_t index = 0;
  int32_t num_packed_masks = 0;
  float frame_speed = 30.0f;
  int32_t frame_type = 0;
  int32_t type = SPRITE_TYPE_BITMAP;
  bool from_data_file = false;
  int32_t collision_kind = 1;
  bool masks_owned = false;
  bool transparent = true;
  bool smooth = false;
  bool preload = true;
  bool per_frame_masks = true;
  bool tpes_owned = false;
};

// Samples of a test run over coordinates inside +-2^24 (where floats still
// hold whole pixels): the number of unit steps from *start while at most
// end, 0 when either is not finite; a start below the range moves up into
// it by whole steps.
int64_t Sprite_UnitSteps(double* start, double end);
constexpr double SPRITE_SAMPLE_LIMIT = 16777216.0;

// A segment walked along its major axis: a is the axis walked (x when
// |dx| >= |dy|), b the other; the ends ordered so that a0 <= a1.
struct SpriteSegment {
  bool byX;
  double a0, b0, a1, b1;
  double slope;  // db / da
  static SpriteSegment AlongMajorAxis(float x1, float y1, float x2, float y2);
};

// The two tileset routines of the tilemap collision builtins.
bool Sprite_EllipseHitsRect(const float rect[4], float x1, float y1, float x2, float y2);
bool Sprite_LineHitsRect(const float rect[4], float x1, float y1, float x2, float y2);

// Sprite against sprite: frame, instance box, position, scales and angle of
// each. Snapped: positions in whole pixels.
bool Sprite_PreciseCollisionSnapped(const CSprite* a, int32_t frameA, const float boxA[4], float xA, float yA,
                                    float xscaleA, float yscaleA, float angleA, const CSprite* b, int32_t frameB,
                                    const float boxB[4], float xB, float yB, float xscaleB, float yscaleB,
                                    float angleB);
bool Sprite_PreciseCollision(const CSprite* a, int32_t frameA, const float boxA[4], float xA, float yA,
                             float xscaleA, float yscaleA, float angleA, const CSprite* b, int32_t frameB,
                             const float boxB[4], float xB, float yB, float xscaleB, float yscaleB, float angleB);

// Tilemap queries against one tile of a precise tileset sprite.
bool Sprite_TileCollisionEllipse(const CSprite* tileSprite, const uint8_t* tileMask, const float quad[8],
                                 const float corners[8], const float rect[4]);
bool Sprite_TileCollisionRectangle(const CSprite* tileSprite, const uint8_t* tileMask, const float quad[8],
                                   const float corners[8], const float rect[4]);
bool Sprite_TileCollisionLine(const CSprite* tileSprite, const uint8_t* tileMask, const float quad[8],
                              const float corners[8], float x1, float y1, float x2, float y2);
