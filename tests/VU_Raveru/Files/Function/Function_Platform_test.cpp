#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_Platform.h"
#include "VU_Raveru/Files/Sprite/Asset_Names.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

using testvalues::Real;

std::string& Printed() {
  static std::string text;
  return text;
}

class PlatformTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Printed().clear();
    g_pConsoleTextCallback = [](const char* text) { Printed() += text; };
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    Asset_ClearNames();
    Function_Free();
    RuntimeTest::TearDown();
  }
};

TEST_F(PlatformTest, AssetNamesBecomeReferences) {
  Asset_SetName(ASSET_SPRITE, 4, "spr_hero");
  Asset_SetName(ASSET_ROOM, 2, "rm_title");
  Value v;
  EXPECT_TRUE(Asset_FindRef("spr_hero", &v.v));
  EXPECT_EQ(RValue_Kind(&v.v), VALUE_REF);
  EXPECT_EQ(v->v64, static_cast<int64_t>((uint64_t{0x1000001} << 32) | 4));
  EXPECT_TRUE(Asset_FindRef("rm_title", &v.v));
  EXPECT_EQ(v->v64, static_cast<int64_t>((uint64_t{0x1000003} << 32) | 2));
  EXPECT_FALSE(Asset_FindRef("spr_nobody", &v.v));
  EXPECT_EQ(RValue_Kind(&v.v), VALUE_REAL);
  EXPECT_EQ(v->val, -1.0);
}

TEST_F(PlatformTest, StorePlatformBuiltinsAnswerZeroAndSaySo) {
  Platform_AddBuiltins();
  EXPECT_EQ(g_BuiltinFunctionCount, 54);
  int32_t argc = 0;
  Function_GetInfo(Function_FindBuiltin("uwp_appbar_add_element"), nullptr, nullptr, &argc);
  EXPECT_EQ(argc, 7);
  Function_GetInfo(Function_FindBuiltin("win8_secondarytile_pin"), nullptr, nullptr, &argc);
  EXPECT_EQ(argc, 8);
  for (int i = 0; i < 2; ++i) {
    Value r;
    CallBuiltin(&r.v, "win8_share_text", {Real(1), Real(2), Real(3)});
    EXPECT_EQ(RValue_Kind(&r.v), VALUE_REAL);
    EXPECT_EQ(r->val, 0.0);
  }
  Value r;
  CallBuiltin(&r.v, "uwp_livetile_tile_clear", {});
  EXPECT_EQ(Printed(),
            "Windows8 functionality not supported\nWindows8 functionality not supported\n"
            "Windows UWP functionality not supported\n");
}

}  // namespace
