// OS queries and the builtins that expose them.
#include <cstdlib>
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Function/Function_OS.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "platform/linux/OS_Info.h"
#include "tests/VU_Raveru/Files/Function/DsFixture.h"

namespace {

class OsTest : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    OS_AddBuiltins();
  }
  static int32_t MapOf(Value& r) {
    EXPECT_EQ(static_cast<uint32_t>(static_cast<uint64_t>(r->v64) >> 32), REFTYPE_DS_MAP);
    return IndexOf(r.v);
  }
  static const RValue* Lookup(CDS_Map* map, const char* key) {
    Str k(key);
    DsMapEntry* e = map->Find(&k.v);
    return e ? &e->m_value : nullptr;
  }
};

TEST_F(OsTest, LanguageAndRegionFromLocale) {
  struct Case {
    const char* lang;
    const char* language;
    const char* region;
  } cases[] = {
      {"de_AT.UTF-8", "de", "AT"},
      {"pt_BR", "pt", "BR"},
      {"sr_RS@latin", "sr", "RS"},
      {"C", "en", "US"},
      {"abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmno", "ABCDEFGHIJKLMNO"},
  };
  for (const Case& c : cases) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", c.lang, 1);
    Value a, b;
    Call(a, "os_get_language", {});
    Call(b, "os_get_language", {});
    EXPECT_EQ(Text(&a.v), c.language) << c.lang;
    EXPECT_EQ(Text(&b.v), Text(&a.v));
    Value r;
    Call(r, "os_get_region", {});
    EXPECT_EQ(Text(&r.v), c.region) << c.lang;
  }
  setenv("LC_ALL", "fr_CA.UTF-8", 1);
  EXPECT_STREQ(OS_GetLanguage(), "fr");
  EXPECT_STREQ(OS_GetRegion(), "CA");
}

TEST_F(OsTest, SimpleQueriesAreSane) {
  EXPECT_EQ(CallReal("display_get_dpi_x", {}), 96.0);
  EXPECT_EQ(CallReal("display_get_dpi_y", {}), 96.0);
  const double version = OS_GetVersion();
  EXPECT_GE(version, 2.0 * 65536);  // any kernel from 2.x on
  EXPECT_EQ(version, static_cast<double>(static_cast<int64_t>(version)));
  EXPECT_EQ(OS_GetDeviceType(), -1);
  EXPECT_EQ(OS_GetOrientation(), 0);
  EXPECT_EQ(OS_GetBrowserWidth(), 0.0);  // no window yet
  (void)IsNetworkConnected();
  OS_Startup();
  OS_FunctionsInit();
  OS_PollPause();
  OS_LockOrientation(true, false, true, false);
  OS_PowerSaveEnable(false);
  OS_Shutdown();
}

TEST_F(OsTest, TheSleepMarginReachesTheFrameLimiter) {
  const int32_t saved = g_SleepMargin;
  Value r;
  Call(r, "display_set_sleep_margin", {testvalues::Real(4.9)});
  EXPECT_EQ(g_SleepMargin, 4);  // truncated, no range check
  EXPECT_EQ(CallReal("display_get_sleep_margin", {}), 4.0);
  Call(r, "display_set_sleep_margin", {testvalues::Real(-3)});
  EXPECT_EQ(CallReal("display_get_sleep_margin", {}), -3.0);
  g_SleepMargin = saved;
}

TEST_F(OsTest, UdidIsMachineGuidOrNotSupported) {
  char* id = nullptr;
  OS_GetUDID(&id);
  ASSERT_NE(id, nullptr);
  const std::string text = id;
  MemFree(id);
  if (text != "NOT SUPPORTED") {
    ASSERT_EQ(text.size(), 36u) << text;
    EXPECT_EQ(text[8], '-');
    EXPECT_EQ(text[23], '-');
  }
}

TEST_F(OsTest, InfoMapIsNewEachCallAndHoldsTheKeys) {
  Value first, second;
  Call(first, "os_get_info", {});
  Call(second, "os_get_info", {});
  const int32_t a = MapOf(first), b = MapOf(second);
  EXPECT_NE(a, b);
  CDS_Map* map = DsMap_GetByIndex(a);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Size(), 13);
  const char* keys[] = {"video_adapter_description",
                        "video_adapter_vendorid",
                        "video_adapter_deviceid",
                        "video_adapter_subsysid",
                        "video_adapter_revision",
                        "video_adapter_dedicatedvideomemory",
                        "video_adapter_dedicatedsystemmemory",
                        "video_adapter_sharedsystemmemory",
                        "video_d3d11_device",
                        "video_d3d11_context",
                        "video_d3d11_swapchain",
                        "udid",
                        "is64bit"};
  for (const char* key : keys) EXPECT_NE(Lookup(map, key), nullptr) << key;
  EXPECT_EQ(Lookup(map, "video_adapter_description")->kind & KIND_MASK, VALUE_STRING);
  EXPECT_EQ(Lookup(map, "video_adapter_vendorid")->kind & KIND_MASK, VALUE_REAL);
  EXPECT_EQ(Lookup(map, "video_d3d11_device")->kind & KIND_MASK, VALUE_PTR);
  EXPECT_EQ(Lookup(map, "is64bit")->val, 1.0);
  char* id = nullptr;
  OS_GetUDID(&id);
  EXPECT_EQ(Text(Lookup(map, "udid")), id);
  MemFree(id);
  DestroyDsMap(a, true);
  DestroyDsMap(b, true);
  EXPECT_EQ(DsMap_GetByIndex(a), nullptr);
}

}  // namespace
