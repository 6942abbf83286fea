// The controls setup: choosing a device, binding the eleven actions on the
// keyboard, a gamepad or a library device, refusals, cancelling and the
// player sections of "config.ini".
#include <string>
#include <vector>

#include "support/GameFolders.h"

namespace {

// The library device of these tests: pad 0 with 4 buttons, 2 axes, 2 hats.
struct LibraryPad {
  bool pressed[4] = {};
  double axes[2] = {};
  double hatX[2] = {}, hatY[2] = {};
};
LibraryPad& Pad() {
  static LibraryPad pad;
  return pad;
}

class ControlsTest : public GameFoldersTest {
 protected:
  void SetUp() override {
    GameFoldersTest::SetUp();
    Sounds().clear();
    qtx::SetStubStandIn("sfx_play_ex", [] {
      Sounds().push_back(Text(qtx::arg(0)));
      return V();
    });
    for (const char* s : {"accept", "back", "disabled", "stage"}) SetGlobal(("tsnd_" + std::string(s)).c_str(), V(s));
    SetGlobal("gripwire_enabled", V(false));
    // The root object's start values.
    V type, type2, sensitivity, buttons;
    for (int s = 0; s < 16; ++s) {
      type[s] = V(0);
      type2[s] = V(0);
      sensitivity[s] = V(0.3);
      V actions;
      for (int a = 0; a < 11; ++a) {
        V codes;
        codes[0] = V(0);
        actions[a] = codes;
      }
      buttons[s] = actions;
    }
    SetGlobal("in_type", type);
    SetGlobal("in_type2", type2);
    SetGlobal("in_sensitivity", sensitivity);
    SetGlobal("in_button", buttons);
    m_screen = NewStruct();
    GC_AddRoot(m_screen);
    Script("controlssetup_init", {}, m_screen);
  }

  static std::vector<std::string>& Sounds() {
    static std::vector<std::string> sounds;
    return sounds;
  }
  V Step(int player = 0, bool noCancel = false) {
    V r = Script("controlssetup_step", {V(player), V(noCancel)}, m_screen);
    ReleaseKeys();
    for (standins::Pad& p : standins::Pads()) p.pressed.assign(p.pressed.size(), false);
    for (bool& b : Pad().pressed) b = false;
    return r;
  }
  double Key() { return ScreenVar("csetup_key").Num(); }
  double Freeze() { return ScreenVar("csetup_freeze").Num(); }
  V ScreenVar(const char* name) {
    RValue* slot = m_screen->FindOwnVariable(Variable_Find(name));
    return slot ? V(qtx::Of(*slot)) : V();
  }
  // Steps until the freeze is over (at most n steps); the steps taken.
  int Thaw(int n = 40) {
    int steps = 0;
    while (Freeze() > 0 && steps < n) Step(), ++steps;
    return steps;
  }
  static std::vector<double> Codes(int player, int action) {
    const V buttons = Global("in_button");
    const V codes = buttons[player][action];
    std::vector<double> out;
    for (int32_t i = 0; i < Builtin("array_length", {codes}).Int(); ++i) out.push_back(codes[i].Num());
    return out;
  }
  static double Type(int player) { return At(Global("in_type"), player); }
  static double Type2(int player) { return At(Global("in_type2"), player); }
  static double Sensitivity(int player) { return At(Global("in_sensitivity"), player); }
  // Writes element i of a global array (a copy written back).
  static void SetAt(const char* global, int i, const V& value) {
    V array = Global(global);
    array[i] = value;
    SetGlobal(global, array);
  }
  static void SetCodes(int player, int action, const V& codes) {
    V buttons = Global("in_button");
    buttons[player][action] = codes;
    SetGlobal("in_button", buttons);
  }
  static void SetCode(int player, int action, int entry, double code) {
    V buttons = Global("in_button");
    buttons[player][action][entry] = V(code);
    SetGlobal("in_button", buttons);
  }

  // The stand-in library with one pad, bound through joy_init.
  void Library() {
    auto& exports = standins::Libraries()["gripwire.dll"];
    const char* const names[] = {"joy_init", "joy_close", "joy_find",  "joy_update", "joy_hi",      "joy_count",
                                 "joy_name", "joy_axes",  "joy_axis",  "joy_buttons", "joy_button", "joy_pressed",
                                 "joy_released", "joy_hats", "joy_hat", "joy_hat_x", "joy_hat_y",   "joy_balls",
                                 "joy_ball_x", "joy_ball_y"};
    for (const char* name : names) exports[name].number = [](const std::vector<double>&) { return 0.0; };
    exports["joy_count"].number = [](const std::vector<double>&) { return 1.0; };
    exports["joy_find"].number = [](const std::vector<double>&) { return 1.0; };
    exports["joy_buttons"].number = [](const std::vector<double>& a) { return a[0] == 0 ? 4.0 : 0.0; };
    exports["joy_axes"].number = [](const std::vector<double>& a) { return a[0] == 0 ? 2.0 : 0.0; };
    exports["joy_hats"].number = [](const std::vector<double>& a) { return a[0] == 0 ? 2.0 : 0.0; };
    exports["joy_pressed"].number = [](const std::vector<double>& a) { return Pad().pressed[int(a[1])] ? 1.0 : 0.0; };
    exports["joy_axis"].number = [](const std::vector<double>& a) { return Pad().axes[int(a[1])]; };
    exports["joy_hat_x"].number = [](const std::vector<double>& a) { return Pad().hatX[int(a[1])]; };
    exports["joy_hat_y"].number = [](const std::vector<double>& a) { return Pad().hatY[int(a[1])]; };
    Pad() = LibraryPad{};
    SetGlobal("gripwire_enabled", V(true));
    Script("joy_init");
  }
  static void Gamepad(int slot, int buttons, int axes) {
    standins::Pads()[slot] = standins::Pad{true, std::vector<double>(static_cast<size_t>(axes), 0.0),
                                           std::vector<bool>(static_cast<size_t>(buttons), false)};
  }

  // Device choice by key: setup reset, a key, the freeze over.
  void ChooseKeyboard() {
    Step();
    PressKey(88);
    Step();
    Thaw();
  }

  XevObjectBase* m_screen = nullptr;
};

const int kKeys[11] = {40, 39, 38, 37, 13, 65, 83, 68, 87, 81, 69};

TEST_F(ControlsTest, AKeyboardPlayerBindsElevenActionsAndTheSectionIsSavedAndReloaded) {
  EXPECT_EQ(Key(), -1);
  EXPECT_TRUE(Step().IsUndefined());
  EXPECT_EQ(Key(), 0);
  PressKey(114);  // F3 cannot choose the keyboard
  EXPECT_TRUE(Step().IsUndefined());
  EXPECT_EQ(Key(), 0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"disabled"});
  PressKey(88);
  Step();
  EXPECT_EQ(Type(0), 1);
  EXPECT_EQ(Key(), 1);
  EXPECT_EQ(Freeze(), 30);
  EXPECT_EQ(Thaw(), 1);  // the keyboard is at rest at once
  EXPECT_EQ(Freeze(), -1);

  Sounds().clear();
  for (int k = 0; k < 11; ++k) {
    if (k == 3) {
      PressKey(kKeys[1]);  // in use by this player's action 1
      EXPECT_TRUE(Step().IsUndefined());
      EXPECT_EQ(Key(), 4);
      EXPECT_EQ(Freeze(), 20);
      EXPECT_EQ(Codes(0, 3), std::vector<double>{39});
      Thaw();
      PressKey(114);  // F3 is ignored without a sound
      Step();
      EXPECT_EQ(Key(), 4);
    }
    PressKey(kKeys[k]);
    const V r = Step();
    Thaw();
    if (k < 10) {
      EXPECT_TRUE(r.IsUndefined());
      EXPECT_EQ(Key(), k + 2);
    } else {
      EXPECT_EQ(r.Num(), 1);
      EXPECT_EQ(Key(), 11);
    }
  }
  std::vector<std::string> expected(10, "stage");
  expected.insert(expected.begin() + 3, "disabled");
  expected.push_back("accept");
  EXPECT_EQ(Sounds(), expected);
  for (int a = 0; a < 11; ++a) EXPECT_EQ(Codes(0, a), std::vector<double>{double(kKeys[a])}) << a;

  const std::string ini = Read(Save() + "config.ini");
  EXPECT_NE(ini.find("[PLAYER1]"), std::string::npos) << ini;
  for (const char* key : {"type", "type2", "sensitivity", "key0_0", "key10_0"})
    EXPECT_NE(ini.find(std::string(key) + "="), std::string::npos) << key;
  EXPECT_EQ(ini.find("key0_1"), std::string::npos);

  // Escape reloads what the file holds.
  SetCode(0, 5, 0, 1);
  SetAt("in_type", 0, V(2));
  PressKey(27);
  EXPECT_EQ(Step().Num(), -1);
  EXPECT_EQ(Type(0), 1);
  EXPECT_EQ(Sensitivity(0), 0.3);
  for (int a = 0; a < 11; ++a) EXPECT_EQ(Codes(0, a), std::vector<double>{double(kKeys[a])}) << a;
  EXPECT_EQ(Sounds().back(), "back");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ControlsTest, ASectionIsReadByItsRulesOnCancel) {
  Write(Save() + "config.ini",
        "[PLAYER2]\ntype=2\ntype2=70\nsensitivity=1.5\nkey4_3=13\nkey4_7=20.6\nkey4_40=9\nkey11_0=9\n"
        "[PLAYER3]\ntype=7\ntype2=-2.5\nsensitivity=abc\n");
  SetCodes(1, 4, Array({5, 6, 7}));
  PressKey(27);
  EXPECT_EQ(Step(1).Num(), -1);
  EXPECT_EQ(Type(1), 2);
  EXPECT_EQ(Type2(1), 63);
  EXPECT_EQ(Sensitivity(1), 0.95);
  EXPECT_EQ(Codes(1, 4), (std::vector<double>{13, 21, 7}));  // packed; later entries kept
  EXPECT_EQ(Codes(1, 3), std::vector<double>{0});

  PressKey(27);
  Step(2);
  EXPECT_EQ(Type(2), 0);  // not an allowed type
  EXPECT_EQ(Type2(2), -2);
  EXPECT_EQ(Sensitivity(2), 0.05);

  // A player without a section gets the defaults of missing keys.
  SetAt("in_sensitivity", 5, V(0.7));
  PressKey(27);
  Step(5);
  EXPECT_EQ(Type(5), 0);
  EXPECT_EQ(Sensitivity(5), 0.3);

  // Cancelling may be forbidden, also during a freeze.
  ChooseKeyboard();
  PressKey(88);
  Step();
  ASSERT_GT(Freeze(), 0);
  Sounds().clear();
  PressKey(27);
  EXPECT_EQ(Step(0, true).Num(), 0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"disabled"});
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ControlsTest, GamepadButtonsBindTwoStepsAfterThePressAndSticksPastEightTenths) {
  Gamepad(2, 8, 4);
  Step();
  standins::Pads()[2].pressed[5] = true;
  Step();
  EXPECT_EQ(Type(0), 2);
  EXPECT_EQ(Type2(0), 2);
  EXPECT_EQ(Key(), 1);
  Thaw();
  EXPECT_EQ(Builtin("array_length", {ScreenVar("pbutton")}).Num(), 8);

  standins::Pads()[2].pressed[3] = true;
  Step();
  EXPECT_EQ(Key(), 1);
  Step();
  EXPECT_EQ(Key(), 1);
  Step();
  EXPECT_EQ(Key(), 2);
  EXPECT_EQ(Codes(0, 0), std::vector<double>{3});
  Thaw();

  standins::Pads()[2].axes[1] = 0.79;
  Step();
  EXPECT_EQ(Key(), 2);
  standins::Pads()[2].axes[1] = 0.8;
  Step();
  EXPECT_EQ(Key(), 3);
  EXPECT_EQ(Codes(0, 1), std::vector<double>{-4});
  standins::Pads()[2].axes[1] = 0;
  Thaw();

  // The first axis wins and buttons wait for a later step.
  standins::Pads()[2].axes[2] = -0.9;
  standins::Pads()[2].axes[3] = 0.9;
  standins::Pads()[2].pressed[6] = true;
  Step();
  EXPECT_EQ(Codes(0, 2), std::vector<double>{-8});
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ControlsTest, AStickHeldWhenAnActionStartsBindsOnlyAfterItReturns) {
  Gamepad(0, 2, 1);
  Step();
  standins::Pads()[0].pressed[0] = true;
  Step();
  standins::Pads()[0].axes[0] = 0.9;  // held through the freeze
  EXPECT_EQ(Thaw(), 30);  // the freeze runs out
  Step();
  EXPECT_EQ(Key(), 1);
  standins::Pads()[0].axes[0] = 0.1;
  Step();
  standins::Pads()[0].axes[0] = 0.9;
  Step();
  EXPECT_EQ(Key(), 2);
  EXPECT_EQ(Codes(0, 0), std::vector<double>{-1});
}

TEST_F(ControlsTest, LibraryDevicesBindHatsAxesAndButtonsAndHideTheGamepads) {
  Library();
  Gamepad(0, 4, 2);
  Step();
  standins::Pads()[0].pressed[1] = true;  // not looked at while the library is in use
  Step();
  EXPECT_EQ(Key(), 0);
  Pad().pressed[2] = true;
  Step();
  EXPECT_EQ(Type(0), 3);
  EXPECT_EQ(Type2(0), 0);
  Thaw();

  Pad().hatX[1] = 1;
  Step();
  EXPECT_EQ(Codes(0, 0), std::vector<double>{-7});
  Pad().hatX[1] = 0;
  Thaw();
  Pad().hatY[0] = -1;
  Step();
  EXPECT_EQ(Codes(0, 1), std::vector<double>{-5});
  Pad().hatY[0] = 0;
  Thaw();
  // An axis and a button in one step: the button's code is kept.
  Pad().axes[1] = -0.85;
  Pad().pressed[3] = true;
  Step();
  EXPECT_EQ(Codes(0, 2), std::vector<double>{3});
  EXPECT_EQ(Key(), 4);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ControlsTest, ACodeIsLegalUnlessAnotherActionOnTheSameDeviceHasIt) {
  const double types[][2] = {{1, 0}, {1, 5}, {2, 1}, {2, 2}};
  for (int p = 0; p < 4; ++p) {
    SetAt("in_type", p, V(types[p][0]));
    SetAt("in_type2", p, V(types[p][1]));
  }
  SetCode(1, 9, 0, 65);
  SetCode(2, 0, 0, 7);
  SetCode(0, 4, 0, 90);
  SetCode(0, 4, 1, 91);
  const struct {
    double player, action, code;
    bool legal;
  } cases[] = {
      {0, 3, 65, false},  // another keyboard player, whatever its in_type2
      {0, 3, 90, true},   // this player's later actions do not count
      {0, 5, 90, false},  // its earlier ones do
      {0, 5, 91, true},   // only first entries are compared
      {3, 0, 7, true},    // a gamepad in another slot
      {2, 1, 7, false},
      {2, 0, 7, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<bool>(Script("check_key_legality", {V(c.player), V(c.action), V(c.code)})), c.legal)
        << c.player << " " << c.action << " " << c.code;
}

}  // namespace
