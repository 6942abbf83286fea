#include "VU_Raveru/Files/IO/IO_Gamepad.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/IO/IO_DirectInput.h"
#include "VU_Raveru/Files/IO/IO_GamepadMapping.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

Gamepad** g_ppGamepads = nullptr;
int32_t g_GamepadCount = 0;

namespace {
const char kSource[] = "VU_Raveru\\Files\\IO\\IO_Gamepad";

struct XInputState {
  const XInputBackend* m_pBackend = nullptr;
  bool m_fWarned = false;
};
XInputState g_XInput;

constexpr uint64_t kGamepadFeature = 1ull << 2;
bool FeatureOn() { return (g_GameHeader.m_featureFlags & kGamepadFeature) != 0; }

template <typename T>
T* NewValues(int32_t count) {
  return static_cast<T*>(MemoryManager::Alloc(sizeof(T) * (count > 0 ? count : 1), kSource, __LINE__, true));
}

// Resizes one pair of value arrays, keeping values up to the smaller size.
template <typename T>
void ResizePair(T** current, T** previous, int32_t* count, int32_t n) {
  if (n < 0) n = 0;
  if (n == *count) return;
  const size_t bytes = sizeof(T) * (n > 0 ? n : 1);
  *current = static_cast<T*>(MemoryManager::ReAlloc(*current, bytes, kSource, __LINE__, true));
  *previous = static_cast<T*>(MemoryManager::ReAlloc(*previous, bytes, kSource, __LINE__, true));
  if (n > *count) {
    memset(*current + *count, 0, sizeof(T) * (n - *count));
    memset(*previous + *count, 0, sizeof(T) * (n - *count));
  }
  *count = n;
}

float SignOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }
}  // namespace

// Records ---------------------------------------------------------------------

Gamepad::Gamepad(int32_t buttonCount, int32_t axisCount)
    : m_buttonCount(buttonCount > 0 ? buttonCount : 0),
      m_axisCount(axisCount > 0 ? axisCount : 0),
      m_pPrevButtons(NewValues<float>(buttonCount)),
      m_pButtons(NewValues<float>(buttonCount)),
      m_pAxes(NewValues<float>(axisCount)),
      m_pPrevAxes(NewValues<float>(axisCount)),
      m_pHats(NewValues<int32_t>(0)),
      m_pPrevHats(NewValues<int32_t>(0)) {}

Gamepad::~Gamepad() {
  MemoryManager::Free(m_pButtons);
  MemoryManager::Free(m_pPrevButtons);
  MemoryManager::Free(m_pAxes);
  MemoryManager::Free(m_pPrevAxes);
  MemoryManager::Free(m_pHats);
  MemoryManager::Free(m_pPrevHats);
  if (m_pGUID) MemoryManager::Free(m_pGUID);
  FreePrivateMapping();
  for (int32_t i = 0; i < m_optionCount; ++i) {
    MemoryManager::Free(m_pOptions[i].m_pName);
    RValue_Destroy(&m_pOptions[i].m_value);
  }
  if (m_pOptions) MemoryManager::Free(m_pOptions);
}

void Gamepad::FreePrivateMapping() {
  if (m_pMapping && !m_pMapping->m_fInList) GamepadMapping_Free(m_pMapping);
  m_pMapping = nullptr;
}

void Gamepad::SetGUID(const uint8_t guid[16]) {
  FreePrivateMapping();
  if (m_pGUID) MemoryManager::Free(m_pGUID);
  m_pGUID = static_cast<char*>(MemoryManager::Alloc(33, kSource, __LINE__, true));
  for (int i = 0; i < 16; ++i) snprintf(m_pGUID + 2 * i, 3, "%02x", guid[i]);
  m_pMapping = GamepadMapping_Find(guid);
  if (!m_pMapping) g_pDebugConsole->Output("No gamepad mapping found for GUID %s\n", m_pGUID);
}

void Gamepad::TestMapping(const char* text) {
  FreePrivateMapping();
  m_pMapping = GamepadMapping_ParseString(text);
}

void Gamepad::RemoveMapping() { FreePrivateMapping(); }

char* Gamepad::GetMappingString() const { return m_pMapping ? m_pMapping->ToString() : nullptr; }

void Gamepad::SetDescription(const char* text) {
  if (!text || strcmp(text, m_description) == 0) return;
  snprintf(m_description, sizeof m_description, "%s", text);
}

// Reading ---------------------------------------------------------------------

float Gamepad::GetAxisValue(int32_t code) const {
  if (code < 0) return 0.0f;
  if (code & PAD_CODE_CROSS) {
    const int32_t index = code & ~PAD_CODE_CROSS;
    return index < m_buttonCount ? m_pButtons[index] : 0.0f;
  }
  const float sign = (code & PAD_CODE_INVERT) ? -1.0f : 1.0f;
  const int32_t index = code & ~PAD_CODE_INVERT;
  if (index >= m_axisCount) return 0.0f;
  const float v = m_pAxes[index];
  const float d = m_deadZone;
  if (!(d > 0.0f)) return v * sign;
  const float a = std::fabs(v);
  if (a < d) return 0.0f;
  const float scaled = d >= 1.0f ? SignOf(v) : SignOf(v) * (a - d) / (1.0f - d);
  return scaled * sign;
}

bool Gamepad::ButtonValue(int32_t code, bool previous, float* value) const {
  if (code < 0) return false;
  if (!(code & PAD_CODE_CROSS)) {
    if (code >= m_buttonCount) return false;
    *value = previous ? m_pPrevButtons[code] : m_pButtons[code];
    return true;
  }
  const int32_t index = code & ~(PAD_CODE_CROSS | PAD_CODE_IGNORED | PAD_CODE_NEGATIVE);
  if (index >= m_axisCount) return false;
  const float v = previous ? m_pPrevAxes[index] : m_pAxes[index];
  const float d = m_deadZone;
  if (code & PAD_CODE_NEGATIVE) *value = v < -d ? std::fabs(v) : 0.0f;
  else *value = v > d ? v : 0.0f;
  return true;
}

bool Gamepad::IsButtonDown(int32_t code) const {
  float v = 0.0f;
  return ButtonValue(code, false, &v) && v >= m_buttonThreshold;
}

bool Gamepad::WasButtonPressed(int32_t code) const {
  float now = 0.0f, before = 0.0f;
  if (!ButtonValue(code, false, &now) || !ButtonValue(code, true, &before)) return false;
  return now >= m_buttonThreshold && before < m_buttonThreshold;
}

bool Gamepad::WasButtonReleased(int32_t code) const {
  float now = 0.0f, before = 0.0f;
  if (!ButtonValue(code, false, &now) || !ButtonValue(code, true, &before)) return false;
  return now < m_buttonThreshold && before >= m_buttonThreshold;
}

float Gamepad::GetButtonValue(int32_t code) const {
  float v = 0.0f;
  return ButtonValue(code, false, &v) ? v : 0.0f;
}

int32_t Gamepad::GetHatValue(int32_t hat) const { return hat >= 0 && hat < m_hatCount ? m_pHats[hat] : 0; }

// Writing ---------------------------------------------------------------------

void Gamepad::UpdateValues(const float* buttons, const float* axes) {
  memcpy(m_pPrevButtons, m_pButtons, sizeof(float) * m_buttonCount);
  if (m_axisCount > 0) memcpy(m_pPrevAxes, m_pAxes, sizeof(float) * m_axisCount);
  if (buttons) memcpy(m_pButtons, buttons, sizeof(float) * m_buttonCount);
  if (axes) memcpy(m_pAxes, axes, sizeof(float) * m_axisCount);
}

void Gamepad::UpdateValuesAndHats(const float* buttons, const float* axes, const int32_t* hats) {
  UpdateValues(buttons, axes);
  memcpy(m_pPrevHats, m_pHats, sizeof(int32_t) * m_hatCount);
  if (hats) memcpy(m_pHats, hats, sizeof(int32_t) * m_hatCount);
}

void Gamepad::Resize(int32_t buttons, int32_t axes) {
  ResizePair(&m_pButtons, &m_pPrevButtons, &m_buttonCount, buttons);
  ResizePair(&m_pAxes, &m_pPrevAxes, &m_axisCount, axes);
}

void Gamepad::ResizeWithHats(int32_t buttons, int32_t axes, int32_t hats) {
  Resize(buttons, axes);
  ResizePair(&m_pHats, &m_pPrevHats, &m_hatCount, hats);
}

void Gamepad::SetVibration(float left, float right) {
  auto clamp01 = [](float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; };
  m_vibrationLeft = clamp01(left);
  m_vibrationRight = clamp01(right);
}

void Gamepad::ClearValues() {
  memset(m_pButtons, 0, sizeof(float) * m_buttonCount);
  memset(m_pPrevButtons, 0, sizeof(float) * m_buttonCount);
  memset(m_pAxes, 0, sizeof(float) * m_axisCount);
  memset(m_pPrevAxes, 0, sizeof(float) * m_axisCount);
  memset(m_pHats, 0, sizeof(int32_t) * m_hatCount);
  memset(m_pPrevHats, 0, sizeof(int32_t) * m_hatCount);
  for (int32_t i = 0; i < m_optionCount; ++i) {
    RValue_Release(&m_pOptions[i].m_value);
    RValue_InitUndefined(&m_pOptions[i].m_value);
    m_pOptions[i].m_fChanged = false;
  }
}

void Gamepad::SetConnected(bool connected) {
  const bool was = m_connected;
  m_connected = connected;
  if (was != connected) IO_QueueSystemEvent(connected ? "gamepad discovered" : "gamepad lost", Gamepad_SlotOf(this));
  if (!connected) ClearValues();
}

GamepadOption* Gamepad::FindOption(const char* name) {
  if (!name) return nullptr;
  for (int32_t i = 0; i < m_optionCount; ++i)
    if (strcasecmp(m_pOptions[i].m_pName, name) == 0) return &m_pOptions[i];
  return nullptr;
}

bool Gamepad::SetOption(const char* name, const RValue* value) {
  GamepadOption* option = FindOption(name);
  if (!option) return false;
  RValue_Assign(&option->m_value, value);
  option->m_fChanged = true;
  return true;
}

// Slots -------------------------------------------------------------------------

void Gamepad_SetCount(int32_t count) {
  g_pDebugConsole->Output("Attempting to set gamepadcount to %d\n", count);
  if (count < 0) count = 0;
  if (count == 0) {
    if (g_ppGamepads) MemoryManager::Free(g_ppGamepads);
    g_ppGamepads = nullptr;
    g_GamepadCount = 0;
    return;
  }
  Gamepad** slots = static_cast<Gamepad**>(MemoryManager::Alloc(sizeof(Gamepad*) * count, kSource, __LINE__, true));
  for (int32_t i = 0; i < count && i < g_GamepadCount; ++i) slots[i] = g_ppGamepads[i];
  if (g_ppGamepads) MemoryManager::Free(g_ppGamepads);
  g_ppGamepads = slots;
  g_GamepadCount = count;
}

int32_t Gamepad_SlotOf(const Gamepad* pad) {
  for (int32_t i = 0; i < g_GamepadCount; ++i)
    if (g_ppGamepads[i] == pad) return i;
  return -1;
}

void Gamepad_AnnounceConnected() {
  for (int32_t i = 0; i < g_GamepadCount; ++i)
    if (g_ppGamepads[i] && g_ppGamepads[i]->m_connected) IO_QueueSystemEvent("gamepad discovered", i);
}

// XInput ------------------------------------------------------------------------

void XInput_SetBackend(const XInputBackend* backend) { g_XInput.m_pBackend = backend; }
bool XInput_IsLoaded() { return g_XInput.m_pBackend != nullptr; }

void XInput_Load() {
  if (!g_XInput.m_pBackend) g_XInput.m_pBackend = SDLGameController_Backend();
  if (g_fNoDirectInput) XInput_InitPads(0);
  else DInput_Init();
}

void XInput_InitPads(int32_t directInputCount) {
  Gamepad_SetCount(4 + directInputCount);
  for (int32_t i = 0; i < 4; ++i) {
    delete g_ppGamepads[i];  // a second start replaces the XInput pads
    g_ppGamepads[i] = new Gamepad(16, 4);
  }
  if (!g_fNoDirectInput && directInputCount > 0) DInput_AssignSlots(4, directInputCount);
  if (XInput_IsLoaded() && FeatureOn()) XInput_Detect();
}

const char* XInput_DescriptionOf(int32_t subtype) {
  switch (subtype) {
    case 1: return "XInput STANDARD GAMEPAD";
    case 2: return "XInput WHEEL";
    case 3: return "XInput ARCADE STICK";
    case 4: return "XInput FLIGHT STICK";
    case 5: return "XInput DANCE PAD";
    case 6: case 7: case 11: return "XInput GUITAR";
    case 8: return "XInput DRUM KIT";
    case 19: return "XInput ARCADE PAD";
    default: return "XInput device";
  }
}

namespace {
void Disconnect(Gamepad* pad) {
  if (pad->m_connected) pad->SetDescription("");
  pad->SetConnected(false);
}
}  // namespace

void XInput_Detect() {
  const XInputBackend* backend = g_XInput.m_pBackend;
  if (!backend || !FeatureOn()) return;
  for (int32_t i = 0; i < 4 && i < g_GamepadCount; ++i) {
    Gamepad* pad = g_ppGamepads[i];
    if (!pad) continue;
    XInputPadState state;
    if (!backend->GetState(i, &state)) {
      Disconnect(pad);
      continue;
    }
    if (pad->m_connected) continue;
    pad->SetConnected(true);
    int32_t subtype = 0;
    if (backend->GetCapabilities && backend->GetCapabilities(i, &subtype))
      pad->SetDescription(XInput_DescriptionOf(subtype));
  }
}

void XInput_Poll() {
  if (!g_fNoDirectInput) DInput_Poll();
  const XInputBackend* backend = g_XInput.m_pBackend;
  if (!backend || !FeatureOn()) return;
  if (g_RunHooks.WindowIsActive && !g_RunHooks.WindowIsActive()) return;
  for (int32_t i = 0; i < 4 && i < g_GamepadCount; ++i) {
    Gamepad* pad = g_ppGamepads[i];
    if (!pad || !pad->m_connected) continue;
    XInputPadState state;
    if (!backend->GetState(i, &state)) {
      Disconnect(pad);
      continue;
    }
    float buttons[16], axes[4];
    for (int32_t b = 0; b < 16; ++b) buttons[b] = (state.m_buttons >> b) & 1 ? 1.0f : 0.0f;
    buttons[10] = state.m_leftTrigger / 255.0f;
    buttons[11] = state.m_rightTrigger / 255.0f;
    const int16_t sticks[4] = {state.m_thumbLX, state.m_thumbLY, state.m_thumbRX, state.m_thumbRY};
    for (int32_t a = 0; a < 4; ++a) axes[a] = (float)((((double)sticks[a] + 32768.0) / 65535.0 - 0.5) * 2.0);
    pad->UpdateValues(buttons, axes);
    if (backend->SetState)
      backend->SetState(i, (uint16_t)(int32_t)(pad->m_vibrationLeft * 65535.0f),
                        (uint16_t)(int32_t)(pad->m_vibrationRight * 65535.0f));
  }
}

void XInput_Shutdown() {
  // Slots 0..3 own their pads; the DirectInput pool owns the others.
  for (int32_t i = 0; i < 4 && i < g_GamepadCount; ++i) {
    delete g_ppGamepads[i];
    g_ppGamepads[i] = nullptr;
  }
  Gamepad_SetCount(0);
  if (!g_fNoDirectInput) DInput_Shutdown();
  if (g_XInput.m_pBackend == SDLGameController_Backend()) SDLGameController_CloseAll();
  // The mappings go with the pads; a game started again reads them anew.
  GamepadMapping_FreeList();
}

void XInput_WarnMissing() {
  if (g_XInput.m_fWarned) return;
  g_XInput.m_fWarned = true;
  g_pDebugConsole->Output("!!!!! %s not found. Gamepad support disabled", "xinput1_3.dll");
}

// Gamepad constants -------------------------------------------------------------

int32_t Gamepad_MapButton(int32_t pad, int32_t constant) {
  if (constant <= 0x7FFF) return constant;
  if (pad < 4) {
    static const int32_t kSlots[16] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
    if (constant >= 32769 && constant <= 32784) return kSlots[constant - 32769];
    return -1;
  }
  if (constant >= 32769 && constant <= 32784) return constant - 32769;
  if (constant >= 32799 && constant <= 32810) return constant - 32799 + 16;
  return constant;
}

int32_t Gamepad_MapAxis(int32_t pad, int32_t constant) {
  if (constant <= 0x7FFF) return constant;
  if (pad < 4) {
    switch (constant) {
      case 32785: return 0;
      case 32786: return 0x8001;
      case 32787: return 2;
      case 32788: return 0x8003;
      default: return 0;
    }
  }
  if (constant >= 32785 && constant <= 32788) return constant - 32785;
  return constant;
}
