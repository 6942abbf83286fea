// The joystick library as the game loads it: by dlopen, its twenty exports
// found by name, reading SDL virtual joysticks.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/VirtualJoystick.h"

namespace {
bool g_FailSdlInit = false;
}  // namespace

// The library's SDL_InitSubSystem, interposed by this program (its
// symbols are exported) so that a test can make it fail.
extern "C" int SDL_InitSubSystem(Uint32 flags) {
  if (g_FailSdlInit) return SDL_SetError("SDL start refused by the test");
  using Fn = int (*)(Uint32);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
  return real(flags);
}

namespace {

typedef double (*F0)();
typedef double (*F1)(double);
typedef double (*F2)(double, double);
typedef const char* (*T0)();
typedef const char* (*T1)(double);

struct Gripwire {
  void* handle = nullptr;
  F0 init, close, find, update, count;
  T0 hi;
  T1 name;
  F1 axes, buttons, hats, balls;
  F2 axis, button, pressed, released, hat, hatX, hatY, ballX, ballY;

  template <typename T>
  void Bind(T* slot, const char* symbol) {
    *slot = reinterpret_cast<T>(dlsym(handle, symbol));
    ASSERT_NE(*slot, nullptr) << symbol;
  }
  void Load() {
    handle = dlopen(DRU_GRIPWIRE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    Bind(&init, "joy_init");
    Bind(&close, "joy_close");
    Bind(&find, "joy_find");
    Bind(&update, "joy_update");
    Bind(&hi, "joy_hi");
    Bind(&count, "joy_count");
    Bind(&name, "joy_name");
    Bind(&axes, "joy_axes");
    Bind(&axis, "joy_axis");
    Bind(&buttons, "joy_buttons");
    Bind(&button, "joy_button");
    Bind(&pressed, "joy_pressed");
    Bind(&released, "joy_released");
    Bind(&hats, "joy_hats");
    Bind(&hat, "joy_hat");
    Bind(&hatX, "joy_hat_x");
    Bind(&hatY, "joy_hat_y");
    Bind(&balls, "joy_balls");
    Bind(&ballX, "joy_ball_x");
    Bind(&ballY, "joy_ball_y");
  }
};

class GripwireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    g.Load();
  }
  void TearDown() override {
    if (g.handle) {
      if (g.close) g.close();
      dlclose(g.handle);
    }
  }
  // Attaches a stick before the library scans; SDL stays started by the
  // library afterwards.
  int AttachStick(const char* name, int axes, int buttons, int hats) {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
      EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    }
    VirtualJoystickDesc d;
    d.name = name;
    d.axes = axes;
    d.buttons = buttons;
    d.hats = hats;
    int index = SdlJoysticks::Attach(d);
    EXPECT_GE(index, 0) << SDL_GetError();
    return index;
  }
  Gripwire g;
};

TEST_F(GripwireTest, BeforeInitEveryQueryGivesItsDefault) {
  EXPECT_STREQ(g.hi(), "Welcome to gripwire for Corvane!");
  EXPECT_EQ(g.count(), 0);
  EXPECT_STREQ(g.name(0), "(No such device)");
  EXPECT_EQ(g.hat(0, 0), -1);
  EXPECT_EQ(g.axis(0, 0), 0);
  EXPECT_EQ(g.find(), -1);
  EXPECT_EQ(g.close(), 0);
  EXPECT_EQ(g.update(), 0);
}

TEST_F(GripwireTest, IndicesRoundUpFromPointNineAndEdgesLastOneUpdate) {
  const int first = AttachStick("Stick A", 2, 3, 1);
  AttachStick("Stick B", 3, 5, 2);
  ASSERT_EQ(g.init(), 1);
  EXPECT_EQ(g.init(), 0);  // already started: nothing happens
  const double a = first, b = first + 1;
  ASSERT_EQ(g.count(), b + 1);
  EXPECT_STREQ(g.name(a), "Stick A");
  EXPECT_STREQ(g.name(a + 0.95), "Stick B");
  EXPECT_STREQ(g.name(a + 0.85), "Stick A");
  EXPECT_STREQ(g.name(-0.05), "(No such device)");
  EXPECT_STREQ(g.name(g.count()), "(No such device)");
  EXPECT_STREQ(g.name(std::nan("")), "(No such device)");
  EXPECT_STREQ(g.name(4294967296.0), "(No such device)");
  EXPECT_EQ(g.axes(b), 3);
  EXPECT_EQ(g.buttons(b), 5);
  EXPECT_EQ(g.hats(b), 2);
  EXPECT_EQ(g.balls(b), 0);

  SDL_Joystick* stick = SdlJoysticks::Open(first + 1);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualAxis(stick, 0, -32768);
  SDL_JoystickSetVirtualAxis(stick, 2, 32767);
  SDL_JoystickSetVirtualButton(stick, 4, 1);
  EXPECT_EQ(g.axis(b, 0), 0);  // nothing read before the first update
  g.update();
  EXPECT_EQ(g.axis(b, 0), -1.0);
  EXPECT_EQ(g.axis(b, 1.95), 0.999969482421875);
  EXPECT_EQ(g.axis(b, 3), 0);
  EXPECT_EQ(g.button(b, 4), 1);
  EXPECT_EQ(g.pressed(b, 4), 1);
  EXPECT_EQ(g.button(b, -1), 0);
  EXPECT_EQ(g.button(b, 5), 0);
  EXPECT_EQ(g.button(a, 4), 0);  // another device
  g.update();
  EXPECT_EQ(g.button(b, 4), 1);
  EXPECT_EQ(g.pressed(b, 4), 0);
  SDL_JoystickSetVirtualButton(stick, 4, 0);
  g.update();
  EXPECT_EQ(g.released(b, 4), 1);
  g.update();
  EXPECT_EQ(g.released(b, 4), 0);
}

TEST_F(GripwireTest, HatMasksGiveDirectionsAndAxes) {
  const int index = AttachStick("Hat Stick", 0, 0, 1);
  ASSERT_EQ(g.init(), 1);
  SDL_Joystick* stick = SdlJoysticks::Open(index);
  struct Case {
    uint8_t mask;
    double degrees, x, y;
  };
  const Case cases[] = {
      {0, -1, 0, 0},    {1, 0, 0, -1},     {3, 45, 1, -1},  {2, 90, 1, 0},    {6, 135, 1, 1},
      {4, 180, 0, 1},   {12, 225, -1, 1},  {8, 270, -1, 0}, {9, 315, -1, -1}, {10, -1, -1, 0},
      {5, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualHat(stick, 0, c.mask);
    g.update();
    EXPECT_EQ(g.hat(index, 0), c.degrees) << int(c.mask);
    EXPECT_EQ(g.hatX(index, 0), c.x) << int(c.mask);
    EXPECT_EQ(g.hatY(index, 0), c.y) << int(c.mask);
  }
  EXPECT_EQ(g.hat(index, 1), -1);
  EXPECT_EQ(g.hatX(index, 1), 0);
  EXPECT_EQ(g.ballX(index, 0), 0);
  EXPECT_EQ(g.ballY(index, 0), 0);
}

TEST_F(GripwireTest, FindRescansAfterAnUnplugAndCloseEmptiesTheTable) {
  const int first = AttachStick("Stick A", 1, 1, 0);
  AttachStick("Stick B", 1, 1, 0);
  AttachStick("Stick C", 1, 1, 0);
  ASSERT_EQ(g.init(), 1);
  const double before = g.count();
  SDL_Joystick* stick = SdlJoysticks::Open(first + 2);
  SDL_JoystickSetVirtualButton(stick, 0, 1);
  g.update();
  ASSERT_EQ(g.button(first + 2, 0), 1);
  // Stick B unplugged: C moves down one index and starts from zero.
  ASSERT_EQ(SDL_JoystickDetachVirtual(first + 1), 0);
  EXPECT_EQ(g.find(), before - 1);
  EXPECT_EQ(g.count(), before - 1);
  EXPECT_STREQ(g.name(first + 1), "Stick C");
  EXPECT_EQ(g.button(first + 1, 0), 0);
  g.update();
  EXPECT_EQ(g.button(first + 1, 0), 1);
  EXPECT_EQ(g.close(), 1);
  EXPECT_EQ(g.count(), 0);
  EXPECT_EQ(g.close(), 0);
  EXPECT_EQ(g.find(), -1);
}

TEST_F(GripwireTest, ClosingLeavesTheHostsSdlRunning) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  ASSERT_EQ(g.init(), 1);
  ASSERT_EQ(g.close(), 1);
  EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(GripwireTest, AFailedSdlStartIsReportedAndLeavesTheLibraryStopped) {
  g_FailSdlInit = true;
  EXPECT_EQ(g.init(), -1);
  EXPECT_EQ(g.count(), 0);
  EXPECT_EQ(g.close(), 0);  // not started
  g_FailSdlInit = false;
  ASSERT_EQ(g.init(), 1);
  // A restart that fails stops the library; it can be started again.
  g_FailSdlInit = true;
  EXPECT_EQ(g.find(), -1);
  EXPECT_EQ(g.close(), 0);
  g_FailSdlInit = false;
  EXPECT_EQ(g.init(), 1);
}

}  // namespace
