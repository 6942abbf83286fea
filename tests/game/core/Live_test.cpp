// The live-coding entry points without live coding behind them, and the
// deactivation hooks that keep the live-coding object active.
#include <string>
#include <vector>

#include "game/core/Objects.h"
#include "support/GameFolders.h"

namespace {

class LiveTest : public GameFoldersTest {
 protected:
  void SetUp() override {
    GameFoldersTest::SetUp();
    m_sound = NewInstance(obj_fmod);
    m_online = NewInstance(obj_online);
  }
  V m_live, m_sound, m_online;
};

TEST_F(LiveTest, HooksDeactivateLikeTheirBuiltinsButKeepTheLiveObject) {
  m_live = NewInstance(obj_tevlive);
  Script("instance_deactivate_object_hook", {V(obj_tevlive)});
  EXPECT_FALSE(Deactivated(m_live));

  // Deactivated by the builtin itself, the live object comes back with the
  // next hook, whatever that hook deactivates.
  Builtin("instance_deactivate_object", {V(obj_tevlive)});
  ASSERT_TRUE(Deactivated(m_live));
  Script("instance_deactivate_object_hook", {m_sound});
  EXPECT_TRUE(Deactivated(m_sound));
  EXPECT_FALSE(Deactivated(m_live));
  EXPECT_FALSE(Deactivated(m_online));
  Builtin("instance_activate_all", {});

  // notme keeps the calling instance.
  Script("instance_deactivate_all_hook", {V(true)}, qtx::Raw(m_sound)->pObj);
  EXPECT_FALSE(Deactivated(m_sound));
  EXPECT_FALSE(Deactivated(m_live));
  EXPECT_TRUE(Deactivated(m_online));
  Builtin("instance_activate_all", {});

  // Everything lies outside a far rectangle.
  Script("instance_deactivate_region_hook", {V(5000.0), V(5000.0), V(10.0), V(10.0), V(false), V(false)});
  EXPECT_TRUE(Deactivated(m_online));
  EXPECT_TRUE(Deactivated(m_sound));
  EXPECT_FALSE(Deactivated(m_live));
  Builtin("instance_activate_all", {});

  Builtin("instance_deactivate_object", {V(obj_tevlive)});
  standins::SpiedCalls().clear();
  Script("instance_deactivate_layer_hook", {V(4.0)});
  EXPECT_EQ(standins::SpiedCalls(),
            (std::vector<std::pair<std::string, std::vector<double>>>{{"instance_deactivate_layer", {4}}}));
  EXPECT_FALSE(Deactivated(m_live));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(LiveTest, AHookWithoutALiveObjectOnlyDeactivates) {
  Script("instance_deactivate_object_hook", {V(obj_online)});
  EXPECT_TRUE(Deactivated(m_online));
  EXPECT_FALSE(Deactivated(m_sound));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(LiveTest, EntryPointsAnswerFalseOrUndefinedAndPassThroughToTheirBuiltins) {
  for (const char* name : {"live_call", "live_defcall", "live_call_ext", "live_defcall_ext", "live_auto_call_1",
                           "live_auto_call_2", "live_constant_delete", "live_variable_delete", "live_function_delete",
                           "live_execute_string", "live_snippet_call"}) {
    const V r = Script(name, {V(1.0), V("x")});
    EXPECT_EQ(RValue_Kind(qtx::Raw(r)), VALUE_BOOL) << name;
    EXPECT_FALSE(static_cast<bool>(r)) << name;
  }
  for (const char* name :
       {"sprite_set_live", "path_set_live", "animcurve_set_live", "file_set_live", "room_set_live", "live_async_http",
        "shader_set_live", "live_thread_method_script", "live_update_script_impl", "live_constant_add",
        "live_variable_add", "live_function_add", "live_throw_error", "live_snippet_create", "live_snippet_destroy",
        "live_update", "live_init", "live_room_start", "live_preinit_api", "live_preinit_js_dummy"}) {
    EXPECT_TRUE(Script(name).IsUndefined()) << name;
    EXPECT_TRUE(Method(name, {V(2.0)}).IsUndefined()) << name;  // bound to its global too
  }

  standins::SpiedCalls().clear();
  EXPECT_TRUE(Script("room_goto_live", {V(3.0)}).IsUndefined());
  EXPECT_EQ(standins::SpiedCalls(), (std::vector<std::pair<std::string, std::vector<double>>>{{"room_goto", {3}}}));

  XevObjectBase* context = NewStruct();
  GC_AddRoot(context);
  V target;
  RValue_InitObject(qtx::Raw(target), context);
  const V m = Script("live_method", {target, Global("live_call")});
  EXPECT_TRUE(FunctionValue_IsCallable(qtx::Raw(m)));
  EXPECT_EQ(qtx::Raw(Script("live_method_get_self", {m}))->pObj, context);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(LiveTest, TheLibraryTablesAreBuiltAtStart) {
  const V tokens = Global("g_live_token_constructors");
  const V nodes = Global("g_live_node_def_constructors");
  EXPECT_EQ(Builtin("array_length", {tokens}).Num(), 31);
  EXPECT_EQ(Text(tokens[0]), "header");
  EXPECT_EQ(Text(tokens[30]), "pragma");
  EXPECT_EQ(Builtin("array_length", {nodes}).Num(), 115);
  EXPECT_EQ(Text(nodes[0]), "undefined_hx");
  EXPECT_EQ(Text(nodes[114]), "throw_hx");
  for (int i = 0; i < 115; ++i) EXPECT_EQ(RValue_Kind(qtx::Raw(nodes[i])), VALUE_STRING) << i;

  const V pos = Global("mq_live_pos");
  const V scope = Global("mq_live_scope");
  ASSERT_EQ(Builtin("array_length", {pos}).Num(), 6);
  ASSERT_EQ(Builtin("array_length", {scope}).Num(), 11);
  const bool posDefined[] = {false, false, true, true, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(!pos[i].IsUndefined(), posDefined[i]) << i;
  EXPECT_EQ(pos[2].Num() + pos[3].Num() + pos[5].Num(), 0);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(!scope[i].IsUndefined(), i == 2) << i;
  EXPECT_EQ(scope[2].Num(), 0);
}

TEST_F(LiveTest, TheConstructorGivesItsStructTheStaticStruct) {
  SetGlobal("mt_vm_v2_QtxStructBase", V("class"));
  XevObjectBase* made = NewStruct();
  GC_AddRoot(made);
  Script("vm_v2_QtxStructBase", {}, made);
  XevObjectBase* statics = made->m_pPrototype;
  ASSERT_NE(statics, nullptr);
  RValue* cls = statics->FindOwnVariable(Variable_Find("__class__"));
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(Text(qtx::Of(*cls)), "class");
  EXPECT_EQ(made->FindOwnVariable(Variable_Find("__class__")), nullptr);  // none of its own

  // Later calls share the static struct and leave __class__ alone.
  SetGlobal("mt_vm_v2_QtxStructBase", V("other"));
  XevObjectBase* second = NewStruct();
  GC_AddRoot(second);
  Script("vm_v2_QtxStructBase", {}, second);
  EXPECT_EQ(second->m_pPrototype, statics);
  EXPECT_EQ(Text(qtx::Of(*statics->FindOwnVariable(Variable_Find("__class__")))), "class");
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
