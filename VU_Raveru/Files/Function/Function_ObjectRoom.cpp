// The object and room builtins of the resource family: object properties,
// room assets made, copied and changed at run time, and room_get_info.
#include "VU_Raveru/Files/Function/Function_ObjectRoom.h"

#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Asset.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Object_Names.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Layers.h"
#include "VU_Raveru/Files/Room/Room_Names.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Sequence/Sequence_Struct.h"

namespace {

// Reading modes of object and room arguments.
enum class Read { kStrict, kLenient, kQuiet };

int32_t ObjectArg(RValue* args, int i, Read mode = Read::kStrict) {
  return BuiltinArg_GetRefInRange(args, i, AssetKind_RefType(ASSET_OBJECT), g_ObjectCount, nullptr,
                                  mode != Read::kStrict, mode == Read::kQuiet);
}

int32_t RoomArg(RValue* args, int i, Read mode = Read::kStrict) {
  return BuiltinArg_GetRefInRange(args, i, AssetKind_RefType(ASSET_ROOM), Room_GetCount(), nullptr,
                                  mode != Read::kStrict, mode == Read::kQuiet);
}

void SetReal(RValue* result, double d) { RValue_AssignReal(result, d); }

// ---------------------------------------------------------------------------
// Objects

BUILTIN(F_ObjectExists) {
  RValue_AssignBool(result, Object_Exists(ObjectArg(args, 0, Read::kQuiet)));
}

BUILTIN(F_ObjectGetName) {
  RValue_SetString(result, Object_GetName(ObjectArg(args, 0, Read::kLenient)));
}

template <int32_t CObject::*kField, int32_t kKind>
BUILTIN(F_ObjectGetIndex) {
  const CObject* o = Object_Find(ObjectArg(args, 0));
  RValue_SetAssetRef(result, kKind, o != nullptr ? o->*kField : -1);
}

template <uint32_t kFlag>
BUILTIN(F_ObjectGetFlag) {
  const CObject* o = Object_Find(ObjectArg(args, 0));
  SetReal(result, o != nullptr && (o->m_flags & kFlag) != 0 ? 1.0 : 0.0);
}

BUILTIN(F_ObjectGetPhysics) {
  const CObject* o = Object_Find(ObjectArg(args, 0));
  SetReal(result, o != nullptr && o->m_fUsesPhysics ? 1.0 : 0.0);
}

BUILTIN(F_ObjectIsAncestor) {
  const int32_t ancestor = ObjectArg(args, 1);
  const CObject* o = Object_Find(ObjectArg(args, 0));
  bool found = false;
  // A loop of parent indices ends the walk.
  for (int32_t steps = g_ObjectCount + 1; o != nullptr && steps > 0 && !found; --steps) {
    const int32_t parent = o->m_parentIndex;
    if (parent < 0) break;
    found = parent == ancestor;
    o = Object_Find(parent);
  }
  SetReal(result, found ? 1.0 : 0.0);
}

template <int32_t CObject::*kField>
BUILTIN(F_ObjectSetIndex) {
  CObject* o = Object_Find(ObjectArg(args, 0));
  const int32_t value = BuiltinArg_GetInt32(args, 1);
  if (o != nullptr) o->*kField = value;
}

template <uint32_t kFlag>
BUILTIN(F_ObjectSetFlag) {
  CObject* o = Object_Find(ObjectArg(args, 0));
  const bool on = BuiltinArg_GetBool(args, 1);
  if (o == nullptr) return;
  if (on) o->m_flags |= kFlag;
  else o->m_flags &= ~kFlag;
}

// ---------------------------------------------------------------------------
// Rooms

CRoom* RoomOf(RValue* args, int i = 0) { return Room_GetByIndex(RoomArg(args, i)); }

BUILTIN(F_RoomExists) {
  SetReal(result, Room_Exists(RoomArg(args, 0, Read::kQuiet)) ? 1.0 : 0.0);
}

BUILTIN(F_RoomGetName) {
  RValue_SetString(result, Room_GetName(RoomArg(args, 0, Read::kLenient)));
}

BUILTIN(F_RoomAdd) { RValue_SetAssetRef(result, ASSET_ROOM, Room_Add()); }

BUILTIN(F_RoomDuplicate) {
  // The copy's view cameras are kept past its room's end once cameras exist.
  RValue_SetAssetRef(result, ASSET_ROOM, Room_Duplicate(RoomArg(args, 0)));
}

BUILTIN(F_RoomAssign) {
  const int32_t target = RoomArg(args, 0);
  const int32_t source = RoomArg(args, 1);
  if (!Room_Assign(target, source)) Error_Report("Error assigning a room.");
}

BUILTIN(F_RoomSetWidth) {
  CRoom* room = RoomOf(args);
  const int32_t v = BuiltinArg_GetInt32(args, 1);
  if (room != nullptr) room->m_width = v;
}

BUILTIN(F_RoomSetHeight) {
  CRoom* room = RoomOf(args);
  const int32_t v = BuiltinArg_GetInt32(args, 1);
  if (room != nullptr) room->m_height = v;
}

BUILTIN(F_RoomSetPersistent) {
  CRoom* room = RoomOf(args);
  const bool v = BuiltinArg_GetBool(args, 1);
  if (room != nullptr) room->m_persistent = v;
}

BUILTIN(F_RoomSetViewEnabled) {
  CRoom* room = RoomOf(args);
  const bool v = BuiltinArg_GetBool(args, 1);
  if (room != nullptr) room->m_viewsEnabled = v;
}

// The view of a room and view argument, or null (views 0..7 compared unsigned).
RoomView* ViewOf(RValue* args) {
  CRoom* room = RoomOf(args);
  const uint32_t view = static_cast<uint32_t>(BuiltinArg_GetInt32(args, 1));
  return room != nullptr && view < static_cast<uint32_t>(ROOM_VIEW_COUNT) ? room->m_pViews[view] : nullptr;
}

BUILTIN(F_RoomGetCamera) {
  const RoomView* view = ViewOf(args);
  SetReal(result, view != nullptr ? view->m_cameraId : -1);
}

BUILTIN(F_RoomSetCamera) {
  RoomView* view = ViewOf(args);
  const int32_t camera = BuiltinArg_GetInt32(args, 2);
  if (view != nullptr) view->m_cameraId = camera;
}

BUILTIN(F_RoomGetViewport) {
  const RoomView* view = ViewOf(args);
  const double values[5] = {view != nullptr && view->m_visible ? 1.0 : 0.0,
                            view != nullptr ? static_cast<double>(view->m_portX) : 0.0,
                            view != nullptr ? static_cast<double>(view->m_portY) : 0.0,
                            view != nullptr ? static_cast<double>(view->m_portWidth) : 0.0,
                            view != nullptr ? static_cast<double>(view->m_portHeight) : 0.0};
  RValue_MakeArray(result, 5);
  for (int32_t i = 0; i < 5; ++i) RValue_AssignReal(RValue_ArrayElementForWrite(result, i), values[i]);
}

BUILTIN(F_RoomSetViewport) {
  RoomView* view = ViewOf(args);
  const bool visible = BuiltinArg_GetBool(args, 2);
  const int32_t x = BuiltinArg_GetInt32(args, 3), y = BuiltinArg_GetInt32(args, 4);
  const int32_t w = BuiltinArg_GetInt32(args, 5), h = BuiltinArg_GetInt32(args, 6);
  if (view == nullptr) return;
  view->m_visible = visible;
  view->m_portX = x;
  view->m_portY = y;
  view->m_portWidth = w;
  view->m_portHeight = h;
}

BUILTIN(F_RoomInstanceAdd) {
  CRoom* room = RoomOf(args);
  const float x = BuiltinArg_GetFloat(args, 1), y = BuiltinArg_GetFloat(args, 2);
  const int32_t object = BuiltinArg_GetInt32(args, 3);
  RValue_SetRef(result, REFTYPE_INSTANCE, room != nullptr ? room->AddPlacedInstance(x, y, object) : -1);
}

BUILTIN(F_RoomInstanceClear) {
  if (CRoom* room = RoomOf(args)) room->ClearPlacedInstances();
}

BUILTIN(F_RoomSetBackgroundColour) {}

// ---------------------------------------------------------------------------
// room_get_info

// A code entry's data-file code index + 100000, -1 without one.
int32_t CodeIndexOf(const CCode* code) { return code != nullptr ? code->m_CodeIndex + FUNCTION_INDEX_SCRIPT : -1; }

void AddArray(XevObjectBase* obj, const char* name, RValue* array) {
  obj->AddMember(name, array);
  RValue_Destroy(array);
}

void AddViews(XevObjectBase* info, const CRoom& room) {
  RValue views = RValue_Undefined();
  RValue_MakeArray(&views, ROOM_VIEW_COUNT);
  for (int32_t i = 0; i < ROOM_VIEW_COUNT; ++i) {
    const RoomView& v = *room.m_pViews[i];
    XevObjectBase* s = Struct_NewPlain(RValue_ArrayElementForWrite(&views, i));
    s->AddMemberBool("visible", v.m_visible);
    s->AddMemberReal("xview", v.m_x);
    s->AddMemberReal("yview", v.m_y);
    s->AddMemberReal("wview", v.m_width);
    s->AddMemberReal("hview", v.m_height);
    s->AddMemberReal("xport", v.m_portX);
    s->AddMemberReal("yport", v.m_portY);
    s->AddMemberReal("wport", v.m_portWidth);
    s->AddMemberReal("hport", v.m_portHeight);
    s->AddMemberReal("hborder", v.m_borderX);
    s->AddMemberReal("vborder", v.m_borderY);
    s->AddMemberReal("hspeed", v.m_speedX);
    s->AddMemberReal("vspeed", v.m_speedY);
    // An object index below 100000, else an instance id.
    const uint64_t type = v.m_followObject < 100000 ? 0x01000000u : REFTYPE_INSTANCE;
    s->AddMemberInt64("object", static_cast<int64_t>(type << 32 | static_cast<uint32_t>(v.m_followObject)));
    s->AddMemberReal("cameraID", v.m_cameraId);
  }
  AddArray(info, "views", &views);
}

int64_t AssetRef(int32_t kind, int32_t index) {
  return static_cast<int64_t>(static_cast<uint64_t>(AssetKind_RefType(kind)) << 32 | static_cast<uint32_t>(index));
}

// The function index of a callable number value, else -1.
int32_t FunctionIndexOf(const RValue* v) {
  const uint32_t kind = RValue_Kind(v);
  if (kind == VALUE_OBJECT || !FunctionValue_IsCallable(v)) return -1;
  return RValue_ToInt32(v);
}

void AddEffectInfo(XevObjectBase* layer, const EffectInfo& info) {
  RValue holder = RValue_Undefined();
  XevObjectBase* s = Struct_NewPlain(&holder);
  s->AddMemberString("name", info.typeName ? info.typeName : "");
  s->AddMemberBool("singleLayerOnly", info.singleLayer);
  RValue params = RValue_Undefined();
  RValue_MakeArray(&params, info.paramCount);
  for (int32_t i = 0; i < info.paramCount; ++i) {
    const EffectParam& p = info.params[i];
    XevObjectBase* ps = Struct_NewPlain(RValue_ArrayElementForWrite(&params, i));
    ps->AddMemberString("name", p.name ? p.name : "");
    RValue values = RValue_Undefined();
    RValue_MakeArray(&values, p.count);
    for (int32_t k = 0; k < p.count; ++k) {
      RValue* slot = RValue_ArrayElementForWrite(&values, k);
      switch (p.type) {
        case 1: RValue_AssignReal(slot, static_cast<const float*>(p.values)[k]); break;
        case 2: RValue_AssignReal(slot, static_cast<const int32_t*>(p.values)[k]); break;
        case 3: RValue_AssignBool(slot, static_cast<const uint8_t*>(p.values)[k] != 0); break;
        case 4: RValue_SetString(slot, static_cast<char* const*>(p.values)[k]); break;
        default: RValue_AssignReal(slot, 0.0); break;
      }
    }
    AddArray(ps, "values", &values);
  }
  AddArray(s, "effectParams", &params);
  AddArray(layer, "effectInfo", &holder);
}

// The cells of a tilemap as int64 words: decoded from the image, or its own.
void AddTiles(XevObjectBase* s, const TilemapElement& t) {
  const int64_t count = Tilemap_CellCount(t.m_width, t.m_height);
  std::vector<uint32_t> cells(static_cast<size_t>(count > 0 ? count : 0), 0u);
  if (count > 0 && t.m_pCells) {
    if (t.m_fCoded)
      Tilemap_DecodeRLE(reinterpret_cast<const uint8_t*>(t.m_pCells), t.m_encodedBytes, cells.data(), count);
    else
      cells.assign(t.m_pCells, t.m_pCells + count);
  }
  RValue tiles = RValue_Undefined();
  RValue_MakeArray(&tiles, static_cast<int32_t>(cells.size()));
  for (size_t i = 0; i < cells.size(); ++i)
    RValue_AssignInt64(RValue_ArrayElementForWrite(&tiles, static_cast<int32_t>(i)), cells[i]);
  AddArray(s, "tiles", &tiles);
}

void AddElement(XevObjectBase* s, const LayerElement& e, bool tileData) {
  if (e.m_pName) s->AddMemberString("name", e.m_pName);
  s->AddMemberReal("id", e.m_id);
  s->AddMemberReal("type", static_cast<double>(e.m_kind));
  switch (e.m_kind) {
    case LAYER_ELEMENT_BACKGROUND: {
      const BackgroundData* b = static_cast<const BackgroundElement&>(e).m_pData;
      if (!b) break;
      s->AddMemberBool("visible", b->visible);
      s->AddMemberRef("sprite_index", AssetRef(ASSET_SPRITE, b->sprite));
      s->AddMemberBool("htiled", b->htiled);
      s->AddMemberBool("vtiled", b->vtiled);
      s->AddMemberReal("xscale", b->xscale);
      s->AddMemberReal("yscale", b->yscale);
      s->AddMemberBool("stretch", b->stretch);
      s->AddMemberReal("blendColour", b->blend);
      s->AddMemberReal("blendAlpha", b->alpha);
      s->AddMemberReal("image_index", b->imageIndex);
      s->AddMemberReal("image_speed", b->imageSpeed);
      s->AddMemberReal("speed_type", b->speedType);
      break;
    }
    case LAYER_ELEMENT_INSTANCE:
      s->AddMemberRef("inst_id", static_cast<int64_t>(static_cast<uint64_t>(REFTYPE_INSTANCE) << 32 |
                                                    static_cast<uint32_t>(
                                                        static_cast<const InstanceElement&>(e).m_instanceId)));
      break;
    case LAYER_ELEMENT_SPRITE: {
      const auto& t = static_cast<const SpriteElement&>(e);
      s->AddMemberRef("sprite_index", AssetRef(ASSET_SPRITE, t.m_sprite));
      s->AddMemberReal("image_index", t.m_imageIndex);
      s->AddMemberReal("image_speed", t.m_imageSpeed);
      s->AddMemberReal("speed_type", t.m_speedType);
      s->AddMemberReal("image_xscale", t.m_xscale);
      s->AddMemberReal("image_yscale", t.m_yscale);
      s->AddMemberReal("image_angle", t.m_angle);
      s->AddMemberReal("image_blend", t.m_blend);
      s->AddMemberReal("image_alpha", t.m_alpha);
      s->AddMemberReal("x", t.m_x);
      s->AddMemberReal("y", t.m_y);
      break;
    }
    case LAYER_ELEMENT_TILEMAP: {
      const auto& t = static_cast<const TilemapElement&>(e);
      s->AddMemberReal("x", t.m_x);
      s->AddMemberReal("y", t.m_y);
      s->AddMemberReal("width", t.m_width);
      s->AddMemberReal("height", t.m_height);
      s->AddMemberReal("data_mask", static_cast<int32_t>(t.m_mask));
      s->AddMemberRef("tileset_index", AssetRef(ASSET_TILESET, t.m_tileset));
      if (tileData) AddTiles(s, t);
      break;
    }
    case LAYER_ELEMENT_PARTICLE_SYSTEM: {
      const auto& t = static_cast<const ParticleSystemElement&>(e);
      s->AddMemberReal("x", t.m_x);
      s->AddMemberReal("y", t.m_y);
      s->AddMemberRef("ps", AssetRef(ASSET_PARTICLE_SYSTEM, t.m_asset));
      s->AddMemberReal("xscale", t.m_xscale);
      s->AddMemberReal("yscale", t.m_yscale);
      s->AddMemberReal("angle", t.m_angle);
      s->AddMemberReal("blend", t.m_blend);
      s->AddMemberReal("alpha", t.m_alpha);
      break;
    }
    case LAYER_ELEMENT_TILE: {
      const auto& t = static_cast<const TileElement&>(e);
      s->AddMemberBool("visible", t.m_tileVisible);
      s->AddMemberRef("sprite_index", AssetRef(ASSET_SPRITE, t.m_sprite));
      s->AddMemberReal("x", t.m_x);
      s->AddMemberReal("y", t.m_y);
      s->AddMemberReal("width", t.m_width);
      s->AddMemberReal("height", t.m_height);
      s->AddMemberReal("image_xscale", t.m_xscale);
      s->AddMemberReal("image_yscale", t.m_yscale);
      s->AddMemberReal("image_angle", 0.0);
      s->AddMemberReal("image_blend", t.m_blend);
      s->AddMemberReal("image_alpha", static_cast<int32_t>(t.m_alpha));
      s->AddMemberReal("xo", t.m_left);
      s->AddMemberReal("yo", t.m_top);
      break;
    }
    case LAYER_ELEMENT_SEQUENCE: {
      const auto& t = static_cast<const SequenceElement&>(e);
      s->AddMemberRef("seq_id", AssetRef(ASSET_SEQUENCE, t.m_sequence));
      s->AddMemberReal("image_speed", t.m_imageSpeed);
      s->AddMemberReal("speedType", t.m_speedType);
      s->AddMemberReal("image_xscale", t.m_xscale);
      s->AddMemberReal("image_yscale", t.m_yscale);
      s->AddMemberReal("image_angle", t.m_angle);
      s->AddMemberReal("image_blend", t.m_blend);
      s->AddMemberReal("image_alpha", static_cast<int32_t>(t.m_alpha));
      s->AddMemberReal("x", static_cast<int32_t>(t.m_x));
      s->AddMemberReal("y", static_cast<int32_t>(t.m_y));
      s->AddMemberReal("head_position", static_cast<int32_t>(t.m_headPosition));
      break;
    }
    case LAYER_ELEMENT_TEXT: {
      const auto& t = static_cast<const TextElement&>(e);
      s->AddMemberReal("x", t.m_x);
      s->AddMemberReal("y", t.m_y);
      s->AddMemberRef("font_index", AssetRef(ASSET_FONT, t.m_font));
      s->AddMemberReal("xscale", t.m_xscale);
      s->AddMemberReal("yscale", t.m_yscale);
      s->AddMemberReal("angle", t.m_angle);
      s->AddMemberReal("blend", t.m_blend);
      s->AddMemberReal("alpha", t.m_alpha);
      s->AddMemberReal("xorigin", t.m_xorigin);
      s->AddMemberReal("yorigin", t.m_yorigin);
      s->AddMemberReal("origin", t.m_origin);
      s->AddMemberString("text", t.m_pText ? t.m_pText : "");
      s->AddMemberReal("h_align", t.m_alignment & 0xFF);
      s->AddMemberReal("v_align", (t.m_alignment >> 8) & 0xFF);
      s->AddMemberReal("char_spacing", t.m_charSpacing);
      s->AddMemberReal("line_spacing", t.m_lineSpacing);
      s->AddMemberReal("paragraph_spacing", t.m_paragraphSpacing);
      s->AddMemberReal("frame_width", t.m_frameWidth);
      s->AddMemberReal("frame_height", t.m_frameHeight);
      s->AddMemberBool("wrap", t.m_wrap);
      s->AddMemberReal("wrap_mode", t.m_wrapMode);
      break;
    }
    default: break;
  }
}

void AddLayers(XevObjectBase* info, const CRoom& room, bool elements, bool tileData) {
  RValue list = RValue_Undefined();
  RValue_MakeArray(&list, room.m_layerData.m_count);
  int32_t i = 0;
  for (const RoomLayer* l = room.m_layerData.m_pFirst; l; l = l->m_pNext, ++i) {
    XevObjectBase* s = Struct_NewPlain(RValue_ArrayElementForWrite(&list, i));
    s->AddMemberReal("id", l->m_id);
    s->AddMemberString("name", l->m_pName != nullptr ? l->m_pName : "");
    s->AddMemberReal("depth", l->m_depth);
    s->AddMemberReal("xoffset", l->m_x);
    s->AddMemberReal("yoffset", l->m_y);
    s->AddMemberReal("hspeed", l->m_hspeed);
    s->AddMemberReal("vspeed", l->m_vspeed);
    s->AddMemberBool("visible", l->m_visible);
    s->AddMemberReal("beginScript", FunctionIndexOf(&l->m_scriptBegin));
    s->AddMemberReal("endScript", FunctionIndexOf(&l->m_scriptEnd));
    s->AddMemberReal("effect", FunctionIndexOf(&l->m_effect));
    s->AddMemberBool("effectEnabled", l->m_effectEnabled);
    s->AddMemberBool("effectToBeEnabled", l->m_effectEnabledRequested);
    s->AddMemberRef("shaderID", AssetRef(ASSET_SHADER, l->m_shader));
    if (l->m_pEffectInfo) AddEffectInfo(s, *l->m_pEffectInfo);
    if (!elements) continue;
    RValue items = RValue_Undefined();
    RValue_MakeArray(&items, l->m_elementCount);
    int32_t k = 0;
    for (const LayerElement* e = l->m_pFirst; e && k < l->m_elementCount; e = e->m_pNext, ++k)
      AddElement(Struct_NewPlain(RValue_ArrayElementForWrite(&items, k)), *e, tileData);
    AddArray(s, "elements", &items);
  }
  AddArray(info, "layers", &list);
}

void AddInstances(XevObjectBase* info, const CRoom& room) {
  RValue list = RValue_Undefined();
  RValue_MakeArray(&list, 0);
  int32_t n = 0;
  for (int64_t i = 0; i < room.m_placedCount; ++i) {
    const RoomInstanceRecord* r = room.m_ppPlaced[i];
    if (r == nullptr) continue;
    XevObjectBase* s = Struct_NewPlain(RValue_ArrayElementForWrite(&list, n++));
    s->AddMemberReal("x", r->m_x);
    s->AddMemberReal("y", r->m_y);
    s->AddMemberString("object_index", Object_GetName(r->m_objectIndex));
    // A record's code fields are entries of the runtime code table.
    s->AddMemberReal("creation_code", CodeIndexOf(Code_GetEntry(r->m_creationCode)));
    s->AddMemberReal("pre_creation_code", CodeIndexOf(Code_GetEntry(r->m_preCreateCode)));
    s->AddMemberReal("xscale", r->m_xscale);
    s->AddMemberReal("yscale", r->m_yscale);
    s->AddMemberReal("image_speed", r->m_imageSpeed);
    s->AddMemberReal("image_index", r->m_imageIndex);
    s->AddMemberReal("colour", static_cast<int32_t>(r->m_colour));
    s->AddMemberReal("angle", r->m_angle);
    s->AddMemberRef("id", static_cast<int64_t>(static_cast<uint64_t>(REFTYPE_INSTANCE) << 32 | static_cast<uint32_t>(r->m_id)));
  }
  AddArray(info, "instances", &list);
}

BUILTIN(F_RoomGetInfo) {
  const int32_t index = RoomArg(args, 0);
  // A flag that is missing or undefined: true for the first five, false
  // for the kept state.
  auto flag = [&](int i, bool fallback) {
    return argc > i && args[i].kind != VALUE_UNDEFINED ? BuiltinArg_GetBool(args, i) : fallback;
  };
  const bool views = flag(1, true), instances = flag(2, true), layers = flag(3, true), elements = flag(4, true);
  const bool tileData = flag(5, true);
  const bool kept = flag(6, false);
  const CRoom* room = Room_GetByIndex(index);
  if (kept && room != nullptr) {
    if (index == g_CurrentRoom && g_pCurrentRoom != nullptr) room = g_pCurrentRoom;
    else if (const CRoom* copy = Run_GetRoomCopy(index)) room = copy;
  }
  if (room == nullptr) return;
  XevObjectBase* info = Struct_NewPlain(result);
  info->AddMemberReal("width", room->m_width);
  info->AddMemberReal("height", room->m_height);
  info->AddMemberBool("persistent", room->m_persistent);
  info->AddMemberReal("creationCode", CodeIndexOf(room->m_pCode));
  info->AddMemberBool("physicsWorld", room->m_physicsWorld);
  info->AddMemberReal("physicsGravityX", room->m_gravityX);
  info->AddMemberReal("physicsGravityY", room->m_gravityY);
  info->AddMemberReal("physicsPixToMeters", room->m_pixelsToMetres);
  info->AddMemberBool("enableViews", room->m_viewsEnabled);
  info->AddMemberBool("clearViewportBackground", room->m_clearViewBackground);
  if (views) AddViews(info, *room);
  if (layers) AddLayers(info, *room, elements, tileData);
  if (instances) AddInstances(info, *room);
}

}  // namespace

void ObjectRoom_AddBuiltins() {
  Function_Add("object_exists", F_ObjectExists, 1);
  Function_Add("object_get_name", F_ObjectGetName, 1);
  Function_Add("object_get_sprite", F_ObjectGetIndex<&CObject::m_spriteIndex, ASSET_SPRITE>, 1);
  Function_Add("object_get_mask", F_ObjectGetIndex<&CObject::m_maskIndex, ASSET_SPRITE>, 1);
  Function_Add("object_get_parent", F_ObjectGetIndex<&CObject::m_parentIndex, ASSET_OBJECT>, 1);
  Function_Add("object_get_solid", F_ObjectGetFlag<OBJECT_FLAG_SOLID>, 1);
  Function_Add("object_get_visible", F_ObjectGetFlag<OBJECT_FLAG_VISIBLE>, 1);
  Function_Add("object_get_persistent", F_ObjectGetFlag<OBJECT_FLAG_PERSISTENT>, 1);
  Function_Add("object_get_physics", F_ObjectGetPhysics, 1);
  Function_Add("object_is_ancestor", F_ObjectIsAncestor, 2);
  Function_Add("object_set_sprite", F_ObjectSetIndex<&CObject::m_spriteIndex>, 2);
  Function_Add("object_set_mask", F_ObjectSetIndex<&CObject::m_maskIndex>, 2);
  Function_Add("object_set_solid", F_ObjectSetFlag<OBJECT_FLAG_SOLID>, 2);
  Function_Add("object_set_visible", F_ObjectSetFlag<OBJECT_FLAG_VISIBLE>, 2);
  Function_Add("object_set_persistent", F_ObjectSetFlag<OBJECT_FLAG_PERSISTENT>, 2);

  Function_Add("room_exists", F_RoomExists, 1);
  Function_Add("room_get_name", F_RoomGetName, 1);
  Function_Add("room_add", F_RoomAdd, 0);
  Function_Add("room_duplicate", F_RoomDuplicate, 1);
  Function_Add("room_assign", F_RoomAssign, 2);
  Function_Add("room_get_info", F_RoomGetInfo, 1);
  Function_Add("room_set_width", F_RoomSetWidth, 2);
  Function_Add("room_set_height", F_RoomSetHeight, 2);
  Function_Add("room_set_persistent", F_RoomSetPersistent, 2);
  Function_Add("room_set_view_enabled", F_RoomSetViewEnabled, 2);
  Function_Add("room_get_camera", F_RoomGetCamera, 2);
  Function_Add("room_set_camera", F_RoomSetCamera, 3);
  Function_Add("room_get_viewport", F_RoomGetViewport, 2);
  Function_Add("room_set_viewport", F_RoomSetViewport, 7);
  Function_Add("room_instance_add", F_RoomInstanceAdd, 4);
  Function_Add("room_instance_clear", F_RoomInstanceClear, 1);
  Function_Add("room_set_background_color", F_RoomSetBackgroundColour, 3);
  Function_Add("room_set_background_colour", F_RoomSetBackgroundColour, 3);
}
