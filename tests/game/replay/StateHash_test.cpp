// The state hash: what it sees of the simulation and what it leaves out,
// on the game booted from its own data file.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "game/core/Objects.h"
#include "support/GameFolders.h"
#include "support/MatchStart.h"
#include "support/StateHash.h"

namespace {

// FNV-1a 64, as published: the hash of a run is the same in every build.
TEST(StateHashTest, TheMixIsFnv1a) {
  const std::pair<const char*, uint64_t> cases[] = {
      {"", 0xcbf29ce484222325ull}, {"a", 0xaf63dc4c8601ec8cull}, {"foobar", 0x85944171f73967e8ull}};
  for (const auto& [text, expected] : cases) {
    statehash::Hasher h;
    h.Bytes(text, strlen(text));
    EXPECT_EQ(h.Value(), expected) << text;
  }
}

class StateHashGameTest : public GameFoldersTest {
 protected:
  // A match under way, so that new bombs find their match state.
  void SetUp() override {
    GameFoldersTest::SetUp();
    matchstart::BombGlobals();
  }

 public:
  static V NewAt(int32_t object, float x, float y) {
    V v;
    RValue_InitObject(qtx::Raw(v), Instance_CreateDepth(object, x, y, 0, nullptr, nullptr));
    return v;
  }
  static V NewStructOf(const std::vector<std::pair<const char*, V>>& members) {
    V s;
    RValue_SetNewPlainObject(qtx::Raw(s), 0);
    for (const auto& [name, value] : members) Builtin("variable_struct_set", {s, V(name), value});
    return s;
  }
};

TEST_F(StateHashGameTest, ChangesOfTheListedStateShowAndOthersDoNot) {
  SetGlobal("tile_map_kind0", Zeros(4));
  const V bomber = NewAt(obj_bomber, 16, 32);
  SetField(bomber, "hp", V(1.0));
  auto probe = [](const V& v) { return [v] { SetGlobal("battle_probe", v); }; };
  struct Case {
    const char* what;
    std::function<void()> before, change;
    bool shows;
  } const cases[] = {
      {"an element of a stage grid", {}, [] { SetGlobal("tile_map_kind0", Array({0, 0, 3, 0})); }, true},
      {"a listed global by prefix", probe(V(0.0)), probe(V(1.0)), true},
      {"minus zero for zero", probe(V(0.0)), probe(V(-0.0)), true},
      {"an int32 for the same real", probe(V(2.0)), probe(V(2)), true},
      {"the same real again", probe(V(2.0)), probe(V(2.0)), false},
      {"a bomber's variable", {}, [bomber] { SetField(bomber, "hp", V(2.0)); }, true},
      {"a bomber's position", {}, [bomber] { InstanceOf(bomber)->SetPosition(17, 32); }, true},
      {"a bomber deactivated", {}, [bomber] { InstanceOf(bomber)->Deactivate(); }, true},
      {"a new bomb", {}, [] { NewAt(obj_bomb, 64, 64); }, true},
      {"a draw of the engine's generator", {}, [] { Builtin("irandom", {V(10)}); }, true},
      {"an unlisted global", {}, [] { SetGlobal("menu_cursor_probe", V(5.0)); }, false},
      {"an instance of an unlisted object", {}, [] { NewAt(obj_hud, 0, 0); }, false},
  };
  for (const Case& c : cases) {
    if (c.before) c.before();
    const uint64_t before = statehash::Hash();
    EXPECT_EQ(statehash::Hash(), before) << c.what;
    c.change();
    EXPECT_EQ(statehash::Hash() != before, c.shows) << c.what;
  }
}

TEST_F(StateHashGameTest, MembersCountByNameNotByTheOrderTheyCame) {
  SetGlobal("battle_probe", NewStructOf({{"a", V(1.0)}, {"b", V("two")}}));
  const uint64_t first = statehash::Hash();
  SetGlobal("battle_probe", NewStructOf({{"b", V("two")}, {"a", V(1.0)}}));
  EXPECT_EQ(statehash::Hash(), first);
  SetGlobal("battle_probe", NewStructOf({{"b", V("two")}, {"a", V(1.0)}, {"c", V()}}));
  EXPECT_NE(statehash::Hash(), first);
}

TEST_F(StateHashGameTest, AnArrayHoldingItselfIsWalkedOnce) {
  V a = Zeros(2);
  RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(a), 0), qtx::Raw(a));
  SetGlobal("battle_probe", a);
  const uint64_t first = statehash::Hash();
  EXPECT_EQ(statehash::Hash(), first);
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(a), 1), 1.0);
  SetGlobal("battle_probe", a);
  EXPECT_NE(statehash::Hash(), first);
}

TEST_F(StateHashGameTest, ThePartsNameTheGlobalsAndInstancesTheyCover) {
  const V bomber = NewAt(obj_bomber, 0, 0);
  std::vector<std::string> labels;
  for (const auto& [label, hash] : statehash::Parts()) labels.push_back(label);
  auto has = [&labels](const std::string& l) { return std::find(labels.begin(), labels.end(), l) != labels.end(); };
  EXPECT_EQ(labels[0], "random");
  EXPECT_EQ(labels[1], "room");
  EXPECT_TRUE(has("global.tile_map_kind0"));
  EXPECT_TRUE(has("global.battle_time"));
  EXPECT_TRUE(has("instance.100001"));  // the root object
  EXPECT_TRUE(has("instance." + std::to_string(InstanceOf(bomber)->i_id)));
  EXPECT_FALSE(has("global.in_held"));
}

}  // namespace
