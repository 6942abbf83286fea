#include "VU_Raveru/Files/IO/IO_GamepadMapping.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "VU_Raveru/Platform/MemoryManager.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tests/support/VirtualJoystick.h"

namespace {

struct MappingDeleter {
  void operator()(GamepadMapping* m) const { GamepadMapping_Free(m); }
};
using Mapping = std::unique_ptr<GamepadMapping, MappingDeleter>;

Mapping Parse(const std::string& text) { return Mapping(GamepadMapping_ParseString(text.c_str())); }

std::string Written(const GamepadMapping* m) {
  char* text = m->ToString();
  std::string s = text;
  MemFree(text);
  return s;
}

const std::string kGuid = "03000000341200007856000000000000";

class GamepadMappingTest : public FileSandbox {
 protected:
  void TearDown() override {
    GamepadMapping_FreeList();
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    FileSandbox::TearDown();
  }
  static const GamepadMappingBinding& B(const GamepadMapping* m, const char* name) {
    for (int32_t i = 0; i < GAMEPAD_MAPPED_INPUTS; ++i)
      if (std::string(GamepadMapping_InputName(i)) == name) return m->m_bindings[i];
    static GamepadMappingBinding none{};
    ADD_FAILURE() << name;
    return none;
  }
  static uint8_t* GuidBytes(const char* hex, uint8_t out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    return out;
  }
};

TEST_F(GamepadMappingTest, FieldsBindTheirInputsAndOddFieldsAreSkipped) {
  Mapping m = Parse(kGuid + ",Test Pad,a:b0,wobble:b3,leftx:,righty:a3~,rightx:a13~,dpup:h0.1,-lefty:-a1,B:b7");
  ASSERT_TRUE(m);
  EXPECT_STREQ(m->m_pGUID, kGuid.c_str());
  EXPECT_STREQ(m->m_pName, "Test Pad");
  EXPECT_EQ(m->m_platform, MAPPING_PLATFORM_WINDOWS);
  EXPECT_FALSE(m->m_fInList);
  struct Case {
    const char* input;
    GamepadMappingBinding b;
  };
  const Case cases[] = {
      {"a", {MAPPING_BUTTON, 0, -1, 0}},
      {"b", {MAPPING_BUTTON, 7, -1, 0}},  // names compare without case
      {"leftx", {MAPPING_NONE, -1, -1, 0}},
      {"righty", {MAPPING_AXIS, 3, -1, MAPPING_FLAG_INVERTED}},
      {"rightx", {MAPPING_AXIS, 13, -1, 0}},  // the mark is read behind one digit only
      {"dpup", {MAPPING_HAT, 0, 1, 0}},
      {"-lefty", {MAPPING_AXIS, 1, -1, MAPPING_FLAG_NEGATIVE}},
      {"x", {MAPPING_NONE, -1, -1, 0}},
  };
  for (const Case& c : cases) {
    const GamepadMappingBinding& b = B(m.get(), c.input);
    EXPECT_EQ(b.m_kind, c.b.m_kind) << c.input;
    EXPECT_EQ(b.m_index, c.b.m_index) << c.input;
    EXPECT_EQ(b.m_hatMask, c.b.m_hatMask) << c.input;
    EXPECT_EQ(b.m_flags, c.b.m_flags) << c.input;
  }
  // A field without ':' ends the parse; the platform field sets the system.
  Mapping cut = Parse(kGuid + ",Cut,a:b1,oops,b:b2");
  EXPECT_EQ(B(cut.get(), "a").m_kind, MAPPING_BUTTON);
  EXPECT_EQ(B(cut.get(), "b").m_kind, MAPPING_NONE);
  EXPECT_EQ(Parse(kGuid + ",L,platform:LINUX")->m_platform, MAPPING_PLATFORM_LINUX);
  EXPECT_EQ(Parse(kGuid + ",M,platform:mac os x")->m_platform, MAPPING_PLATFORM_MAC);
  EXPECT_EQ(Parse(kGuid + ",A,platform:Android")->m_platform, MAPPING_PLATFORM_ANDROID);
  EXPECT_EQ(Parse(kGuid + ",Q,platform:Plan9")->m_platform, MAPPING_PLATFORM_WINDOWS);
  EXPECT_FALSE(Parse("only,one comma"));
  EXPECT_FALSE(Parse("none"));
  // A short value reads no further than its end.
  Mapping shortValues = Parse(kGuid + ",S,dpup:h,lefty:a,a:b");
  EXPECT_EQ(B(shortValues.get(), "dpup").m_hatMask, 0);
  EXPECT_EQ(B(shortValues.get(), "lefty").m_flags, 0);
}

TEST_F(GamepadMappingTest, AnUnknownKindIsReportedAndTheRecordKept) {
  Mapping m = Parse(kGuid + ",K,a:q5,b:b1");
  ASSERT_TRUE(m);
  EXPECT_EQ(B(m.get(), "a").m_kind, MAPPING_NONE);
  EXPECT_EQ(B(m.get(), "b").m_kind, MAPPING_BUTTON);
  EXPECT_EQ(Texts(), "Unable to parse gamepad mapping value - q5");
}

TEST_F(GamepadMappingTest, StickHalvesButtonsAndHatsAddUp) {
  Mapping m = Parse(kGuid + ",Halves,+lefty:+a2,-lefty:-a1,-leftx:b4,+leftx:b5,dpup:h0.1,rightx:a0~,righty:a3");
  const float axes[4] = {0.25f, -0.5f, 0.75f, 1.5f};
  float buttons[6] = {};
  const int32_t upLeft[1] = {9}, right[1] = {2};
  auto value = [&](int32_t input, const int32_t* hats) {
    return getMappedPadValueForMappingInput(m.get(), input, axes, 4, buttons, 6, hats, 1);
  };
  EXPECT_FLOAT_EQ(value(MAPPED_LEFTY, upLeft), 0.25f);   // 0.75 + (-0.5)
  EXPECT_FLOAT_EQ(value(MAPPED_RIGHTX, upLeft), -0.25f);  // inverted
  EXPECT_FLOAT_EQ(value(MAPPED_RIGHTY, upLeft), 0.0f);    // out of -1..1: left out
  EXPECT_FLOAT_EQ(value(MAPPED_LEFTX, upLeft), 0.0f);
  buttons[4] = 1;
  EXPECT_FLOAT_EQ(value(MAPPED_LEFTX, upLeft), -1.0f);
  buttons[5] = 1;
  EXPECT_FLOAT_EQ(value(MAPPED_LEFTX, upLeft), 0.0f);
  buttons[4] = 0;
  EXPECT_FLOAT_EQ(value(MAPPED_LEFTX, upLeft), 1.0f);
  EXPECT_FLOAT_EQ(value(12, upLeft), 1.0f);  // dpup
  EXPECT_FLOAT_EQ(value(12, right), 0.0f);
  // Raw indices beyond the device's counts read nothing.
  EXPECT_FLOAT_EQ(getMappedPadValueForMappingInput(m.get(), MAPPED_LEFTX, axes, 4, buttons, 5, upLeft, 1), 0.0f);
  // Sums are clamped.
  Mapping both = Parse(kGuid + ",Both,+leftx:b0,leftx:a0");
  const float one[1] = {1.0f}, full[1] = {0.8f};
  EXPECT_FLOAT_EQ(getMappedPadValueForMappingInput(both.get(), MAPPED_LEFTX, full, 1, one, 1, nullptr, 0), 1.0f);
  // Used raw inputs are marked.
  uint8_t marks[8];
  GamepadMapping_MarkUsedButtons(m.get(), marks, 5);
  EXPECT_EQ(std::vector<uint8_t>(marks, marks + 5), (std::vector<uint8_t>{0, 0, 0, 0, 1}));
  GamepadMapping_MarkUsedAxes(m.get(), marks, 8);
  EXPECT_EQ(std::vector<uint8_t>(marks, marks + 8), (std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 0, 0}));
}

TEST_F(GamepadMappingTest, AWrittenMappingParsesBackToTheSameBindings) {
  Mapping m = Parse(kGuid + ",Round Trip,x:b3,dpdown:h0.4,righty:a3~,rightx:a12~,-lefty:-a1,+leftx:+a0,misc6:b40");
  const std::string text = Written(m.get());
  EXPECT_EQ(text, kGuid + ",Round Trip,platform:Windows,x:b3,dpdown:h0.4,+leftx:+a0,-lefty:-a1,rightx:a12,"
                          "righty:a3~,misc6:b40,");
  Mapping again = Parse(text);
  EXPECT_STREQ(again->m_pName, "Round Trip");
  EXPECT_EQ(again->m_platform, m->m_platform);
  for (int32_t i = 0; i < GAMEPAD_MAPPED_INPUTS; ++i) {
    EXPECT_EQ(again->m_bindings[i].m_kind, m->m_bindings[i].m_kind) << i;
    EXPECT_EQ(again->m_bindings[i].m_index, m->m_bindings[i].m_index) << i;
    EXPECT_EQ(again->m_bindings[i].m_flags, m->m_bindings[i].m_flags) << i;
  }
  EXPECT_EQ(Written(Parse(kGuid + ",P,platform:linux").get()), kGuid + ",P,platform:linux,");
}

TEST_F(GamepadMappingTest, TextsAddLinesNewestFirstAndFindByGuidAndPlatform) {
  const std::string text = "# a comment\r\n\r\n" + kGuid + ",First,a:b1\r\n" + "broken line\r\n" + kGuid +
                           ",Second,a:b2\r\n" + kGuid + ",Linux,a:b3,platform:Linux\r\n" +
                           "030000005e0400008e02000000000000,Last,a:b0";
  EXPECT_EQ(GamepadMapping_ParseText(text.c_str(), text.size()), 4);
  EXPECT_EQ(Texts(), "Unable to parse mapping string - broken line\n");
  uint8_t guid[16];
  GamepadMapping* found = GamepadMapping_Find(GuidBytes(kGuid.c_str(), guid));
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->m_pName, "Second");  // the Linux entry is for another system
  EXPECT_TRUE(found->m_fInList);
  EXPECT_STREQ(GamepadMapping_List()->m_pName, "Last");
  EXPECT_EQ(GamepadMapping_Find(GuidBytes("05000000341200007856000000000000", guid)), nullptr);
  // GUID texts compare without case.
  const std::string upper = "03000000ABCD00001200000000000000,Upper,a:b0";
  GamepadMapping_ParseText(upper.c_str(), upper.size());
  EXPECT_NE(GamepadMapping_Find(GuidBytes("03000000abcd00001200000000000000", guid)), nullptr);
  EXPECT_EQ(GamepadMapping_ParseText(nullptr, 0), 0);
}

TEST_F(GamepadMappingTest, TheFileOfTheSaveAreaWinsOverTheGameFolderAndTheDatabase) {
  // Entries of the built-in database are found until a file entry of the
  // same device comes after them.
  uint8_t guid[16];
  GuidBytes("03000000790000000600000000000000", guid);
  WriteText(Game() + "/gamecontrollerdb.txt", "03000000790000000600000000000000,From The Game Folder,a:b0\n");
  GamepadMapping_LoadAll();
  EXPECT_STREQ(GamepadMapping_Find(guid)->m_pName, "From The Game Folder");
  GamepadMapping_FreeList();
  ASSERT_TRUE(Directory_Create(Save().c_str()));
  WriteText(Save() + "gamecontrollerdb.txt",
            "# three mappings\n03000000790000000600000000000000,From The Save Area,a:b0\nx,y,a:b1\nz,w,a:b2");
  setenv("SDL_GAMECONTROLLERCONFIG", (kGuid + ",From The Environment,a:b9").c_str(), 1);
  GamepadMapping_LoadAll();
  EXPECT_STREQ(GamepadMapping_Find(guid)->m_pName, "From The Save Area");
  EXPECT_STREQ(GamepadMapping_Find(GuidBytes(kGuid.c_str(), guid))->m_pName, "From The Environment");
  EXPECT_EQ(GamepadMapping_AddFromFile("missing.txt"), 0);
  EXPECT_EQ(GamepadMapping_AddFromFile("gamecontrollerdb.txt"), 3);
}

TEST_F(GamepadMappingTest, TheDatabaseIsSortedAndEveryEntryParses) {
  int32_t n = 0;
  std::string previous;
  for (const char* const* s = g_GamepadMappingDatabase; *s; ++s, ++n) {
    Mapping m = Parse(*s);
    ASSERT_TRUE(m) << *s;
    std::string name = m->m_pName;
    for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_LE(previous, name);
    previous = name;
  }
  EXPECT_EQ(GamepadMapping_AddList(g_GamepadMappingDatabase), n);
  EXPECT_EQ(Texts(), "");
}

// SDL's own mapping reader, through a game controller made of a virtual
// joystick, gives the same buttons, hats and axes as the records here.
TEST_F(GamepadMappingTest, MappingsReadAsSdlReadsThem) {
  SdlJoysticks sdl;
  ASSERT_TRUE(sdl.Ok()) << SDL_GetError();
  VirtualJoystickDesc desc;
  desc.axes = 4;
  desc.buttons = 12;
  desc.hats = 1;
  desc.vendor = 0x1234;
  desc.product = 0x5678;
  const int index = SdlJoysticks::Attach(desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  char guidText[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guidText, sizeof guidText);
  const std::string fields =
      ",Oracle,a:b2,b:b1,x:b3,y:b0,back:b8,start:b9,guide:b10,leftshoulder:b4,rightshoulder:b5,leftstick:b11,"
      "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,rightx:a3~,righty:a2,lefttrigger:b6,"
      "righttrigger:b7,";
  ASSERT_GE(SDL_GameControllerAddMapping((guidText + fields).c_str()), 0) << SDL_GetError();
  SDL_GameController* pad = SDL_GameControllerOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  SDL_Joystick* stick = SDL_GameControllerGetJoystick(pad);
  Mapping ours = Parse(std::string(guidText) + fields);

  struct Control {
    int32_t input;
    SDL_GameControllerButton button;
  };
  const Control buttons[] = {
      {0, SDL_CONTROLLER_BUTTON_A},          {1, SDL_CONTROLLER_BUTTON_B},
      {2, SDL_CONTROLLER_BUTTON_X},          {3, SDL_CONTROLLER_BUTTON_Y},
      {4, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, {5, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
      {8, SDL_CONTROLLER_BUTTON_GUIDE},      {9, SDL_CONTROLLER_BUTTON_START},
      {10, SDL_CONTROLLER_BUTTON_LEFTSTICK}, {12, SDL_CONTROLLER_BUTTON_DPAD_UP},
      {13, SDL_CONTROLLER_BUTTON_DPAD_DOWN}, {14, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
      {15, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, {MAPPED_BACK, SDL_CONTROLLER_BUTTON_BACK},
  };
  const struct {
    int32_t input;
    SDL_GameControllerAxis axis;
  } sticks[] = {{MAPPED_LEFTX, SDL_CONTROLLER_AXIS_LEFTX},
                {MAPPED_LEFTY, SDL_CONTROLLER_AXIS_LEFTY},
                {MAPPED_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTX},
                {MAPPED_RIGHTY, SDL_CONTROLLER_AXIS_RIGHTY}};
  const int16_t axisValues[] = {-32768, -20000, -1, 0, 1, 16384, 32767};
  const uint8_t hatValues[] = {0, 1, 3, 2, 6, 4, 12, 8, 9};
  srand(7);
  for (int round = 0; round < 60; ++round) {
    float rawButtons[12], rawAxes[4];
    int32_t rawHat[1];
    for (int b = 0; b < 12; ++b) {
      const int down = rand() % 2;
      SDL_JoystickSetVirtualButton(stick, b, static_cast<Uint8>(down));
      rawButtons[b] = static_cast<float>(down);
    }
    for (int a = 0; a < 4; ++a) {
      const int16_t v = axisValues[rand() % 7];
      SDL_JoystickSetVirtualAxis(stick, a, v);
      rawAxes[a] = v < 0 ? v / 32768.0f : v / 32767.0f;
    }
    rawHat[0] = hatValues[rand() % 9];
    SDL_JoystickSetVirtualHat(stick, 0, static_cast<Uint8>(rawHat[0]));
    SDL_GameControllerUpdate();
    for (const Control& c : buttons) {
      const float v = getMappedPadValueForMappingInput(ours.get(), c.input, rawAxes, 4, rawButtons, 12, rawHat, 1);
      EXPECT_EQ(v != 0.0f, SDL_GameControllerGetButton(pad, c.button) != 0) << round << " input " << c.input;
    }
    for (const auto& s : sticks) {
      const float v = getMappedPadValueForMappingInput(ours.get(), s.input, rawAxes, 4, rawButtons, 12, rawHat, 1);
      const Sint16 sdl = SDL_GameControllerGetAxis(pad, s.axis);
      EXPECT_NEAR(v, sdl < 0 ? sdl / 32768.0f : sdl / 32767.0f, 1.0f / 16384) << round << " input " << s.input;
    }
  }
  SDL_GameControllerClose(pad);
}

}  // namespace
