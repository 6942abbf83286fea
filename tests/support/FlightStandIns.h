// Stand-ins for what flying objects need from subsystems not built yet:
// the gravity rule of the bombs' scripts, and the field item's Create
// event, which gives the items that game code creates their flight
// variables (midair_init), state 1 (lying still) and no blocked
// touchdowns.
#pragma once
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "game/core/Objects.h"
#include "game/qtx/Script.h"
#include "support/GameFolders.h"

namespace flight_standins {

// The gravity of the calling flyer per step: 0.5, 0.22 when light or on a
// one-tile hop in low gravity, times 0.44 in low gravity unless a hop or
// exempt.
inline qtx::V Gravity() {
  static const qtx::SelfVar light("midair_pr_light"), hop("midair_1tile_hop"), exempt("midair_ignore_low_gravity");
  static const qtx::Global low("low_gravity_mode");
  qtx::V g = 0.5;
  if (light || (hop && low)) g = 0.22;
  if (low && !hop && !exempt) g = g * 0.44;
  return g;
}

inline RValue& ItemCreate(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  RValue ignored;
  RValue_InitUndefined(&ignored);
  Script_Run(Script_FindByName("midair_init"), self, self, 0, &ignored, nullptr);
  RValue_Release(&ignored);
  qtx::V item;
  RValue_InitObject(qtx::Raw(item), self);
  GameFoldersTest::SetField(item, "state", qtx::V(1.0));
  GameFoldersTest::SetField(item, "bounce_counter", qtx::V(0.0));
  return result;
}

// Enters both (after the game booted); Leave takes the gravity out again.
inline void Enter() {
  qtx::SetStubStandIn("midair_get_gravity", Gravity);
  static const int32_t code = CompiledCode_Add("test_obj_item_create", ItemCreate);
  Object_AddEvent(Object_Find(obj_item), EVENT_TYPE_CREATE, 0, new CCode(code));
}
inline void Leave() { qtx::SetStubStandIn("midair_get_gravity", nullptr); }

}  // namespace flight_standins
