// Tests of grid movement and the airborne objects: the game started from
// its own data file on an arena of 15 x 13 tiles (stage 14 x 12), with the
// grid layers, passage tables and direction tables of a battle, and
// the tile property maps and the layers that the real passability reads,
// and stand-ins for the scripts of other subsystems that are still stubs:
// the gravity rule (shared with the bomber tests) and instance creation
// into the update queue. Movers handed the test predicate find the tiles
// listed closed, and every call of it is recorded; the real predicates of
// flyers find hard blocks (Block). A flyer gets what the zone parent's
// Create gives a rider, a bomb also the plain kind of its own creation.
#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Objects.h"
#include "game/qtx/Script.h"
#include "support/GameFolders.h"
#include "support/ScriptErrors.h"

class MovementTest : public GameFoldersTest {
 protected:
  static constexpr int kW = 15, kH = 13;

  void SetUp() override;
  void TearDown() override;

 public:
  // Tiles the test predicates refuse, and the tiles they were asked about.
  static std::set<std::pair<int, int>>& Closed();
  static std::vector<std::pair<int, int>>& Asked();
  // Calls of recording stand-ins: name and arguments as numbers.
  static std::vector<std::pair<std::string, std::vector<double>>>& Calls();
  static std::vector<std::vector<double>> CallsOf(const std::string& name);
  static V Record(const char* name);

  // A hard block on tile (gx, gy), closed to the real predicates too.
  static void Block(int gx, int gy);
  // A kW x kH grid layer filled with value.
  static V Layer(double value);
  // Writes layer[gx][gy] (a global two-dimensional array of the arena).
  static void SetTile(const char* layer, int gx, int gy, const V& value);
  static void SetPassage(int p, double dx, double dy, double dz, bool wrap);

  // An instance of object at (x, y), as a value, and self for a script.
  static V NewAt(int32_t object, double x, double y);
  // Instance i of object (instance_find), as a value.
  static V Nth(int32_t object, int i);
  static XevObjectBase* Self(const V& inst) { return qtx::Raw(inst)->pObj; }
  static double X(const V& inst) { return InstanceOf(inst)->x; }
  static double Y(const V& inst) { return InstanceOf(inst)->y; }
  static void Place(const V& inst, double x, double y) {
    InstanceOf(inst)->SetPosition(static_cast<float>(x), static_cast<float>(y));
  }
  static double Num(const V& inst, const char* field) { return Field(inst, field).Num(); }
  static bool Truth(const V& inst, const char* field) { return static_cast<bool>(Field(inst, field)); }
  static bool Alive(const V& inst) { return Builtin("instance_exists", {inst}).Num() != 0; }
  // Script name run by inst.
  static V Run(const char* name, const V& inst, std::initializer_list<V> args = {}) {
    return script_errors::Guarded(name, [&] { return Script(name, args, Self(inst)); });
  }
  // A flyer: an instance with its flight variables (midair_init) and the
  // fields its own Create event would give it; its state is a state script.
  static V Flyer(int32_t object, double x, double y);
  // Runs midair_behave until it answers true; the number of steps, or -1.
  static int FlyUntilDown(const V& inst, int limit = 200);
  // The script index of a script (what a script reference holds).
  static V Ref(const char* name);
};
