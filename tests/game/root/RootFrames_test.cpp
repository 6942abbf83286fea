// The root object's begin step: the staged loading into the first screen,
// input polling into the key tables and the bombers' key records, the
// function keys, screenshots and frame skipping; with the joystick
// library from the game folder, its joysticks polled every frame.
#include <unistd.h>

#include <string>
#include <vector>

#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "support/VirtualJoystick.h"
#include "game/core/Rooms.h"
#include "tests/game/root/RootFixture.h"

namespace {

// What the stand-ins saw.
struct Seen {
  std::vector<double> prefetched;
  std::vector<std::string> saved;
  std::vector<double> sounds;
};
Seen& Saw() {
  static Seen seen;
  return seen;
}

void F_TextureGroup(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  // Two pages in "Menu", none elsewhere (no array: no pages either).
  const bool menu = std::string(BuiltinArg_GetString(args, 0)) == "Menu";
  if (menu) {
    RValue_AssignReal(RValue_ArrayElementForWrite(result, 0), 10);
    RValue_AssignReal(RValue_ArrayElementForWrite(result, 1), 11);
  }
}
void F_Prefetch(RValue*, CInstance*, CInstance*, int, RValue* args) {
  Saw().prefetched.push_back(BuiltinArg_GetReal(args, 0));
}
void F_SurfaceSave(RValue*, CInstance*, CInstance*, int, RValue* args) {
  Saw().saved.emplace_back(BuiltinArg_GetString(args, 1));
}
// Fonts from glyph sprites; the red big font's sprite is missing.
void F_FontAddSpriteExt(RValue* result, CInstance*, CInstance*, int, RValue* args) {
  if ((args[0].v64 & 0xffffffff) == 3103) {
    Error_Report("Trying to create font from non-existing sprite.");
    return;
  }
  RValue_AssignReal(result, 7);
}

// No surfaces: the picture is saved from the application surface.
void F_SurfaceSize(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 320); }
void F_NoSurface(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 0); }
void Install() {
  standins::Install();
  standins::Enter("texturegroup_get_textures", F_TextureGroup, 1, false);
  standins::Enter("texture_prefetch", F_Prefetch, 1, false);
  standins::Enter("surface_save", F_SurfaceSave, 2, false);
  standins::Enter("font_add_sprite_ext", F_FontAddSpriteExt, 4, false);
  standins::Enter("surface_get_width", F_SurfaceSize, 1, false);
  standins::Enter("surface_get_height", F_SurfaceSize, 1, false);
  standins::Enter("surface_exists", F_NoSurface, 1, false);
}

class RootFramesTest : public RootTest {
 protected:
  void BeforeStart() override {
    RootTest::BeforeStart();
    BeforeLinkUp() = Install;
    Saw() = Seen();
  }
  void SetUp() override {
    RootTest::SetUp();
    qtx::SetStubStandIn("tsfx_play_ex", [] {
      Saw().sounds.push_back(qtx::arg(0).Num());
      return V();
    });
    SetGlobal("tsnd_accept", V(1.0));
    SetGlobal("tsnd_back", V(2.0));
    SetGlobal("tsnd_disabled", V(3.0));
    usleep(2000);  // current_time past 0: stamps are true
  }

 public:
  // The loading done: the begin step polls from here on.
  static void Loaded() { SetField(Root(), "loading_done", V(2.0)); }
  static double Held(int p, int k) { return At(Global("in_held")[p], k); }
  static double AnyHeld(int k) { return At(Global("ig_held"), k); }
  static void Hold(int key, bool down = true) { g_IO.m_keyHeld[key] = down ? 1 : 0; }
  // A bomber driven by slot p, its keys released and consumed.
  static V Bomber(int p) {
    V b = NewInstance(obj_bomber);
    SetField(b, "input", V(static_cast<double>(p)));
    SetField(b, "freeze", V(0.0));
    SetField(b, "keyb", Array({-100, -100, -100, -100, -100, -100, -100, -100, -100, -100, -100}));
    SetField(b, "keyb_consumed", V(true));
    SetField(b, "disease", Zeros(11));
    SetField(b, "dir", V(1.0));
    return b;
  }
};

// --- fonts ---------------------------------------------------------------------------

TEST_F(RootFramesTest, AMissingGlyphSpriteLeavesItsFontOutAndTheStartGoesOn) {
  EXPECT_EQ(Global("font_big").Num(), 7);
  EXPECT_EQ(Global("font_big_red").Num(), -1);
  EXPECT_EQ(Global("font_5x8_numbers").Num(), 7);
  EXPECT_EQ(Text(Global("font_big_stringmap")), Text(Global("font_normal_stringmap")));
  EXPECT_EQ(RootVar("loading_timer").Num(), 16);
}

// --- staged loading ----------------------------------------------------------------

TEST_F(RootFramesTest, TheLoadingStagesRunEveryFourStepsAndPrefetchOnePageARun) {
  SetGlobal("diagnosis_mode", V(true));
  for (int step = 1; step < 16; ++step) BeginStep();
  EXPECT_EQ(RootVar("loading_progress").Num(), 0);
  BeginStep();  // the 16th: stage 0, the window set-up
  EXPECT_EQ(RootVar("loading_progress").Num(), 1);
  EXPECT_FALSE(static_cast<bool>(RootVar("fullscreenable")));
  // Two queued pages: stage 4 runs three times, the loading ends at step
  // 16 + 4 * (6 + 2).
  int steps = 16;
  while (RootVar("loading_done").Num() < 1 && steps < 100) {
    BeginStep();
    ++steps;
  }
  EXPECT_EQ(steps, 48);
  EXPECT_EQ(Saw().prefetched, (std::vector<double>{10, 11}));
  EXPECT_EQ(RootVar("char_init").Num(), 0);
  EXPECT_EQ(RootVar("loading_progress").Num(), 6);
  // Out of the loading screens to the first front-end room, once.
  int nextRoom = 0;
  for (const auto& [name, args] : standins::SpiedCalls())
    if (name == "room_goto" && args == std::vector<double>{rm_pretitle}) ++nextRoom;
  EXPECT_EQ(nextRoom, 1);
  EXPECT_EQ(Instance_Number(obj_fmod), 1);
  // Diagnosis boxes for the stages that run; no library, no box for it.
  const std::string& text = ConsoleText();
  EXPECT_EQ(text.find("Loading gripwire..."), std::string::npos);
  const size_t fmod = text.find("Loading fmod..."), words = text.find("Loading scunthorpe..."),
               done = text.find("Done.");
  ASSERT_NE(fmod, std::string::npos);
  ASSERT_NE(words, std::string::npos);
  ASSERT_NE(done, std::string::npos);
  EXPECT_LT(fmod, words);
  EXPECT_LT(words, done);
  // The draw end after the last stage shows the picture once more.
  Event(EVENT_TYPE_DRAW, 73);
  EXPECT_EQ(RootVar("loading_done").Num(), 2);
}

// --- input polling ----------------------------------------------------------------

TEST_F(RootFramesTest, AHeldKeyCountsItsRepeatClockAndReachesTheAnyPlayerTables) {
  Loaded();
  Hold(40);
  std::vector<double> clock;
  for (int frame = 1; frame <= 28; ++frame) {
    BeginStep();
    clock.push_back(At(Global("in_combo")[0], 0));
  }
  EXPECT_EQ(Held(0, 0), 1);
  EXPECT_EQ(AnyHeld(0), 1);
  EXPECT_EQ(At(Global("in_prev")[0], 0), 1);
  const std::vector<double> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                        14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 21, 22, 23, 21};
  EXPECT_EQ(clock, expected);
  Hold(40, false);
  BeginStep();
  EXPECT_EQ(Held(0, 0), 0);
  EXPECT_EQ(At(Global("in_prev")[0], 0), 1);
  EXPECT_EQ(At(Global("in_combo")[0], 0), 21 + 1);  // rolled over from the last held frame
  BeginStep();
  EXPECT_EQ(At(Global("in_combo")[0], 0), 0);
}

TEST_F(RootFramesTest, BombersTakeTheirSlotsKeysWithOppositesCancelledAndReversal) {
  Loaded();
  V plain = Bomber(0), reversed = Bomber(0), frozen = Bomber(0), cpu = Bomber(0);
  SetField(reversed, "disease", Array({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  SetField(frozen, "freeze", V(1.0));
  SetField(cpu, "input", V(-1.0));
  Hold(40);  // down
  Hold(38);  // up
  Hold(39);  // right
  Hold(65);  // A
  BeginStep();
  const double now = At(Field(plain, "keyb"), 5);
  EXPECT_GT(now, 0);
  EXPECT_EQ(At(Field(plain, "keyb"), 0), -100);  // down and up cancel
  EXPECT_EQ(At(Field(plain, "keyb"), 2), -100);
  EXPECT_EQ(At(Field(plain, "keyb"), 1), now);
  EXPECT_EQ(At(Field(reversed, "keyb"), 3), now);  // right reads as left
  EXPECT_EQ(At(Field(reversed, "keyb"), 1), -100);
  EXPECT_EQ(At(Field(frozen, "keyb"), 5), -100);
  EXPECT_EQ(At(Field(cpu, "keyb"), 5), -100);
  for (const V& b : {plain, reversed, frozen, cpu}) EXPECT_FALSE(static_cast<bool>(Field(b, "keyb_consumed")));
  // Released before the bomber read it: the stamp stays until consumed.
  Hold(65, false);
  BeginStep();
  EXPECT_EQ(At(Field(plain, "keyb"), 5), now);
  SetField(plain, "keyb_consumed", V(true));
  BeginStep();
  EXPECT_EQ(At(Field(plain, "keyb"), 5), -100);
}

TEST_F(RootFramesTest, AWalkingDiseaseKeepsTheBomberGoingItsWay) {
  Loaded();
  V b = Bomber(0);
  SetField(b, "disease", Array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  BeginStep();
  EXPECT_GT(At(Field(b, "keyb"), 1), 0);  // dir 1
  EXPECT_EQ(At(Field(b, "keyb"), 0), -100);
}

TEST_F(RootFramesTest, GamepadSlotsReadButtonsAndAxisDirectionsAndFlagMissingPads) {
  Loaded();
  standins::Pads()[0] = standins::Pad{true, {0.5, -0.9, -0.3}, {}, std::vector<bool>(8, false)};
  standins::Pads()[0].held[3] = true;
  V type = Global("in_type"), device = Global("in_type2"), buttons = Global("in_button");
  auto set = [](V& table, int i, double v) { RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(table), i), v); };
  set(type, 1, 2);
  set(device, 1, 0);
  set(type, 2, 2);
  set(device, 2, 7);  // no pad there
  SetGlobal("in_type", type);
  SetGlobal("in_type2", device);
  // Button 0: axis 0 positive (-1); 1: axis 1 negative (-5); 2: axis 2 as
  // a trigger (-9), 2 x 0.3 - 1 = -0.4 < -0.3; 3: button 3; 4: button 4.
  const double codes[5] = {-1, -5, -9, 3, 4};
  for (int k = 0; k < 5; ++k) {
    RValue* row = RValue_ArrayElementForWrite(RValue_ArrayElementForWrite(qtx::Raw(buttons), 1), k);
    RValue_Release(row);
    RValue_AssignReal(RValue_ArrayElementForWrite(row, 0), codes[k]);
  }
  SetGlobal("in_button", buttons);
  BeginStep();
  const double held[5] = {1, 1, 1, 1, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Held(1, k), held[k]) << k;
  EXPECT_EQ(AnyHeld(3), 1);
  EXPECT_FALSE(static_cast<bool>(Global("in_error")[1]));
  EXPECT_TRUE(static_cast<bool>(Global("in_error")[2]));
  EXPECT_TRUE(static_cast<bool>(Global("ig_pad_error")));
}

TEST_F(RootFramesTest, WithoutPlayersTheKeyboardDrivesTheAnyPlayerKeysAndLockedKeysWaitForRelease) {
  Loaded();
  // A locked key does not count for a keyboard slot until released.
  Builtin("ds_map_set", {Global("in_keyboard_ban_map"), V(40), V(1)});
  Builtin("ds_list_add", {Global("in_keyboard_ban_list"), V(40)});
  Hold(40);
  BeginStep();
  EXPECT_EQ(Held(0, 0), 0);
  Hold(40, false);
  BeginStep();
  EXPECT_EQ(Builtin("ds_list_size", {Global("in_keyboard_ban_list")}).Num(), 0);
  Hold(40);
  BeginStep();
  EXPECT_EQ(Held(0, 0), 1);
  Hold(40, false);
  // No device anywhere: Escape is the back key of every menu.
  V type = Global("in_type");
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(type), 0), 0);
  SetGlobal("in_type", type);
  Hold(27);
  BeginStep();
  EXPECT_TRUE(static_cast<bool>(Global("ig_no_players")));
  EXPECT_EQ(AnyHeld(6), 1);
  // The controls overlay reads the devices itself: no slot is polled.
  SetGlobal("controls_quick_setup", V(1.0));
  BeginStep();
  EXPECT_FALSE(static_cast<bool>(Global("ig_no_players")));
  EXPECT_EQ(AnyHeld(6), 0);
}

// --- keys, screenshots, frame skipping ------------------------------------------------

TEST_F(RootFramesTest, ScreenshotsTakeTheFirstFreeNumberInTheSaveFolder) {
  Loaded();
  for (int n = 1; n <= 9; ++n) Write(Save() + "screenshot00" + std::to_string(n) + ".png", "x");
  PressKey(120);
  BeginStep();
  ASSERT_EQ(Saw().saved.size(), 1u);
  EXPECT_EQ(Saw().saved[0], Save() + "screenshot010.png");
  EXPECT_EQ(Saw().sounds, (std::vector<double>{2}));
  // The digit 1 takes one only in developer mode.
  PressKey(49);
  BeginStep();
  EXPECT_EQ(Saw().saved.size(), 1u);
}

TEST_F(RootFramesTest, F5TogglesFrameSkippingWhichDrawsEveryOtherStep) {
  Loaded();
  SetGlobal("frameskip", V(-1.0));
  PressKey(116);
  BeginStep();
  EXPECT_EQ(Global("frameskip").Kind(), static_cast<uint32_t>(VALUE_BOOL));
  EXPECT_TRUE(static_cast<bool>(Global("frameskip")));
  EXPECT_EQ(Saw().sounds, (std::vector<double>{1}));
  standins::SpiedCalls().clear();
  ReleaseKeys();
  for (int i = 0; i < 4; ++i) BeginStep();
  std::vector<double> drawn;
  for (const auto& call : standins::SpiedCalls())
    if (call.first == "draw_enable_drawevent") drawn.push_back(call.second[0]);
  EXPECT_EQ(drawn, (std::vector<double>{1, 0, 1, 0}));
  // Again: false, which is the adaptive mode.
  PressKey(116);
  BeginStep();
  EXPECT_EQ(Global("frameskip").Num(), 0);
}

TEST_F(RootFramesTest, AdaptiveSkippingStartsAfterFiveSlowStepsAndRunsDownOnFastOnes) {
  Loaded();
  SetGlobal("frameskip", V(0.0));
  auto step = [](int64_t microseconds) {
    g_DeltaTime = microseconds;
    BeginStep();
    return RootVar("auto_frameskip_count").Num();
  };
  EXPECT_EQ(step(16900), 0);  // exactly 16.9 ms changes nothing
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(step(17000), -i);
  EXPECT_EQ(step(18000), 20);  // the fifth: skipping, kept between 17.6 and 18.4 ms
  EXPECT_EQ(step(18500), 21);
  EXPECT_EQ(step(17000), 20);
  EXPECT_EQ(step(17000), 19);
}

TEST_F(RootFramesTest, TheUnlockChordIsADeveloperTool) {
  Loaded();
  PressKey(121);
  Hold(119);
  BeginStep();
  EXPECT_EQ(ConsoleText().find("Click Yes to unlock all characters."), std::string::npos);
  SetGlobal("debugging", V(1.0));
  BeginStep();
  EXPECT_NE(ConsoleText().find("Click Yes to unlock all characters."), std::string::npos);
}

// --- the joystick library ---------------------------------------------------------------

class RootJoystickTest : public RootFramesTest {
 protected:
  void BeforeStart() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    standins::StandInLibraries() = false;
    Write(Game() + "/libgripwire.so", Read(DRU_GRIPWIRE_LIBRARY));
    RootFramesTest::BeforeStart();
  }
};

TEST_F(RootJoystickTest, TheLoadingBindsTheLibraryAndEveryFramePollsItsJoysticks) {
  ASSERT_TRUE(static_cast<bool>(Global("gripwire_enabled")));
  SdlJoysticks sdl;
  ASSERT_TRUE(sdl.Ok());
  VirtualJoystickDesc desc;
  desc.axes = 2;
  desc.buttons = 4;
  desc.hats = 1;
  const int index = SdlJoysticks::Attach(desc);
  ASSERT_GE(index, 0);
  SDL_Joystick* stick = SdlJoysticks::Open(index);
  ASSERT_NE(stick, nullptr);
  while (RootVar("loading_done").Num() < 1) BeginStep();
  EXPECT_EQ(Builtin("external_call", {Global("ljoyCount")}).Num(), 1);
  // Slot 1 on the library's joystick 0: button 5 on its button 2, button 0
  // on axis 1 positive, which hat 0 pointing down also holds.
  V type = Global("in_type"), device = Global("in_type2"), buttons = Global("in_button");
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(type), 1), 3);
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(device), 1), 0);
  const std::pair<int, double> bindings[] = {{5, 2}, {0, -4}};
  for (const auto& [k, code] : bindings) {
    RValue* row = RValue_ArrayElementForWrite(RValue_ArrayElementForWrite(qtx::Raw(buttons), 1), k);
    RValue_AssignReal(RValue_ArrayElementForWrite(row, 0), code);
  }
  SetGlobal("in_type", type);
  SetGlobal("in_type2", device);
  SetGlobal("in_button", buttons);
  SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_DOWN);
  BeginStep();
  EXPECT_EQ(Held(1, 5), 1);
  EXPECT_EQ(Held(1, 0), 1);
  SDL_JoystickSetVirtualButton(stick, 2, SDL_RELEASED);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_CENTERED);
  SDL_JoystickSetVirtualAxis(stick, 1, 32767);
  BeginStep();
  EXPECT_EQ(Held(1, 5), 0);
  EXPECT_EQ(Held(1, 0), 1);
  EXPECT_EQ(ConsoleText().find("Gripwire initialization has failed"), std::string::npos);
  Builtin("external_call", {Global("ljoyQuit")});
}

}  // namespace
