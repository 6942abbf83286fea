// Room layers: a room's ordered layers, each with its ordered elements
// (backgrounds, instances, legacy tile blocks, sprites, tilemaps, particle
// systems, tiles, sequences and texts) taken from per-kind pools; layer and
// element ids, the room's maps by layer id, element id and instance id, the
// operations on them (Room_Layers.cpp) and the layers of room data, their
// copy at room start and the run-length tile cells (Room_LayerData.cpp).
// Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Platform/VariableMap.h"

class CInstance;
class CRoom;
struct RoomLayer;

// Ref types of layers and tilemaps (index: layer id, element id).
constexpr uint32_t REFTYPE_LAYER = 0x8000006;
constexpr uint32_t REFTYPE_TILEMAP = 0x100000c;

// Layer classes, a bit each so that a drawing pass selects by mask.
constexpr int32_t LAYER_CLASS_ROOM = 1;
constexpr int32_t LAYER_CLASS_VIEW_UI = 2;
constexpr int32_t LAYER_CLASS_SCREEN_UI = 4;

// Element kinds; the kind word of an element queued for removal carries
// LAYER_ELEMENT_PENDING_REMOVAL, so that it matches no kind.
constexpr uint32_t LAYER_ELEMENT_BACKGROUND = 1;
constexpr uint32_t LAYER_ELEMENT_INSTANCE = 2;
constexpr uint32_t LAYER_ELEMENT_OLD_TILEMAP = 3;
constexpr uint32_t LAYER_ELEMENT_SPRITE = 4;
constexpr uint32_t LAYER_ELEMENT_TILEMAP = 5;
constexpr uint32_t LAYER_ELEMENT_PARTICLE_SYSTEM = 6;
constexpr uint32_t LAYER_ELEMENT_TILE = 7;
constexpr uint32_t LAYER_ELEMENT_SEQUENCE = 8;
constexpr uint32_t LAYER_ELEMENT_TEXT = 9;
constexpr uint32_t LAYER_ELEMENT_PENDING_REMOVAL = 0x10000;

// The instance id that an instance element holds without ever destroying it.
constexpr int32_t LAYER_INSTANCE_ID_NONE = -14;

// Tile data words: the index, the three turn bits.
constexpr uint32_t TILE_INDEX_MASK = 0x7FFFF;
constexpr uint32_t TILE_MIRROR = 0x10000000;
constexpr uint32_t TILE_FLIP = 0x20000000;
constexpr uint32_t TILE_ROTATE = 0x40000000;
constexpr uint32_t TILEMAP_DEFAULT_MASK = 0x7FFFFFFF;

struct LayerElement {
  uint32_t m_kind = 0;
  int32_t m_id = -1;
  bool m_visible = true;
  bool m_runtimeReady = false;
  int32_t m_order = 0;
  // Inside the game data image, or an owned copy when m_fOwnsName.
  const char* m_pName = nullptr;
  bool m_fOwnsName = false;
  RoomLayer* m_pLayer = nullptr;
  void* m_pUIItem = nullptr;
  float* m_pClipRect = nullptr;  // owned: left, top, right, bottom
  LayerElement* m_pNext = nullptr;
  LayerElement* m_pPrev = nullptr;
};

struct BackgroundData {
  bool visible = true;
  bool foreground = false;
  int32_t sprite = -1;
  bool htiled = false;
  bool vtiled = false;
  float xscale = 1.0f;
  float yscale = 1.0f;
  bool stretch = false;
  int32_t blend = -1;  // 0xBBGGRR in the low bits
  float alpha = 1.0f;
  float imageIndex = 0.0f;
  float imageSpeed = 1.0f;
  int32_t speedType = 0;  // 1: frames per step, else frames per second
};

struct BackgroundElement : LayerElement {
  BackgroundElement() { m_kind = LAYER_ELEMENT_BACKGROUND; }
  BackgroundData* m_pData = nullptr;  // owned
};

struct InstanceElement : LayerElement {
  InstanceElement() { m_kind = LAYER_ELEMENT_INSTANCE; }
  int32_t m_instanceId = -1;
  CInstance* m_pInstance = nullptr;  // set while bound
};

// A legacy tile of a tile block.
struct LegacyTile {
  float x = 0, y = 0;
  int32_t sprite = -1;
  int32_t left = 0, top = 0, width = 0, height = 0;
  float xscale = 1.0f, yscale = 1.0f;
  uint32_t blend = 0xFFFFFF;
  float alpha = 1.0f;
  bool visible = true;
};
constexpr int32_t LEGACY_TILE_RECORD_SIZE = 48;
constexpr int32_t TILE_BLOCK_TILES = 32;

struct TileBlock {
  LegacyTile tiles[TILE_BLOCK_TILES];
  int32_t used = 0;
  TileBlock* m_pNext = nullptr;
  TileBlock* m_pPrev = nullptr;
};

struct OldTilemapElement : LayerElement {
  OldTilemapElement() { m_kind = LAYER_ELEMENT_OLD_TILEMAP; }
  // Owned: an int32 count, then count 48-byte tile records.
  uint8_t* m_pTileSource = nullptr;
  int32_t m_tileCount = 0;
  TileBlock* m_pFirstBlock = nullptr;
  TileBlock* m_pLastBlock = nullptr;
  int32_t m_blockCount = 0;
};

struct SpriteElement : LayerElement {
  SpriteElement() { m_kind = LAYER_ELEMENT_SPRITE; }
  int32_t m_sprite = -1;
  float m_sequencePosition = 0.0f;
  float m_playbackDirection = 1.0f;
  float m_imageIndex = 0.0f;
  float m_imageSpeed = 1.0f;
  int32_t m_speedType = 0;
  float m_xscale = 1.0f, m_yscale = 1.0f;
  float m_angle = 0.0f;
  int32_t m_blend = -1;
  float m_alpha = 1.0f;
  float m_x = 0.0f, m_y = 0.0f;
  bool m_tileX = false, m_tileY = false;
  float m_tileArea[4] = {0, 0, 0, 0};
};

struct TilemapElement : LayerElement {
  TilemapElement() { m_kind = LAYER_ELEMENT_TILEMAP; }
  int32_t m_tileset = -1;
  int32_t m_maskSprite = -1;  // -1: the tileset's
  float m_x = 0.0f, m_y = 0.0f;
  int32_t m_width = 0, m_height = 0;
  float m_frame = 0.0f;
  // width x height words, row after row: owned, or (m_fCoded) the
  // run-length stream inside the game data image, m_encodedBytes bytes of
  // which may be read, until the cells are decoded.
  uint32_t* m_pCells = nullptr;
  bool m_fCoded = false;
  uint64_t m_encodedBytes = 0;
  uint32_t m_mask = TILEMAP_DEFAULT_MASK;
};

struct ParticleSystemElement : LayerElement {
  ParticleSystemElement() { m_kind = LAYER_ELEMENT_PARTICLE_SYSTEM; }
  int32_t m_systemId = -1;
  int32_t m_asset = -1;
  float m_xscale = 1.0f, m_yscale = 1.0f;
  float m_angle = 0.0f;
  int32_t m_blend = 0xFFFFFF;
  float m_alpha = 1.0f;
  float m_x = 0.0f, m_y = 0.0f;
};

struct TileElement : LayerElement {
  TileElement() { m_kind = LAYER_ELEMENT_TILE; }
  bool m_tileVisible = false;
  int32_t m_sprite = -1;
  float m_x = 0.0f, m_y = 0.0f;
  int32_t m_width = 0, m_height = 0;
  float m_xscale = 1.0f, m_yscale = 1.0f;
  float m_stateValue = 0.0f;  // carried by the state buffer only
  int32_t m_blend = -1;
  float m_alpha = 1.0f;
  int32_t m_left = 0, m_top = 0;
};

struct SequenceElement : LayerElement {
  SequenceElement() { m_kind = LAYER_ELEMENT_SEQUENCE; }
  int32_t m_sequence = -1;
  int32_t m_instanceId = -1;
  float m_imageSpeed = 1.0f;
  int32_t m_speedType = 0;
  float m_xscale = 1.0f, m_yscale = 1.0f;
  float m_angle = 0.0f;
  int32_t m_blend = -1;
  float m_alpha = 1.0f;
  float m_x = 0.0f, m_y = 0.0f;
  float m_headPosition = 0.0f;
  uint64_t m_changedMask = 0;
};

struct TextElement : LayerElement {
  TextElement() { m_kind = LAYER_ELEMENT_TEXT; }
  float m_x = 0.0f, m_y = 0.0f;
  int32_t m_font = -1;
  float m_xscale = 1.0f, m_yscale = 1.0f;
  float m_angle = 0.0f;
  int32_t m_blend = 0xFFFFFF;
  float m_alpha = 1.0f;
  float m_xorigin = 0.0f, m_yorigin = 0.0f;
  int32_t m_origin = 0;
  const char* m_pText = nullptr;  // inside the image, or owned when m_fOwnsText
  bool m_fOwnsText = false;
  int32_t m_alignment = 0;
  float m_charSpacing = 0.0f, m_lineSpacing = 0.0f, m_paragraphSpacing = 0.0f;
  float m_frameWidth = -1.0f, m_frameHeight = -1.0f;
  bool m_wrap = false;
  int32_t m_wrapMode = 0;
};

// The effect of a layer as room data describes it.
struct EffectParam {
  char* name = nullptr;
  int32_t type = 0;  // 1 floats, 2 int32, 3 bytes, 4 strings
  int32_t count = 0;
  void* values = nullptr;
};
struct EffectInfo {
  char* typeName = nullptr;
  int32_t paramCount = 0;
  EffectParam* params = nullptr;
  bool singleLayer = true;
};

// The garbage-collected stand-in of a layer: the collector marks the
// layer's script and effect values through it.
class Layer_GCProxy : public XevObjectBase {
 public:
  explicit Layer_GCProxy(RoomLayer* layer);
  bool Mark(uint32_t* bitmap, int32_t bitCount) override;
  void Free(bool keepMap) override;
  void FreeDeferred(bool keepMap, DeferredFreeList* list) override;

  RoomLayer* m_pLayer;
};

struct RoomLayer {
  int32_t m_id = -1;
  int32_t m_depth = 0;
  float m_x = 0.0f, m_y = 0.0f;
  float m_hspeed = 0.0f, m_vspeed = 0.0f;
  bool m_visible = true;
  bool m_beingDestroyed = false;
  int32_t m_savedViewport[4] = {0, 0, 0, 0};
  float m_savedView[4] = {0, 0, 0, 0};
  bool m_runtimeCreated = false;
  int32_t m_class = LAYER_CLASS_ROOM;
  // Inside the game data image, or an owned copy when m_fOwnsName.
  const char* m_pName = nullptr;
  bool m_fOwnsName = false;
  RValue m_scriptBegin = RealMinusOne();
  RValue m_scriptEnd = RealMinusOne();
  bool m_effectEnabled = true;
  bool m_effectEnabledRequested = true;
  RValue m_effect = RValue_Undefined();
  EffectInfo* m_pEffectInfo = nullptr;
  int32_t m_shader = -1;
  LayerElement* m_pFirst = nullptr;
  LayerElement* m_pLast = nullptr;
  int32_t m_elementCount = 0;
  RoomLayer* m_pNext = nullptr;
  RoomLayer* m_pPrev = nullptr;
  Layer_GCProxy* m_pProxy = nullptr;

  static RValue RealMinusOne() {
    RValue v;
    RValue_InitReal(&v, -1.0);
    return v;
  }
};

// Keys of the room's maps: (k x 0x1E3779B1 + 1), 31 bits.
struct LayerIdHash {
  static int32_t Hash(int32_t k) {
    return static_cast<int32_t>((static_cast<uint32_t>(k) * 0x1E3779B1u + 1u) & 0x7fffffffu);
  }
  static bool Equal(int32_t a, int32_t b) { return a == b; }
};
using LayerIdMap = CHashMap<int32_t, RoomLayer*, LayerIdHash>;
using ElementIdMap = CHashMap<int32_t, LayerElement*, LayerIdHash>;
using InstanceElementMap = CHashMap<int32_t, InstanceElement*, LayerIdHash>;

// What a room keeps of its layers.
struct RoomLayerData {
  RoomLayer* m_pFirst = nullptr;
  RoomLayer* m_pLast = nullptr;
  int32_t m_count = 0;
  LayerIdMap m_layerIdMap{8};
  ElementIdMap m_elementIdMap{8};
  LayerElement* m_pLastElementLookup = nullptr;
  InstanceElementMap m_instanceElementMap{8};
  // Ids of the layers that carry an effect.
  std::vector<int32_t> m_effectLayers;
};

// Program-wide state of the layers.
struct LayerState {
  // UI-class layers between rooms, with their elements.
  RoomLayer* m_pHeldFirst = nullptr;
  RoomLayer* m_pHeldLast = nullptr;
  int32_t m_heldCount = 0;
  // Elements whose removal waits for the end of the drawing pass; each
  // carries LAYER_ELEMENT_PENDING_REMOVAL while listed.
  std::vector<LayerElement*> m_pendingRemovals;
  // Self of the layers' begin and end scripts (a collector root).
  CInstance* m_pScriptInstance = nullptr;
  bool m_forceDrawDepth = false;
  float m_forcedDrawDepth = 0.0f;
  int32_t m_targetRoom = -1;
  int32_t m_lastLayerId = 0;
  int32_t m_roomDataLayerIdMax = 0;
  int32_t m_nextElementId = 0;
  uint32_t m_tilemapGlobalMask = TILEMAP_DEFAULT_MASK;
  bool m_fPoolsMade = false;
  // Filled by the layer builtins: destroys an instance by id with its
  // destroy event (null: the instance's own destroy); the animation of a
  // tileset (false when there is none).
  void (*m_pDestroyInstance)(int32_t id) = nullptr;
  bool (*m_pTilesetAnimation)(int32_t tileset, int32_t* frameCount, int64_t* frameLength) = nullptr;
};
extern LayerState g_LayerState;

// Pools -----------------------------------------------------------------------

// Makes the pools once (later calls do nothing); sets the global tile mask
// and lets the layer-script instance go.
void Layer_InitPools();
BackgroundElement* Layer_AllocBackgroundElement();
InstanceElement* Layer_AllocInstanceElement();
TileBlock* Layer_AllocTileBlock();
OldTilemapElement* Layer_AllocOldTilemapElement();
SpriteElement* Layer_AllocSpriteElement();
TilemapElement* Layer_AllocTilemapElement();
ParticleSystemElement* Layer_AllocParticleSystemElement();
TileElement* Layer_AllocTileElement();
SequenceElement* Layer_AllocSequenceElement();
TextElement* Layer_AllocTextElement();
// An element of a kind the caller made but did not add goes back.
void Layer_FreeElement(LayerElement* element);
RoomLayer* Layer_AllocLayer();

// Layers ------------------------------------------------------------------------

// A run-time layer id: above every id handed out or read from room data.
int32_t Layer_NewLayerId();
void Layer_RaiseRoomDataLayerIdMax(int32_t id);
int32_t Layer_NewElementId();

RoomLayer* Layer_Create(CRoom* room, int32_t depth, const char* name, int32_t layerClass);
RoomLayer* Layer_CreateAtDepth(CRoom* room, int32_t depth);
void Layer_Destroy(CRoom* room, int32_t id);
void Layer_ChangeDepth(CRoom* room, RoomLayer* layer, int32_t depth, bool mergeAllowed);
RoomLayer* Layer_FindById(CRoom* room, int32_t id);
RoomLayer* Layer_FindByName(CRoom* room, const char* name);
RoomLayer* Layer_FindAtDepth(CRoom* room, int32_t depth, bool onlyRuntimeCreated);
// Inserts a layer into the room's list by the layer order and into its map.
void Layer_InsertLayer(CRoom* room, RoomLayer* layer);
// A layer made outside any room, with its elements, joins a room: the
// layer order, the room's maps.
void Layer_AdoptLayer(CRoom* room, RoomLayer* layer);
// Releases what a layer record owns (name, effect info, proxy, values) and
// gives it back to its pool; its elements must be gone.
void Layer_ReleaseLayer(RoomLayer* layer);
CRoom* Layer_GetTargetRoom();
// Whether the target room is the current room.
bool Layer_TargetIsCurrentRoom(CRoom* room);

// Scripts: checked as script references under the builtin's name.
void Layer_SetScriptBegin(RoomLayer* layer, const RValue* value);
void Layer_SetScriptEnd(RoomLayer* layer, const RValue* value);
bool Layer_HasRunnableScriptBegin(const RoomLayer* layer);
bool Layer_HasRunnableScriptEnd(const RoomLayer* layer);
// Makes the layer-script instance when a value names a script.
void Layer_EnsureScriptInstance(const RValue* value);
// Stores a value in one of the layer's value fields (proxy rule).
void Layer_StoreValue(RoomLayer* layer, RValue* slot, const RValue* value);

// Elements ------------------------------------------------------------------------

int32_t Layer_AddElement(CRoom* room, RoomLayer* layer, LayerElement* element, bool initRuntime);
int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, LayerElement* element, bool initRuntime,
                                bool runtimeLayer);
// Links an element with its id into a layer by the element order and the
// room's maps (no new id).
void Layer_InsertElement(CRoom* room, RoomLayer* layer, LayerElement* element);
LayerElement* Layer_FindElementById(CRoom* room, int32_t id, RoomLayer** layer);
void Layer_DestroyElement(CRoom* room, int32_t id, bool destroyEmptyRuntimeLayer, bool destroyInstance,
                          bool leavePending);
void Layer_DestroyElementPtr(CRoom* room, LayerElement* element, bool destroyEmptyRuntimeLayer,
                             bool destroyInstance, bool leavePending);
void Layer_RemoveElement(CRoom* room, RoomLayer* layer, LayerElement* element, bool destroyInstance,
                         bool leavePending);
// Removal in the current room waits for the end of the drawing pass; in
// another room it happens at once.
void Layer_RequestElementRemoval(CRoom* room, LayerElement* element);
// The deferred step: every queued element is removed.
void Layer_ProcessPendingRemovals();
void Layer_InitElementRuntime(CRoom* room, RoomLayer* layer, LayerElement* element);
void Layer_ReleaseElementRuntime(CRoom* room, LayerElement* element);
// Unlinks an element from its layer's list (the maps stay).
void Layer_UnlinkElement(LayerElement* element);

// Instances -----------------------------------------------------------------------

void Layer_PlaceInstance(CRoom* room, CInstance* instance);
void Layer_AddInstance(CRoom* room, RoomLayer* layer, CInstance* instance, int32_t order);
void Layer_RemoveInstance(CRoom* room, CInstance* instance);
// A kept instance leaves its element: the element goes (and an emptied
// run-time layer with it), the instance keeps its layer id so that its
// layer's name can be looked up; an instance on a UI-class layer keeps its
// element, which travels with the held layers.
void Layer_LeaveElement(CRoom* room, CInstance* instance);
void Layer_UpdateInstanceDepth(CRoom* room, CInstance* instance);
void Layer_ReorderInstanceElement(CRoom* room, CInstance* instance);
int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId);
// The deferred step of depth changes: every queued instance.
void Layer_ProcessDepthChanges();
// The three layer flags of an instance on a layer of a class.
void Layer_SetInstanceFlags(CInstance* instance, const RoomLayer* layer);

// Rooms ------------------------------------------------------------------------

// Held layers back into the room, then every element's run-time object.
void Layer_RestoreHeldLayers(CRoom* room);
void Layer_InitRoomElements(CRoom* room);
// Element run-time objects, instances not on a layer placed, unbound
// instance elements gone, deactivated ones last.
void Layer_StartRoomRuntime(CRoom* room);
void Layer_EndRoomRuntime(CRoom* room);
void Layer_HoldNonRoomLayers(CRoom* room);
void Layer_ClearRoom(CRoom* room);
// Every layer of every class goes (a room record that is deleted).
void Layer_FreeRoom(CRoom* room);
// Destroys the held layers and their elements (game end and restart).
void Layer_ResetHeldLayers();
// Once per step: scroll, backgrounds, sprites and tilemaps animate.
void Layer_UpdateRoom(CRoom* room);
// The room's list of layers that carry an effect.
void Room_AddEffectLayer(CRoom* room, int32_t id);
void Room_ClearEffectLayers(CRoom* room);
// Fills the frame loop's layer entries (room step, depth changes, element
// removals).
void Layer_InstallRunHooks();

// Room data (Room_LayerData.cpp) ------------------------------------------------

// Builds a room asset's layers from the layer list at a file offset of the
// image; false when the list or a record does not fit the image.
bool Layer_BuildFromRoomData(CRoom* room, const uint8_t* fileStart, uint64_t fileSize, uint32_t listOffset);
void Layer_CopyRoomLayers(CRoom* room, const CRoom* source);
// Decodes run-length cells: at most sourceBytes bytes are read and at most
// expected cells written; returns the cells the runs described (a mismatch
// prints "size mismatch ...").
int64_t Tilemap_DecodeRLE(const uint8_t* source, uint64_t sourceBytes, uint32_t* destination, int64_t expected);
// The element's cells become its own (decoded when still in the image).
void Tilemap_EnsureDecompressed(TilemapElement* element);
// Cells of a width x height map; -1 for a negative size or more cells than
// an owned cell array may hold.
int64_t Tilemap_CellCount(int32_t width, int32_t height);
// A new zeroed cell array (null for 0 cells or when it cannot be made).
uint32_t* Tilemap_NewCells(int64_t count);
void Tilemap_Resize(TilemapElement* element, int32_t width, int32_t height);
// Whether the cells are the element's own (not the image's).
bool Tilemap_OwnsCells(const TilemapElement* element);
