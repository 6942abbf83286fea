// Gamepad records and the pad slots. Slots 0..3 are the four XInput user
// indices (SDL game controllers here), slots 4..11 eight DirectInput pads
// (SDL joysticks that are not game controllers, IO_DirectInput); with
// -nodirectinput there are 4 slots. Backends write values once a frame;
// builtins read them through mapped input codes.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"
#include "platform/sdl/SDL_GameController.h"

struct GamepadMapping;

// Flag bits of a mapped input code (the low bits are an index).
constexpr int32_t PAD_CODE_INVERT = 0x8000;  // axis read: negate
constexpr int32_t PAD_CODE_CROSS = 0x1000;   // axis read of a button, button read of an axis
constexpr int32_t PAD_CODE_NEGATIVE = 0x2000;  // with PAD_CODE_CROSS in a button read
constexpr int32_t PAD_CODE_IGNORED = 0x4000;   // cleared in a crossed button read

// A named option of a pad (no backend here adds any).
struct GamepadOption {
  char* m_pName;
  RValue m_value;
  bool m_fChanged;
};

class Gamepad {
 public:
  Gamepad(int32_t buttonCount, int32_t axisCount);
  ~Gamepad();
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // Identity and mapping. SetGUID looks the GUID's mapping up (printing
  // "No gamepad mapping found for GUID ..." when there is none).
  void SetGUID(const uint8_t guid[16]);
  const char* GetGUID() const { return m_pGUID; }
  // A private mapping parsed from text (null when it does not parse).
  void TestMapping(const char* text);
  void RemoveMapping();
  // The mapping written back (a new engine string), or null.
  char* GetMappingString() const;
  // Copies at most 511 bytes; a null text is ignored.
  void SetDescription(const char* text);

  // 0 while not connected.
  int32_t GetButtonCount() const { return m_connected ? m_buttonCount : 0; }
  int32_t GetAxisCount() const { return m_connected ? m_axisCount : 0; }
  int32_t GetHatCount() const { return m_connected ? m_hatCount : 0; }

  // Reads by mapped input code (a negative code reads nothing).
  float GetAxisValue(int32_t code) const;
  bool IsButtonDown(int32_t code) const;
  bool WasButtonPressed(int32_t code) const;
  bool WasButtonReleased(int32_t code) const;
  float GetButtonValue(int32_t code) const;
  int32_t GetHatValue(int32_t hat) const;

  // Backends: the current values become the previous ones, then the given
  // arrays (each when not null) become current.
  void UpdateValues(const float* buttons, const float* axes);
  void UpdateValuesAndHats(const float* buttons, const float* axes, const int32_t* hats);
  void Resize(int32_t buttons, int32_t axes);
  void ResizeWithHats(int32_t buttons, int32_t axes, int32_t hats);
  // Each clamped to 0..1.
  void SetVibration(float left, float right);
  // A change queues system event 75 ("gamepad discovered" / "gamepad lost"
  // with the pad's slot); a disconnected pad has every value 0.
  void SetConnected(bool connected);

  GamepadOption* FindOption(const char* name);
  bool SetOption(const char* name, const RValue* value);

  bool m_connected = false;
  int32_t m_buttonCount;
  int32_t m_axisCount;
  int32_t m_hatCount = 0;
  float* m_pPrevButtons;
  float* m_pButtons;
  float* m_pAxes;
  float* m_pPrevAxes;
  int32_t* m_pHats = nullptr;
  int32_t* m_pPrevHats = nullptr;
  GamepadMapping* m_pMapping = nullptr;  // owned only when not in the list
  char* m_pGUID = nullptr;
  float m_buttonThreshold = 0.5f;
  float m_deadZone = 0.0f;
  float m_vibrationLeft = 0.0f;
  float m_vibrationRight = 0.0f;
  char m_description[512] = {};
  GamepadOption* m_pOptions = nullptr;
  int32_t m_optionCount = 0;

 private:
  // The value a button read sees for a code (crossed codes read an axis in
  // one direction); false for a bad index.
  bool ButtonValue(int32_t code, bool previous, float* value) const;
  void FreePrivateMapping();
  void ClearValues();
};

// The pad slots.
extern Gamepad** g_ppGamepads;
extern int32_t g_GamepadCount;
// Resizes the slot array (existing pointers kept, new slots null).
void Gamepad_SetCount(int32_t count);
// The slot holding the record, or -1.
int32_t Gamepad_SlotOf(const Gamepad* pad);
// Queues "gamepad discovered" for every connected slot (game restart).
void Gamepad_AnnounceConnected();

// Loads the controller library (the SDL one unless a backend was set), then
// starts DirectInput, which sets up the slots (DInput_Init).
void XInput_Load();
// Replaces the library (tests pass a fake; null unloads).
void XInput_SetBackend(const XInputBackend* backend);
bool XInput_IsLoaded();
// Sets the slot count to 4 + directInputCount, makes the four XInput pads,
// gives the DirectInput pads their slots and detects connected XInput pads.
void XInput_InitPads(int32_t directInputCount);
// The XInput connection pass (device changes).
void XInput_Detect();
// The frame's pad poll: DirectInput devices, then the connected XInput pads
// while the main window is active (g_RunHooks.WindowIsActive), renewing
// their vibration.
void XInput_Poll();
// Destroys every pad, empties the slots, stops DirectInput and frees the
// mapping list.
void XInput_Shutdown();
// "!!!!! xinput1_3.dll not found. Gamepad support disabled", once a run.
void XInput_WarnMissing();

int32_t Gamepad_MapButton(int32_t pad, int32_t constant);
int32_t Gamepad_MapAxis(int32_t pad, int32_t constant);
const char* XInput_DescriptionOf(int32_t subtype);
