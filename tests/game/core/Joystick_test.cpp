// Binding of the joystick library: the twenty exports bound by joy_init,
// the wrappers that call them, their argument checks, and the fallback
// when the binding fails.
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "support/GameFolders.h"

namespace {

using Calls = std::vector<std::pair<std::string, std::vector<double>>>;

const char* const kExports[] = {"joy_init",   "joy_close",   "joy_find",    "joy_update",   "joy_hi",
                                "joy_count",  "joy_name",    "joy_axes",    "joy_axis",     "joy_buttons",
                                "joy_button", "joy_pressed", "joy_released", "joy_hats",    "joy_hat",
                                "joy_hat_x",  "joy_hat_y",   "joy_balls",   "joy_ball_x",   "joy_ball_y"};
const char* const kIds[] = {"ljoyInit",   "ljoyQuit",    "ljoyFind",     "ljoyUpdate", "ljoyHi",
                            "ljoyCount",  "ljoyName",    "ljoyAxes",     "ljoyAxis",   "ljoyButtons",
                            "ljoyButton", "ljoyPressed", "ljoyReleased", "ljoyHats",   "ljoyHat",
                            "ljoyHatX",   "ljoyHatY",    "ljoyBalls",    "ljoyBallX",  "ljoyBallY"};
const char kFailure[] =
    "Gripwire initialization has failed. Built-in gamepad support will be used as a fallback.\n\nTry deleting the "
    "relevant DLL files (gripwire.dll, SDL2.dll, SDL3.dll) to avoid seeing this error on startup.";

class JoystickTest : public GameFoldersTest {
 protected:
  void SetUp() override {
    GameFoldersTest::SetUp();
    SetGlobal("gripwire_enabled", V(true));
  }
  // A stand-in "gripwire.dll" with the first count exports: each number
  // export answers 10 * first argument + second argument + 0.5.
  static void Library(int count = 20) {
    auto& exports = standins::Libraries()["gripwire.dll"];
    for (int i = 0; i < count; ++i) {
      standins::Export e;
      e.number = [](const std::vector<double>& a) {
        return (a.size() > 0 ? 10 * a[0] : 0) + (a.size() > 1 ? a[1] : 0) + 0.5;
      };
      exports[kExports[i]] = e;
    }
    exports["joy_hi"].text = [](const std::vector<double>&) { return "Welcome to gripwire for Corvane!"; };
    exports["joy_name"].text = [](const std::vector<double>& a) { return a[0] < 0 ? "(No such device)" : "Pad"; };
    exports["joy_count"].number = [](const std::vector<double>&) { return 2.0; };
  }
  static Calls& LibraryCalls() { return standins::LibraryCalls(); }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // The text thrown by a script.
  static std::string Thrown(const char* script, std::initializer_list<V> args) {
    try {
      Script(script, args);
    } catch (XevQTXException& e) {
      return Text(qtx::Of(*XevQTXException::GetValue(&e)));
    }
    return "<nothing thrown>";
  }
};

TEST_F(JoystickTest, AFailedBindingFallsBackAfterOneMessageAndTheWrappersAnswerNoDevice) {
  EXPECT_TRUE(Script("joy_init").IsUndefined());
  EXPECT_EQ(Count(ConsoleText(), kFailure), 1);
  EXPECT_FALSE(static_cast<bool>(Global("gripwire_enabled")));
  for (const char* id : kIds) EXPECT_EQ(Global(id).Num(), -1) << id;

  EXPECT_EQ(Script("joy_find").Num(), 0);
  EXPECT_EQ(Script("joy_count").Num(), 0);
  EXPECT_EQ(Script("joy_update").Num(), 0);
  EXPECT_EQ(Text(Script("joy_name", {V(0.0)})), "(No such device)");
  EXPECT_EQ(Script("joy_hat", {V(0.0), V(0.0)}).Num(), -1);
  EXPECT_EQ(Script("joy_axis", {V(0.0), V(1.0)}).Num(), 0);
  EXPECT_EQ(Script("joy_x", {V(0.0)}).Num(), 0);
  EXPECT_TRUE(LibraryCalls().empty());
}

// Without a stand-in: the engine's loader finds no "gripwire.dll" in the
// game's folder or the library path, and the game goes on without it.
class JoystickLoaderTest : public JoystickTest {
 protected:
  void SetUp() override {
    standins::StandInLibraries() = false;
    JoystickTest::SetUp();
  }
  void TearDown() override {
    JoystickTest::TearDown();
    standins::StandInLibraries() = true;
  }
};

TEST_F(JoystickLoaderTest, TheEnginesBindingOfAMissingLibraryFailsCleanly) {
  Script("joy_init");
  EXPECT_EQ(Count(ConsoleText(), kFailure), 1);
  EXPECT_NE(ConsoleText().find("gripwire.so"), std::string::npos);
  EXPECT_FALSE(static_cast<bool>(Global("gripwire_enabled")));
  for (const char* id : kIds) EXPECT_EQ(Global(id).Num(), -1) << id;
  EXPECT_EQ(Script("joy_count").Num(), 0);
  EXPECT_EQ(Script("joy_find").Num(), 0);
  // The error was caught: nothing reached the unhandled path.
  EXPECT_EQ(Reports(), std::vector<std::string>{"Error defining an external function."});
}

TEST_F(JoystickTest, AnExportMissingHalfWayLeavesNoIdInUse) {
  Library(5);  // joy_count and the rest are missing
  Script("joy_init");
  EXPECT_EQ(Count(ConsoleText(), kFailure), 1);
  EXPECT_FALSE(static_cast<bool>(Global("gripwire_enabled")));
  // The ids bound before the failure are no longer used either.
  for (const char* id : kIds) EXPECT_EQ(Global(id).Num(), -1) << id;
  EXPECT_EQ(Script("joy_update").Num(), 0);
  EXPECT_EQ(Text(Script("joy_hi")), "");
  EXPECT_TRUE(LibraryCalls().empty());
}

TEST_F(JoystickTest, TheBoundExportsAreCalledWithTheWrappersArguments) {
  Library();
  Script("joy_init");
  EXPECT_EQ(Count(ConsoleText(), kFailure), 0);
  EXPECT_TRUE(static_cast<bool>(Global("gripwire_enabled")));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Global(kIds[i]).Num(), i) << kIds[i];
  EXPECT_EQ(LibraryCalls(), (Calls{{"joy_init", {}}}));

  LibraryCalls().clear();
  EXPECT_EQ(Script("joy_axis", {V(0.95), V(1.0)}).Num(), 11);
  EXPECT_EQ(Script("joy_hat_y", {V(-0.5), V(2.0)}).Num(), -2.5);
  EXPECT_EQ(Text(Script("joy_name", {V(1.0)})), "Pad");
  EXPECT_EQ(Text(Script("joy_hi")), "Welcome to gripwire for Corvane!");
  EXPECT_EQ(Script("joy_count").Num(), 2);
  Script("joy_ball_x", {V(3.0)});
  Script("joy_ball_y", {V(3.0), V()});
  Script("joy_balls", {V("2")});  // not checked: the text reaches the library as 0
  EXPECT_EQ(LibraryCalls(), (Calls{{"joy_axis", {0.95, 1}},
                                   {"joy_hat_y", {-0.5, 2}},
                                   {"joy_name", {1}},
                                   {"joy_hi", {}},
                                   {"joy_count", {}},
                                   {"joy_ball_x", {3, 0}},
                                   {"joy_ball_y", {3, 0}},
                                   {"joy_balls", {0}}}));

  // joy_x .. joy_v read axes 0 to 5.
  LibraryCalls().clear();
  const char* const axes[] = {"joy_x", "joy_y", "joy_z", "joy_r", "joy_u", "joy_v"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Script(axes[i], {V(1.0)}).Num(), 10.5 + i) << axes[i];
  ASSERT_EQ(LibraryCalls().size(), 6u);
  EXPECT_EQ(LibraryCalls()[5], (std::pair<std::string, std::vector<double>>{"joy_axis", {1, 5}}));

  // joy_find calls the library only while it is enabled.
  LibraryCalls().clear();
  EXPECT_EQ(Script("joy_find").Num(), 0.5);
  SetGlobal("gripwire_enabled", V(false));
  EXPECT_EQ(Script("joy_find").Num(), 0);
  EXPECT_EQ(LibraryCalls(), (Calls{{"joy_find", {}}}));
  SetGlobal("gripwire_enabled", V(true));

  // A second joy_init binds the same ids and initialises again.
  LibraryCalls().clear();
  Script("joy_init");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Global(kIds[i]).Num(), i) << kIds[i];
  EXPECT_EQ(LibraryCalls(), (Calls{{"joy_init", {}}}));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(JoystickTest, JoyListShowsTheGreetingTheCountAndPadsMinusOneToFour) {
  Library();
  Script("joy_init");
  Script("joy_list");
  EXPECT_NE(ConsoleText().find("Welcome to gripwire for Corvane!#Joysticks: 2#-1 -> (No such device)#0 -> Pad#1 -> "
                               "Pad#2 -> Pad#3 -> Pad#4 -> Pad#\n"),
            std::string::npos);
}

TEST_F(JoystickTest, IdsThatAreNotRealsAreThrownWithTheirText) {
  Library();
  Script("joy_init");
  LibraryCalls().clear();
  struct Case {
    const char* script;
    std::vector<V> args;
    const char* thrown;
  };
  const Case cases[] = {
      {"joy_axis", {V("2"), V("x")}, "Pad id is not a real value. (2)"},
      {"joy_axis", {V(0.0), V("x")}, "Axis id is not a real value. (x)"},
      {"joy_name", {V(1)}, "Pad id is not a real value. (1)"},
      {"joy_axes", {V(int64_t{3})}, "Pad id is not a real value. (3)"},
      {"joy_buttons", {V()}, "Pad id is not a real value. (undefined)"},
      {"joy_button", {V(0.0), V(4)}, "Button id is not a real value. (4)"},
      {"joy_pressed", {V(0.0), V("b")}, "Button id is not a real value. (b)"},
      {"joy_released", {V(0.0), V("b")}, "Button id is not a real value. (b)"},
      {"joy_hat", {V(0.0), V("h")}, "Hat id is not a real value. (h)"},
      {"joy_hat_x", {V(0.0), V("h")}, "Hat id is not a real value. (h)"},
      {"joy_hats", {V("p")}, "Pad id is not a real value. (p)"},
  };
  for (const Case& c : cases) {
    std::string thrown;
    try {
      std::vector<RValue> values;
      for (const V& a : c.args) values.push_back(*qtx::Raw(a));
      V result;
      Script_Run(Script_FindByName(c.script), nullptr, nullptr, static_cast<int32_t>(values.size()), qtx::Raw(result),
                 values.data());
      thrown = "<nothing thrown>";
    } catch (XevQTXException& e) {
      thrown = Text(qtx::Of(*XevQTXException::GetValue(&e)));
    }
    EXPECT_EQ(thrown, c.thrown) << c.script;
  }
  // A boolean pad is refused like any other kind that is not a real.
  EXPECT_EQ(Thrown("joy_hats", {V(true)}).rfind("Pad id is not a real value. (", 0), 0u);
  EXPECT_TRUE(LibraryCalls().empty());
}

}  // namespace
