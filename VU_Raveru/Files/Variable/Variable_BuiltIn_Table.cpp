#include "VU_Raveru/Files/Variable/Variable_BuiltIn_Table.h"
#include "VU_Raveru/Files/Function/Function_Misc.h"
#include "VU_Raveru/Files/IO/IO_Input.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/IO/LoadSave_Paths.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Files/Sprite/Sprite_Table.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr uint32_t REF_OBJECT = 0x1000000;
constexpr uint32_t REF_SPRITE = 0x1000001;
constexpr uint32_t REF_ROOM = 0x1000003;
constexpr uint32_t REF_PATH = 0x1000004;
constexpr uint32_t REF_TIMELINE = 0x1000007;
constexpr uint32_t REF_DS_MAP = 0x2000002;
constexpr uint32_t REF_INSTANCE = 0x4000001;
constexpr uint32_t REF_SURFACE = 0x8000004;

constexpr int32_t kMaxArguments = 16;

bool MakeRef(RValue* out, uint32_t type, int32_t index) {
  out->kind = VALUE_REF;
  out->flags = 0;
  out->v64 = static_cast<int64_t>((static_cast<uint64_t>(type) << 32) | static_cast<uint32_t>(index));
  return true;
}
bool Real(RValue* out, double d) {
  RValue_InitReal(out, d);
  return true;
}
bool Undefined(RValue* out) {
  RValue_InitUndefined(out);
  return true;
}
bool String(RValue* out, const char* text) {
  RefString_Create(out, text ? text : "");
  return true;
}

double ToReal(const RValue* v) { return RValue_ToReal(v); }
float ToFloat(const RValue* v) { return static_cast<float>(RValue_ToReal(v)); }
// Integer fields take the value rounded to the nearest integer.
int32_t ToRounded(const RValue* v) {
  double d = RValue_ToReal(v);
  if (!(d == d)) return 0;
  d = std::nearbyint(d);
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}
int32_t ToTruncated(const RValue* v) {
  double d = RValue_ToReal(v);
  if (!(d == d)) return 0;
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}
// A flag that is set when the rounded value exceeds 0.5.
bool ToFlag(const RValue* v) { return ToRounded(v) > 0.5; }
int32_t RefIndexOf(const RValue* v, uint32_t refType) {
  return BuiltinArg_GetRefIndex(const_cast<RValue*>(v), 0, refType);
}
void SetFlag(CInstance* self, uint32_t bit, bool on) {
  if (on)
    self->m_instFlags |= bit;
  else
    self->m_instFlags &= ~bit;
}
bool FlagValue(RValue* out, const CInstance* self, uint32_t bit) {
  return Real(out, (self->m_instFlags & bit) != 0 ? 1.0 : 0.0);
}

// Keeps a string value's text record with one more reference; other kinds
// store nothing.
void KeepString(RefString** slot, const RValue* v) {
  if (RValue_Kind(v) != VALUE_STRING) return;
  if (v->pStr) RefString_AddRef(v->pStr);
  if (*slot) RefString_Release(*slot);
  *slot = v->pStr;
}
bool StringRecord(RValue* out, RefString* s) {
  if (!s) return String(out, "");
  out->kind = VALUE_STRING;
  out->flags = 0;
  out->pStr = s;
  RefString_AddRef(s);
  return true;
}

#define NEED_SELF \
  if (self == nullptr) return false

// ---------------------------------------------------------------------------
// Plain instance fields

#define FLOAT_GETTER(field)                                     \
  bool Get_##field(CInstance* self, int32_t, RValue* out) {     \
    NEED_SELF;                                                  \
    return Real(out, static_cast<double>(self->field));         \
  }
#define FLOAT_STORE_SETTER(field)                                       \
  bool Set_##field(CInstance* self, int32_t, const RValue* v) {         \
    NEED_SELF;                                                          \
    self->field = ToFloat(v);                                           \
    return true;                                                        \
  }
#define FLOAT_CALL_SETTER(field, call)                          \
  bool Set_##field(CInstance* self, int32_t, const RValue* v) { \
    NEED_SELF;                                                  \
    self->call(ToFloat(v));                                     \
    return true;                                                \
  }

FLOAT_GETTER(x)
FLOAT_GETTER(y)
FLOAT_GETTER(xprevious)
FLOAT_GETTER(yprevious)
FLOAT_GETTER(xstart)
FLOAT_GETTER(ystart)
FLOAT_GETTER(hspeed)
FLOAT_GETTER(vspeed)
FLOAT_GETTER(direction)
FLOAT_GETTER(speed)
FLOAT_GETTER(friction)
FLOAT_GETTER(gravity)
FLOAT_GETTER(gravity_direction)
FLOAT_GETTER(depth)
FLOAT_GETTER(image_xscale)
FLOAT_GETTER(image_yscale)
FLOAT_GETTER(image_angle)
FLOAT_GETTER(image_alpha)
FLOAT_GETTER(image_speed)

FLOAT_STORE_SETTER(xprevious)
FLOAT_STORE_SETTER(yprevious)
FLOAT_STORE_SETTER(xstart)
FLOAT_STORE_SETTER(ystart)
FLOAT_STORE_SETTER(friction)
FLOAT_STORE_SETTER(gravity)
FLOAT_STORE_SETTER(gravity_direction)
FLOAT_STORE_SETTER(image_speed)

FLOAT_CALL_SETTER(hspeed, SetHSpeed)
FLOAT_CALL_SETTER(vspeed, SetVSpeed)
FLOAT_CALL_SETTER(direction, SetDirection)
FLOAT_CALL_SETTER(speed, SetSpeed)
FLOAT_CALL_SETTER(image_xscale, SetImageXScale)
FLOAT_CALL_SETTER(image_yscale, SetImageYScale)
FLOAT_CALL_SETTER(image_angle, SetImageAngle)
FLOAT_CALL_SETTER(image_alpha, SetImageAlpha)

bool Set_x(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  self->SetPosition(ToFloat(v), self->y);
  return true;
}
bool Set_y(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  self->SetPosition(self->x, ToFloat(v));
  return true;
}

bool Get_image_blend(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return Real(out, static_cast<double>(self->image_blend));
}
bool Set_image_blend(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  double d = ToReal(v);
  uint32_t colour = d == d ? static_cast<uint32_t>(static_cast<int64_t>(d)) : 0;
  self->SetImageBlend(colour);
  return true;
}

// ---------------------------------------------------------------------------
// Identity, flags and collision state

bool Get_in_collision_tree(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return FlagValue(out, self, INSTFLAG_IN_COLLISION_TREE);
}
bool Get_object_index(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return MakeRef(out, REF_OBJECT, self->i_objectIndex);
}
bool Get_id(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  // Structs have no instance id.
  if (self->m_kind != OBJECT_KIND_INSTANCE) return Real(out, -1.0);
  return MakeRef(out, REF_INSTANCE, self->i_id);
}
bool Get_alarm(CInstance* self, int32_t index, RValue* out) {
  NEED_SELF;
  if (index < 0 || index > 11) index = 0;
  return Real(out, static_cast<double>(self->GetAlarm(index)));
}
bool Set_alarm(CInstance* self, int32_t index, const RValue* v) {
  NEED_SELF;
  if (index < 0 || index > 11) index = 0;
  self->SetAlarm(index, ToTruncated(v));
  return true;
}
bool Get_solid(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return FlagValue(out, self, INSTFLAG_SOLID);
}
bool Set_solid(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  if (ToReal(v) != 0.0) {
    self->m_instFlags |= INSTFLAG_SOLID | INSTFLAG_BBOX_DIRTY;
    self->MarkCollisionDirty();
    return true;
  }
  self->m_instFlags &= ~INSTFLAG_SOLID;
  bool objectCollides =
      self->m_pObject && (self->m_pObject->m_flags & (OBJECT_FLAG_HAS_COLLISION_EVENTS | OBJECT_FLAG_KEPT_IN_TREE));
  if (!g_fAllObjectsInCollisionTree && !objectCollides) self->RemoveFromCollisionTree();
  return true;
}
bool Get_visible(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return FlagValue(out, self, INSTFLAG_VISIBLE);
}
bool Set_visible(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  SetFlag(self, INSTFLAG_VISIBLE, ToRounded(v) != 0);
  return true;
}
bool Get_managed(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return FlagValue(out, self, INSTFLAG_MANAGED);
}
bool Get_collision_space(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  if (self->m_instFlags & INSTFLAG_COLLISION_SPACE_2) return Real(out, 2.0);
  return FlagValue(out, self, INSTFLAG_COLLISION_SPACE_1);
}
bool Get_persistent(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return FlagValue(out, self, INSTFLAG_PERSISTENT);
}
bool Set_persistent(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  SetFlag(self, INSTFLAG_PERSISTENT, ToRounded(v) != 0);
  return true;
}
bool Set_depth(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  if (self->m_instFlags & INSTFLAG_COLLISION_SPACE_1) Error_Report("Can't set depth on instance on ui layers");
  float d = ToFloat(v);
  if (d == self->depth) return true;
  self->depth = d;
  DepthChange_Add(self);
  return true;
}

// The box as it stands: there is no mask geometry to recompute it from
// until sprites exist.
bool Get_bbox_left(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return Real(out, self->m_bbox.left);
}
bool Get_bbox_right(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return Real(out, self->m_bbox.right);
}
bool Get_bbox_top(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return Real(out, self->m_bbox.top);
}
bool Get_bbox_bottom(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return Real(out, self->m_bbox.bottom);
}

// ---------------------------------------------------------------------------
// Sprite and image

bool Get_sprite_index(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return MakeRef(out, REF_SPRITE, self->sprite_index);
}
bool Set_sprite_index(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  self->SetSpriteIndex(RefIndexOf(v, REF_SPRITE));
  return true;
}
bool Get_mask_index(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return MakeRef(out, REF_SPRITE, self->mask_index);
}
bool Set_mask_index(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  self->SetMaskIndex(RefIndexOf(v, REF_SPRITE));
  return true;
}
bool Get_image_index(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return Real(out, self->image_index);
}
bool Set_image_index(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  self->SetImageIndex(ToFloat(v));
  return true;
}
bool Get_image_single(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  // NaN compares unequal to 0 too.
  if (!(self->image_speed == 0.0f)) return Real(out, -1.0);
  return Real(out, self->image_index);
}
bool Set_image_single(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  float value = ToFloat(v);
  if (value < 0.0f) {
    self->image_speed = 1.0f;
    return true;
  }
  self->SetImageIndex(value);
  self->image_speed = 0.0f;
  return true;
}
// The instance's sprite, or null without a valid one.
const CSprite* InstanceSprite(const CInstance* self) {
  return Sprite_Exists(self->sprite_index) ? Sprite_Get(self->sprite_index) : nullptr;
}
// Frame count and scaled size and origin of the instance's sprite; 0
// without a valid sprite.
bool Get_image_number(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  const CSprite* s = InstanceSprite(self);
  return Real(out, s ? s->num_subimages : 0.0);
}
bool Get_sprite_width(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  const CSprite* s = InstanceSprite(self);
  return Real(out, s ? s->width * static_cast<double>(self->image_xscale) : 0.0);
}
bool Get_sprite_height(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  const CSprite* s = InstanceSprite(self);
  return Real(out, s ? s->height * static_cast<double>(self->image_yscale) : 0.0);
}
bool Get_sprite_xoffset(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  const CSprite* s = InstanceSprite(self);
  return Real(out, s ? s->xoffset * static_cast<double>(self->image_xscale) : 0.0);
}
bool Get_sprite_yoffset(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  const CSprite* s = InstanceSprite(self);
  return Real(out, s ? s->yoffset * static_cast<double>(self->image_yscale) : 0.0);
}

// ---------------------------------------------------------------------------
// Path and timeline state

CInstancePathState* State(CInstance* self) { return Instance_GetPathState(self, false); }

bool Get_path_index(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  CInstancePathState* s = State(self);
  return MakeRef(out, REF_PATH, s ? s->path_index : -1);
}
bool Get_path_position(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  CInstancePathState* s = State(self);
  return Real(out, s ? s->path_position : 0.0f);
}
bool Set_path_position(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  CInstance_SetPathPosition(self, ToFloat(v));
  return true;
}
bool Get_path_positionprevious(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  CInstancePathState* s = State(self);
  return Real(out, s ? s->path_positionprevious : 0.0f);
}
bool Set_path_positionprevious(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  CInstance_SetPathPositionPrevious(self, ToFloat(v));
  return true;
}

#define PATH_FLOAT(field, none)                                    \
  bool Get_##field(CInstance* self, int32_t, RValue* out) {        \
    NEED_SELF;                                                     \
    CInstancePathState* s = State(self);                           \
    return Real(out, s ? s->field : (none));                       \
  }                                                                \
  bool Set_##field(CInstance* self, int32_t, const RValue* v) {    \
    NEED_SELF;                                                     \
    Instance_GetPathState(self, true)->field = ToFloat(v);         \
    return true;                                                   \
  }
PATH_FLOAT(path_speed, 0.0f)
PATH_FLOAT(path_scale, 1.0f)
PATH_FLOAT(path_orientation, 0.0f)
PATH_FLOAT(timeline_position, -1.0f)
PATH_FLOAT(timeline_speed, -1.0f)

bool Get_path_endaction(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  CInstancePathState* s = State(self);
  return Real(out, s ? s->path_endaction : 0);
}
bool Set_path_endaction(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  Instance_GetPathState(self, true)->path_endaction = ToRounded(v);
  return true;
}
bool Get_timeline_index(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  CInstancePathState* s = State(self);
  return MakeRef(out, REF_TIMELINE, s ? s->timeline_index : -1);
}
bool Set_timeline_index(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  Instance_GetPathState(self, true)->timeline_index = ToRounded(v);
  return true;
}
bool Get_timeline_running(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return FlagValue(out, self, INSTFLAG_TIMELINE_RUNNING);
}
bool Set_timeline_running(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  Instance_GetPathState(self, true);
  SetFlag(self, INSTFLAG_TIMELINE_RUNNING, ToFlag(v));
  return true;
}
bool Get_timeline_loop(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return FlagValue(out, self, INSTFLAG_TIMELINE_LOOP);
}
bool Set_timeline_loop(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  Instance_GetPathState(self, true);
  SetFlag(self, INSTFLAG_TIMELINE_LOOP, ToFlag(v));
  return true;
}

bool Get_async_load(CInstance*, int32_t, RValue* out) { return MakeRef(out, REF_DS_MAP, g_AsyncLoadMap); }
bool Get_event_data(CInstance*, int32_t, RValue* out) { return MakeRef(out, REF_DS_MAP, g_EventDataMap); }

// ---------------------------------------------------------------------------
// Physics: no physics engine yet, so no instance has a body.

bool Get_phy_none(CInstance*, int32_t, RValue* out) { return Undefined(out); }

bool PhysicsBodyCheck(CInstance* self) {
  if (self && self->m_pPhysicsObject) return true;
  const char* name = self ? Object_FindName(self->i_objectIndex) : nullptr;
  Error_Report("Can not set the physics property for object \"%s\", as physics have not been enabled for this object.",
               name ? name : "<undefined>");
  return false;
}
// Body property setters.
bool Set_phy_body(CInstance* self, int32_t, const RValue*) { return PhysicsBodyCheck(self); }
// Position, velocity and speed setters also need the room's world.
bool Set_phy_world(CInstance* self, int32_t, const RValue*) {
  if (g_pCurrentRoom == nullptr) return true;
  if (!g_pCurrentRoom->m_physicsWorld) {
    Error_Report("Can not set any physics properties as physics has not been in this room.");
    return false;
  }
  return PhysicsBodyCheck(self);
}

template <const char* kName>
bool Get_phy_contact(CInstance*, int32_t index, RValue* out) {
  if (index < 0) {
    Error_Report("Invalid index passed to %s %d", kName, index);
    return false;
  }
  return Undefined(out);
}
constexpr char kCollisionX[] = "phy_collision_x";
constexpr char kCollisionY[] = "phy_collision_y";
constexpr char kNormalX[] = "phy_col_normal_x";
constexpr char kNormalY[] = "phy_col_normal_y";

// ---------------------------------------------------------------------------
// Display, layers and sequences

bool Get_display_aa(CInstance*, int32_t, RValue* out) { return Real(out, 0.0); }
bool Get_delta_time(CInstance*, int32_t, RValue* out) { return Real(out, static_cast<double>(g_DeltaTime)); }
bool Get_webgl_enabled(CInstance*, int32_t, RValue* out) { return Real(out, 1.0); }
bool Get_layer(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return MakeRef(out, REFTYPE_LAYER, self->layer);
}
// Off its layer, then on the layer the id names when the room has it.
bool Set_layer(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  Layer_RemoveInstance(g_pCurrentRoom, self);
  self->layer = RefIndexOf(v, REFTYPE_LAYER);
  if (RoomLayer* layer = Layer_FindById(g_pCurrentRoom, self->layer)) Layer_AddInstance(g_pCurrentRoom, layer, self, 0);
  return true;
}
bool Get_on_ui_layer(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return FlagValue(out, self, INSTFLAG_COLLISION_SPACE_1);
}
bool Get_in_sequence(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return FlagValue(out, self, INSTFLAG_IN_SEQUENCE);
}
bool Get_sequence_instance(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  if (!self->m_pSequenceInstance) return Undefined(out);
  RValue_InitObject(out, self->m_pSequenceInstance);
  return true;
}
bool Get_drawn_by_sequence(CInstance* self, int32_t, RValue* out) {
  NEED_SELF;
  return FlagValue(out, self, INSTFLAG_DRAWN_BY_SEQUENCE);
}
bool Set_drawn_by_sequence(CInstance* self, int32_t, const RValue* v) {
  NEED_SELF;
  SetFlag(self, INSTFLAG_DRAWN_BY_SEQUENCE, RValue_ToBool(v));
  return true;
}

// ---------------------------------------------------------------------------
// Arguments of the running script

bool Get_argument_relative(CInstance*, int32_t, RValue* out) { return Real(out, g_fArgumentRelative ? 1.0 : 0.0); }
bool Get_argument(CInstance* self, int32_t index, RValue* out) {
  if (index < 0 || index >= g_CurrentArgCount || g_pCurrentArgs == nullptr) {
    Error_Report("illegal access of argument, argument is not provided to script");
    return false;
  }
  return RValue_ArrayGet(out, &g_pCurrentArgs[index], self, ARRAY_NO_INDEX, false, false);
}
bool Set_argument(CInstance* self, int32_t index, const RValue* v) {
  if (index < 0 || index >= kMaxArguments) index = 0;
  if (index >= g_CurrentArgCount || g_pCurrentArgs == nullptr) return false;
  RValue_ArraySet(&g_pCurrentArgs[index], v, self, ARRAY_NO_INDEX);
  return true;
}
template <int N>
bool Get_argumentN(CInstance* self, int32_t arrayIndex, RValue* out) {
  if (N >= g_CurrentArgCount || g_pCurrentArgs == nullptr) return Undefined(out);
  return RValue_ArrayGet(out, &g_pCurrentArgs[N], self, arrayIndex, false, false);
}
template <int N>
bool Set_argumentN(CInstance* self, int32_t arrayIndex, const RValue* v) {
  if (N >= g_CurrentArgCount || g_pCurrentArgs == nullptr) return true;
  RValue_ArraySet(&g_pCurrentArgs[N], v, self, arrayIndex);
  return true;
}
bool Get_argument_count(CInstance*, int32_t, RValue* out) { return Real(out, g_CurrentArgCount); }

// ---------------------------------------------------------------------------
// Constants and game header

bool Get_debug_mode(CInstance*, int32_t, RValue* out) { return Real(out, (g_GameHeader.m_flagByte & 1) ? 0.0 : 1.0); }
bool Get_pointer_invalid(CInstance*, int32_t, RValue* out) {
  out->kind = VALUE_PTR;
  out->flags = 0;
  out->v64 = -1;
  return true;
}
bool Get_pointer_null(CInstance*, int32_t, RValue* out) {
  out->kind = VALUE_PTR;
  out->flags = 0;
  out->v64 = 0;
  return true;
}
bool Get_undefined(CInstance*, int32_t, RValue* out) { return Undefined(out); }
bool Get_NaN(CInstance*, int32_t, RValue* out) { return Real(out, std::numeric_limits<double>::quiet_NaN()); }
bool Get_infinity(CInstance*, int32_t, RValue* out) { return Real(out, std::numeric_limits<double>::infinity()); }

bool Get_game_id(CInstance*, int32_t, RValue* out) { return Real(out, g_GameHeader.m_gameWords[0]); }
bool Get_game_display_name(CInstance*, int32_t, RValue* out) { return String(out, g_GameHeader.m_pDisplayName); }
bool Get_game_project_name(CInstance*, int32_t, RValue* out) { return String(out, g_GameHeader.m_pProjectName); }
bool Get_game_save_id(CInstance*, int32_t, RValue* out) { return String(out, GetSavePrePend()); }
bool Get_working_directory(CInstance*, int32_t, RValue* out) { return String(out, WorkingDirectory_Get()); }
// The executable's folder with its trailing separator.
bool Get_program_directory(CInstance*, int32_t, RValue* out) {
  const char* path = GetProgramPath();
  const char* slash = path ? strrchr(path, '/') : nullptr;
  if (!slash) return String(out, "");
  size_t length = static_cast<size_t>(slash - path) + 1;
  char* folder = static_cast<char*>(MemoryManager::Alloc(length + 1, __FILE__, __LINE__, true));
  memcpy(folder, path, length);
  String(out, folder);
  MemoryManager::Free(folder);
  return true;
}
bool Get_temp_directory(CInstance*, int32_t, RValue* out) {
  const char* path = TempDirectory_Get();
  return path ? String(out, path) : Undefined(out);
}
bool Get_cache_directory(CInstance*, int32_t, RValue* out) {
  const char* path = CacheDirectory_Get();
  return path ? String(out, path) : Undefined(out);
}

// ---------------------------------------------------------------------------
// Room, transitions, score, lives and health

bool Get_room(CInstance*, int32_t, RValue* out) { return MakeRef(out, REF_ROOM, g_CurrentRoom); }
bool Set_room(CInstance*, int32_t, const RValue* v) {
  Room_Goto(ToTruncated(v), false);
  return true;
}
bool Get_room_first(CInstance*, int32_t, RValue* out) { return MakeRef(out, REF_ROOM, Room_GetFirst()); }
bool Get_room_last(CInstance*, int32_t, RValue* out) { return MakeRef(out, REF_ROOM, Room_GetLast()); }
bool Get_transition_kind(CInstance*, int32_t, RValue* out) { return Real(out, g_TransitionKind); }
bool Set_transition_kind(CInstance*, int32_t, const RValue* v) {
  g_TransitionKind = ToRounded(v);
  g_pOutputConsole->Output(
      "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn.cpp SV_TransitionKind() .\n");
  g_TransitionKind = 0;
  return true;
}
bool Get_transition_steps(CInstance*, int32_t, RValue* out) { return Real(out, 0.0); }
bool Set_transition_steps(CInstance*, int32_t, const RValue*) { return true; }
bool Get_score(CInstance*, int32_t, RValue* out) { return Real(out, g_Score); }
bool Set_score(CInstance*, int32_t, const RValue* v) {
  g_Score = ToRounded(v);
  return true;
}
bool Get_lives(CInstance*, int32_t, RValue* out) { return Real(out, g_Lives); }
bool Set_lives(CInstance*, int32_t, const RValue* v) {
  double before = g_Lives;
  g_Lives = ToRounded(v);
  if (before > 0 && g_Lives < 1) PerformEventAll(7, 6);
  return true;
}
bool Get_health(CInstance*, int32_t, RValue* out) { return Real(out, g_Health); }
bool Set_health(CInstance*, int32_t, const RValue* v) {
  double before = g_Health;
  g_Health = ToReal(v);
  if (before > 0 && g_Health <= 0) PerformEventAll(7, 9);
  return true;
}

// Instances of the current room's list.
int32_t RoomInstanceCount() {
  int32_t n = 0;
  for (CInstance* i = RoomList_First(); i; i = i->m_pNext) ++n;
  return n;
}
bool Get_instance_count(CInstance*, int32_t, RValue* out) {
  if (!g_pCurrentRoom) return Real(out, -1.0);
  return Real(out, RoomInstanceCount());
}
bool Get_instance_id(CInstance*, int32_t index, RValue* out) {
  if (g_pCurrentRoom && index >= 0) {
    int32_t n = 0;
    for (CInstance* i = RoomList_First(); i; i = i->m_pNext, ++n)
      if (n == index) return MakeRef(out, REF_INSTANCE, i->i_id);
  }
  return MakeRef(out, REF_INSTANCE, -4);
}

bool Get_room_width(CInstance*, int32_t, RValue* out) { return Real(out, g_pCurrentRoom ? g_pCurrentRoom->m_width : -1); }
bool Set_room_width(CInstance*, int32_t, const RValue* v) {
  if (g_pCurrentRoom) g_pCurrentRoom->m_width = ToRounded(v);
  return true;
}
bool Get_room_height(CInstance*, int32_t, RValue* out) { return Real(out, g_pCurrentRoom ? g_pCurrentRoom->m_height : -1); }
bool Set_room_height(CInstance*, int32_t, const RValue* v) {
  if (g_pCurrentRoom) g_pCurrentRoom->m_height = ToRounded(v);
  return true;
}
bool Get_room_caption(CInstance*, int32_t, RValue* out) {
  return String(out, g_pCurrentRoom && g_pCurrentRoom->m_pCaption ? g_pCurrentRoom->m_pCaption : "");
}
bool Set_room_caption(CInstance*, int32_t, const RValue* v) {
  if (!g_pCurrentRoom) return true;
  if (g_pCurrentRoom->m_pCaption) MemoryManager::Free(g_pCurrentRoom->m_pCaption);
  g_pCurrentRoom->m_pCaption = nullptr;
  if (RValue_Kind(v) == VALUE_STRING && v->pStr && v->pStr->m_pText)
    g_pCurrentRoom->m_pCaption = String_Duplicate(v->pStr->m_pText);
  return true;
}
bool Get_room_speed(CInstance*, int32_t, RValue* out) { return Real(out, g_GameClock.GetFPS()); }
bool Set_room_speed(CInstance*, int32_t, const RValue* v) {
  if (ToRounded(v) <= 0) {
    Error_Report("Trying to set the room speed to a value <= 0.");
    return false;
  }
  g_GameClock.SetFPS(ToReal(v));
  return true;
}
bool Get_room_persistent(CInstance*, int32_t, RValue* out) {
  if (!g_pCurrentRoom) return Real(out, -1.0);
  return Real(out, g_pCurrentRoom->m_persistent ? 1.0 : 0.0);
}
bool Set_room_persistent(CInstance*, int32_t, const RValue* v) {
  if (g_pCurrentRoom) g_pCurrentRoom->m_persistent = ToFlag(v);
  return true;
}
bool Get_view_enabled(CInstance*, int32_t, RValue* out) {
  if (!g_pCurrentRoom) return Real(out, -1.0);
  return Real(out, g_pCurrentRoom->m_viewsEnabled ? 1.0 : 0.0);
}
bool Set_view_enabled(CInstance*, int32_t, const RValue* v) {
  if (g_pCurrentRoom) g_pCurrentRoom->m_viewsEnabled = ToFlag(v);
  return true;
}
bool Get_view_current(CInstance*, int32_t, RValue* out) { return Real(out, g_pCurrentRoom ? g_ViewCurrent : -1); }

// View v of the current room (views 0 to 7; any other index means 0).
RoomView* View(int32_t index) {
  if (!g_pCurrentRoom) return nullptr;
  if (index < 0 || index >= ROOM_VIEW_COUNT) index = 0;
  return g_pCurrentRoom->m_pViews[index];
}
bool Get_view_visible(CInstance*, int32_t index, RValue* out) {
  RoomView* view = View(index);
  return Real(out, view ? (view->m_visible ? 1.0 : 0.0) : -1.0);
}
bool Set_view_visible(CInstance*, int32_t index, const RValue* v) {
  if (RoomView* view = View(index)) view->m_visible = ToFlag(v);
  return true;
}
#define VIEW_FLOAT(name, field)                                       \
  bool Get_##name(CInstance*, int32_t index, RValue* out) {           \
    RoomView* view = View(index);                                     \
    return Real(out, view ? static_cast<double>(view->field) : -1.0); \
  }                                                                   \
  bool Set_##name(CInstance*, int32_t index, const RValue* v) {       \
    if (RoomView* view = View(index)) view->field = ToFloat(v);       \
    return true;                                                      \
  }
#define VIEW_INT(name, field, none)                                   \
  bool Get_##name(CInstance*, int32_t index, RValue* out) {           \
    RoomView* view = View(index);                                     \
    return Real(out, view ? static_cast<double>(view->field) : none); \
  }                                                                   \
  bool Set_##name(CInstance*, int32_t index, const RValue* v) {       \
    if (RoomView* view = View(index)) view->field = ToRounded(v);     \
    return true;                                                      \
  }
VIEW_FLOAT(view_xview, m_x)
VIEW_FLOAT(view_yview, m_y)
VIEW_FLOAT(view_wview, m_width)
VIEW_FLOAT(view_hview, m_height)
VIEW_FLOAT(view_angle, m_angle)
VIEW_INT(view_xport, m_portX, -1.0)
VIEW_INT(view_yport, m_portY, -1.0)
VIEW_INT(view_wport, m_portWidth, -1.0)
VIEW_INT(view_hport, m_portHeight, -1.0)
VIEW_INT(view_hborder, m_borderX, -1.0)
VIEW_INT(view_vborder, m_borderY, -1.0)
VIEW_INT(view_hspeed, m_speedX, -1.0)
VIEW_INT(view_vspeed, m_speedY, -1.0)
VIEW_INT(view_object, m_followObject, -1.0)
VIEW_INT(view_camera, m_cameraId, 0.0)
bool Get_view_surface_id(CInstance*, int32_t index, RValue* out) {
  RoomView* view = View(index);
  if (!view) return Real(out, -1.0);
  return MakeRef(out, REF_SURFACE, view->m_surface);
}
bool Set_view_surface_id(CInstance*, int32_t index, const RValue* v) {
  if (RoomView* view = View(index)) view->m_surface = RefIndexOf(v, REF_SURFACE);
  return true;
}

// ---------------------------------------------------------------------------
// Input: kept here until the input state exposes them.

int32_t s_inputMouseButton = 0;
int32_t s_inputMouseLastButton = 0;
int32_t s_inputKeyboardKey = 0;
int32_t s_inputKeyboardLastKey = 0;
char s_inputLastChar[2] = {0, 0};
RefString* s_pInputKeyboardString = nullptr;

bool Get_mouse_x(CInstance*, int32_t, RValue* out) { return Real(out, Mouse_GetRoomX(0)); }
bool Get_mouse_y(CInstance*, int32_t, RValue* out) { return Real(out, Mouse_GetRoomY(0)); }
#define INPUT_INT(name, store)                                  \
  bool Get_##name(CInstance*, int32_t, RValue* out) { return Real(out, store); } \
  bool Set_##name(CInstance*, int32_t, const RValue* v) {       \
    store = ToRounded(v);                                       \
    return true;                                                \
  }
INPUT_INT(mouse_button, s_inputMouseButton)
INPUT_INT(mouse_lastbutton, s_inputMouseLastButton)
INPUT_INT(keyboard_key, s_inputKeyboardKey)
INPUT_INT(keyboard_lastkey, s_inputKeyboardLastKey)
INPUT_INT(cursor_sprite, g_CursorSprite)
bool Get_keyboard_lastchar(CInstance*, int32_t, RValue* out) { return String(out, s_inputLastChar); }
bool Set_keyboard_lastchar(CInstance*, int32_t, const RValue* v) {
  if (RValue_Kind(v) == VALUE_STRING && v->pStr && v->pStr->m_pText) s_inputLastChar[0] = v->pStr->m_pText[0];
  return true;
}
bool Get_keyboard_string(CInstance*, int32_t, RValue* out) { return StringRecord(out, s_pInputKeyboardString); }
bool Set_keyboard_string(CInstance*, int32_t, const RValue* v) {
  if (RValue_Kind(v) != VALUE_STRING) {
    if (s_pInputKeyboardString) RefString_Release(s_pInputKeyboardString);
    s_pInputKeyboardString = nullptr;
    return true;
  }
  KeepString(&s_pInputKeyboardString, v);
  return true;
}

#define SHOW_FLAG(name, store)                                                      \
  bool Get_##name(CInstance*, int32_t, RValue* out) { return Real(out, store ? 1.0 : 0.0); } \
  bool Set_##name(CInstance*, int32_t, const RValue* v) {                           \
    store = ToFlag(v);                                                              \
    return true;                                                                    \
  }
SHOW_FLAG(show_lives, g_fShowLives)
SHOW_FLAG(show_health, g_fShowHealth)
bool Get_show_score(CInstance*, int32_t, RValue* out) { return Real(out, g_fShowScore ? 1.0 : 0.0); }
bool Set_show_score(CInstance*, int32_t, const RValue* v) {
  g_fShowScore = ToFlag(v);
  g_fShowScoreSet = true;
  return true;
}
#define CAPTION(name, store)                                                      \
  bool Get_##name(CInstance*, int32_t, RValue* out) { return StringRecord(out, store); } \
  bool Set_##name(CInstance*, int32_t, const RValue* v) {                         \
    KeepString(&store, v);                                                        \
    return true;                                                                  \
  }
CAPTION(caption_score, g_pCaptionScore)
CAPTION(caption_lives, g_pCaptionLives)
CAPTION(caption_health, g_pCaptionHealth)

// ---------------------------------------------------------------------------
// Time, events, errors

bool Get_fps(CInstance*, int32_t, RValue* out) { return Real(out, g_FPS); }
bool Get_fps_real(CInstance*, int32_t, RValue* out) {
  int64_t duration = g_GameClock.m_lastFrameDuration.load();
  return Real(out, duration > 0 ? 1000000.0 / static_cast<double>(duration) : 0.0);
}
bool Get_current_time(CInstance*, int32_t, RValue* out) {
  return Real(out, static_cast<double>(Timer_GetMicroseconds() / 1000));
}
// In local time or UTC as the date builtins' zone setting says.
struct tm Now() { return Date_CurrentTm(); }
bool Get_current_year(CInstance*, int32_t, RValue* out) { return Real(out, Now().tm_year + 1900); }
bool Get_current_month(CInstance*, int32_t, RValue* out) { return Real(out, Now().tm_mon + 1); }
bool Get_current_day(CInstance*, int32_t, RValue* out) { return Real(out, Now().tm_mday); }
bool Get_current_weekday(CInstance*, int32_t, RValue* out) { return Real(out, Now().tm_wday); }
bool Get_current_hour(CInstance*, int32_t, RValue* out) { return Real(out, Now().tm_hour); }
bool Get_current_minute(CInstance*, int32_t, RValue* out) { return Real(out, Now().tm_min); }
bool Get_current_second(CInstance*, int32_t, RValue* out) { return Real(out, Now().tm_sec); }

bool Get_event_type(CInstance*, int32_t, RValue* out) { return Real(out, g_CurrentEventType); }
bool Get_event_number(CInstance*, int32_t, RValue* out) { return Real(out, g_CurrentEventNumber); }
bool Get_event_object(CInstance*, int32_t, RValue* out) { return MakeRef(out, REF_OBJECT, g_CurrentEventObject); }
bool Get_event_action(CInstance*, int32_t, RValue* out) { return Real(out, g_CurrentEventAction); }

bool Get_error_occurred(CInstance*, int32_t, RValue* out) { return Real(out, g_fErrorOccurred ? 1.0 : 0.0); }
bool Set_error_occurred(CInstance*, int32_t, const RValue* v) {
  g_fErrorOccurred = ToReal(v) >= 0.5;
  return true;
}
bool Get_error_last(CInstance*, int32_t, RValue* out) {
  if (RValue_Kind(&g_ErrorLast) == VALUE_STRING) return StringRecord(out, g_ErrorLast.pStr);
  RValue_CopyConstruct(out, &g_ErrorLast);
  return true;
}
bool Set_error_last(CInstance*, int32_t, const RValue* v) {
  if (RValue_Kind(v) != VALUE_STRING) return true;
  RValue_Assign(&g_ErrorLast, v);
  return true;
}
// No surfaces yet: the application surface is not there.
bool Get_application_surface(CInstance*, int32_t, RValue* out) { return MakeRef(out, REF_SURFACE, -1); }
bool Get_font_texture_page_size(CInstance*, int32_t, RValue* out) {
  RValue_InitInt64(out, g_FontTexturePageSize);
  return true;
}
bool Set_font_texture_page_size(CInstance*, int32_t, const RValue* v) {
  g_FontTexturePageSize = ToTruncated(v);
  return true;
}
// No audio engine yet: no main bus struct.
bool Get_audio_bus_main(CInstance*, int32_t, RValue* out) { return Undefined(out); }

}  // namespace

void Variable_BuiltIn_AddInstance() {
#define ADD(name, setter) Variable_BuiltIn_Add(#name, Get_##name, setter)
#define ADD_RW(name) Variable_BuiltIn_Add(#name, Get_##name, Set_##name)
  ADD_RW(x);
  ADD_RW(y);
  ADD_RW(xprevious);
  ADD_RW(yprevious);
  ADD_RW(xstart);
  ADD_RW(ystart);
  ADD_RW(hspeed);
  ADD_RW(vspeed);
  ADD_RW(direction);
  ADD_RW(speed);
  ADD_RW(friction);
  ADD_RW(gravity);
  ADD_RW(gravity_direction);
  ADD(in_collision_tree, nullptr);
  ADD(object_index, nullptr);
  ADD(id, nullptr);
  ADD_RW(alarm);
  ADD_RW(solid);
  ADD_RW(visible);
  ADD(managed, nullptr);
  ADD(collision_space, nullptr);
  ADD_RW(persistent);
  ADD_RW(depth);
  ADD(bbox_left, nullptr);
  ADD(bbox_right, nullptr);
  ADD(bbox_top, nullptr);
  ADD(bbox_bottom, nullptr);
  ADD_RW(sprite_index);
  ADD_RW(image_index);
  ADD_RW(image_single);
  Variable_BuiltIn_Add("image_number", Get_image_number, nullptr);
  Variable_BuiltIn_Add("sprite_width", Get_sprite_width, nullptr);
  Variable_BuiltIn_Add("sprite_height", Get_sprite_height, nullptr);
  Variable_BuiltIn_Add("sprite_xoffset", Get_sprite_xoffset, nullptr);
  Variable_BuiltIn_Add("sprite_yoffset", Get_sprite_yoffset, nullptr);
  ADD_RW(image_xscale);
  ADD_RW(image_yscale);
  ADD_RW(image_angle);
  ADD_RW(image_alpha);
  ADD_RW(image_blend);
  ADD_RW(image_speed);
  ADD_RW(mask_index);
  ADD(path_index, nullptr);
  ADD_RW(path_position);
  ADD_RW(path_positionprevious);
  ADD_RW(path_speed);
  ADD_RW(path_scale);
  ADD_RW(path_orientation);
  ADD_RW(path_endaction);
  ADD_RW(timeline_index);
  ADD_RW(timeline_position);
  ADD_RW(timeline_speed);
  ADD_RW(timeline_running);
  ADD_RW(timeline_loop);
  ADD(async_load, nullptr);
  ADD(event_data, nullptr);
  static const char* const kPhysicsWritable[] = {
      "phy_rotation",          "phy_position_x",      "phy_position_y", "phy_angular_velocity",
      "phy_linear_velocity_x", "phy_linear_velocity_y", "phy_speed_x",  "phy_speed_y",
      "phy_angular_damping",   "phy_linear_damping",  "phy_bullet",     "phy_fixed_rotation",
      "phy_active"};
  for (const char* name : kPhysicsWritable) {
    bool needsWorld = strstr(name, "position") || strstr(name, "velocity_") || strstr(name, "speed_");
    Variable_BuiltIn_Add(name, Get_phy_none, needsWorld ? Set_phy_world : Set_phy_body);
  }
  static const char* const kPhysicsReadOnly[] = {"phy_mass",     "phy_inertia",   "phy_com_x",
                                                 "phy_com_y",    "phy_speed",     "phy_dynamic",
                                                 "phy_kinematic", "phy_sleeping", "phy_position_xprevious",
                                                 "phy_position_yprevious", "phy_collision_points"};
  for (const char* name : kPhysicsReadOnly) Variable_BuiltIn_Add(name, Get_phy_none, nullptr);
  Variable_BuiltIn_Add(kCollisionX, Get_phy_contact<kCollisionX>, nullptr);
  Variable_BuiltIn_Add(kCollisionY, Get_phy_contact<kCollisionY>, nullptr);
  Variable_BuiltIn_Add(kNormalX, Get_phy_contact<kNormalX>, nullptr);
  Variable_BuiltIn_Add(kNormalY, Get_phy_contact<kNormalY>, nullptr);
  ADD(display_aa, nullptr);
  ADD(delta_time, nullptr);
  ADD(webgl_enabled, nullptr);
  ADD_RW(layer);
  ADD(on_ui_layer, nullptr);
  ADD(in_sequence, nullptr);
  ADD(sequence_instance, nullptr);
  ADD_RW(drawn_by_sequence);
}

void Variable_BuiltIn_AddGlobals() {
  Variable_BuiltIn_RecordInstanceCount();
  ADD(argument_relative, nullptr);
  ADD_RW(argument);
  Variable_BuiltIn_Add("argument0", Get_argumentN<0>, Set_argumentN<0>);
  Variable_BuiltIn_Add("argument1", Get_argumentN<1>, Set_argumentN<1>);
  Variable_BuiltIn_Add("argument2", Get_argumentN<2>, Set_argumentN<2>);
  Variable_BuiltIn_Add("argument3", Get_argumentN<3>, Set_argumentN<3>);
  Variable_BuiltIn_Add("argument4", Get_argumentN<4>, Set_argumentN<4>);
  Variable_BuiltIn_Add("argument5", Get_argumentN<5>, Set_argumentN<5>);
  Variable_BuiltIn_Add("argument6", Get_argumentN<6>, Set_argumentN<6>);
  Variable_BuiltIn_Add("argument7", Get_argumentN<7>, Set_argumentN<7>);
  Variable_BuiltIn_Add("argument8", Get_argumentN<8>, Set_argumentN<8>);
  Variable_BuiltIn_Add("argument9", Get_argumentN<9>, Set_argumentN<9>);
  Variable_BuiltIn_Add("argument10", Get_argumentN<10>, Set_argumentN<10>);
  Variable_BuiltIn_Add("argument11", Get_argumentN<11>, Set_argumentN<11>);
  Variable_BuiltIn_Add("argument12", Get_argumentN<12>, Set_argumentN<12>);
  Variable_BuiltIn_Add("argument13", Get_argumentN<13>, Set_argumentN<13>);
  Variable_BuiltIn_Add("argument14", Get_argumentN<14>, Set_argumentN<14>);
  Variable_BuiltIn_Add("argument15", Get_argumentN<15>, Set_argumentN<15>);
  ADD(argument_count, nullptr);
  ADD(debug_mode, nullptr);
  ADD(pointer_invalid, nullptr);
  ADD(pointer_null, nullptr);
  ADD(undefined, nullptr);
  ADD(NaN, nullptr);
  ADD(infinity, nullptr);
  ADD_RW(room);
  ADD(room_first, nullptr);
  ADD(room_last, nullptr);
  ADD_RW(transition_kind);
  ADD_RW(transition_steps);
  ADD_RW(score);
  ADD_RW(lives);
  ADD_RW(health);
  ADD(game_id, nullptr);
  ADD(game_display_name, nullptr);
  ADD(game_project_name, nullptr);
  ADD(game_save_id, nullptr);
  ADD(working_directory, nullptr);
  ADD(temp_directory, nullptr);
  ADD(cache_directory, nullptr);
  ADD(program_directory, nullptr);
  ADD(instance_count, nullptr);
  ADD(instance_id, nullptr);
  ADD_RW(room_width);
  ADD_RW(room_height);
  ADD_RW(room_caption);
  ADD_RW(room_speed);
  ADD_RW(room_persistent);
  ADD_RW(view_enabled);
  ADD(view_current, nullptr);
  ADD_RW(view_visible);
  ADD_RW(view_xview);
  ADD_RW(view_yview);
  ADD_RW(view_wview);
  ADD_RW(view_hview);
  ADD_RW(view_xport);
  ADD_RW(view_yport);
  ADD_RW(view_wport);
  ADD_RW(view_hport);
  ADD_RW(view_angle);
  ADD_RW(view_hborder);
  ADD_RW(view_vborder);
  ADD_RW(view_hspeed);
  ADD_RW(view_vspeed);
  ADD_RW(view_object);
  ADD_RW(view_surface_id);
  ADD_RW(view_camera);
  Variable_BuiltIn_Add("mouse_x", Get_mouse_x, nullptr);
  Variable_BuiltIn_Add("mouse_y", Get_mouse_y, nullptr);
  ADD_RW(mouse_button);
  ADD_RW(mouse_lastbutton);
  ADD_RW(keyboard_key);
  ADD_RW(keyboard_lastkey);
  ADD_RW(keyboard_lastchar);
  ADD_RW(keyboard_string);
  ADD_RW(cursor_sprite);
  ADD_RW(show_score);
  ADD_RW(show_lives);
  ADD_RW(show_health);
  ADD_RW(caption_score);
  ADD_RW(caption_lives);
  ADD_RW(caption_health);
  ADD(fps, nullptr);
  ADD(fps_real, nullptr);
  ADD(current_time, nullptr);
  ADD(current_year, nullptr);
  ADD(current_month, nullptr);
  ADD(current_day, nullptr);
  ADD(current_weekday, nullptr);
  ADD(current_hour, nullptr);
  ADD(current_minute, nullptr);
  ADD(current_second, nullptr);
  ADD(event_type, nullptr);
  ADD(event_number, nullptr);
  ADD(event_object, nullptr);
  ADD(event_action, nullptr);
  ADD_RW(error_occurred);
  ADD_RW(error_last);
  ADD(application_surface, nullptr);
  ADD_RW(font_texture_page_size);
  ADD(audio_bus_main, nullptr);
#undef ADD
#undef ADD_RW
}

void Variable_BuiltIn_Init() {
  Variable_BuiltIn_Clear();
  Variable_BuiltIn_AddInstance();
  Variable_BuiltIn_AddGlobals();
  Plimsa_RegisterVariables();
  // The OS, rollback and live-wallpaper families register theirs when
  // they come.
}
