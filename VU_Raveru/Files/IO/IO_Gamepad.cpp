#include "VU_Raveru/Files/IO/IO_Gamepad.h"

#include <cmath>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "platform/sdl/SDL_GameController.h"

Gamepad** g_ppGamepads = nullptr;
int32_t g_GamepadCount = 0;

namespace {
const char kSource[] = "IO_Gamepad.cpp";
const XInputBackend* g_pBackend = nullptr;
bool g_fWarned = false;
constexpr uint64_t kGamepadFeature = 1ull << 2;

float* NewValues(int32_t count) {
  return static_cast<float*>(MemoryManager::Alloc(sizeof(float) * (count > 0 ? count : 1), kSource, __LINE__, true));
}
bool FeatureOn() { return (g_GameHeader.m_featureFlags & kGamepadFeature) != 0; }
}  // namespace

Gamepad::Gamepad(int32_t buttonCount, int32_t axisCount)
    : m_buttonCount(buttonCount),
      m_axisCount(axisCount),
      m_pButtons(NewValues(buttonCount)),
      m_pPrevButtons(NewValues(buttonCount)),
      m_pAxes(NewValues(axisCount)),
      m_pPrevAxes(NewValues(axisCount)) {}

Gamepad::~Gamepad() {
  MemoryManager::Free(m_pButtons);
  MemoryManager::Free(m_pPrevButtons);
  MemoryManager::Free(m_pAxes);
  MemoryManager::Free(m_pPrevAxes);
  if (m_pDescription) MemoryManager::Free(m_pDescription);
}

void Gamepad::SetConnected(bool connected) {
  bool was = m_connected;
  m_connected = connected;
  if (was != connected) IO_QueueSystemEvent(connected ? "gamepad discovered" : "gamepad lost", m_index);
}

void Gamepad::SetDescription(const char* text) {
  if (m_pDescription) MemoryManager::Free(m_pDescription);
  m_pDescription = nullptr;
  if (!text) return;
  size_t n = strlen(text) + 1;
  m_pDescription = static_cast<char*>(MemoryManager::Alloc(n, kSource, __LINE__, false));
  memcpy(m_pDescription, text, n);
}

void Gamepad::Update(const float* buttons, const float* axes) {
  memcpy(m_pPrevButtons, m_pButtons, sizeof(float) * m_buttonCount);
  memcpy(m_pPrevAxes, m_pAxes, sizeof(float) * m_axisCount);
  memcpy(m_pButtons, buttons, sizeof(float) * m_buttonCount);
  memcpy(m_pAxes, axes, sizeof(float) * m_axisCount);
}

float Gamepad::GetAxisValue(int32_t mapped) const {
  int32_t slot = mapped & 0xFFF;
  float value = 0.0f;
  if (mapped & 0x1000) {
    if (slot >= 0 && slot < m_buttonCount) value = m_pButtons[slot];
  } else if (slot >= 0 && slot < m_axisCount) {
    value = m_pAxes[slot];
  }
  if (mapped & 0x8000) value = -value;
  if (std::fabs(value) < m_deadZone) value = 0.0f;
  return value;
}

void Gamepad_SetCount(int32_t count) {
  if (count < 0) count = 0;
  for (int32_t i = count; i < g_GamepadCount; ++i) delete g_ppGamepads[i];
  if (count == 0) {
    if (g_ppGamepads) MemoryManager::Free(g_ppGamepads);
    g_ppGamepads = nullptr;
    g_GamepadCount = 0;
    return;
  }
  Gamepad** table = static_cast<Gamepad**>(MemoryManager::Alloc(sizeof(Gamepad*) * count, kSource, __LINE__, true));
  for (int32_t i = 0; i < count && i < g_GamepadCount; ++i) table[i] = g_ppGamepads[i];
  if (g_ppGamepads) MemoryManager::Free(g_ppGamepads);
  g_ppGamepads = table;
  g_GamepadCount = count;
}

// XInput ---------------------------------------------------------------------

void XInput_SetBackend(const XInputBackend* backend) { g_pBackend = backend; }
bool XInput_IsLoaded() { return g_pBackend != nullptr; }

void XInput_Load() {
  if (!g_pBackend) g_pBackend = SDLGameController_Backend();
  // No DirectInput on this platform: the table holds the four XInput pads.
  XInput_InitPads(0);
}

void XInput_InitPads(int32_t directInputCount) {
  Gamepad_SetCount(0);
  Gamepad_SetCount(4 + directInputCount);
  for (int32_t i = 0; i < 4; ++i) {
    g_ppGamepads[i] = new Gamepad(16, 4);
    g_ppGamepads[i]->m_index = i;
  }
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
  if (pad->m_connected) pad->SetDescription(nullptr);
  pad->SetConnected(false);
}
}  // namespace

void XInput_Detect() {
  if (!g_pBackend || !FeatureOn()) return;
  for (int32_t i = 0; i < 4 && i < g_GamepadCount; ++i) {
    Gamepad* pad = g_ppGamepads[i];
    if (!pad) continue;
    XInputPadState state;
    if (!g_pBackend->GetState(i, &state)) {
      Disconnect(pad);
      continue;
    }
    if (pad->m_connected) continue;
    pad->SetConnected(true);
    int32_t subtype = 0;
    if (g_pBackend->GetCapabilities && g_pBackend->GetCapabilities(i, &subtype))
      pad->SetDescription(XInput_DescriptionOf(subtype));
  }
}

void XInput_Poll() {
  if (!g_pBackend || !FeatureOn()) return;
  if (g_RunHooks.WindowIsActive && !g_RunHooks.WindowIsActive()) return;
  for (int32_t i = 0; i < 4 && i < g_GamepadCount; ++i) {
    Gamepad* pad = g_ppGamepads[i];
    if (!pad || !pad->m_connected) continue;
    XInputPadState state;
    if (!g_pBackend->GetState(i, &state)) {
      Disconnect(pad);
      continue;
    }
    float buttons[16], axes[4];
    for (int32_t b = 0; b < 16; ++b) buttons[b] = (state.m_buttons >> b) & 1 ? 1.0f : 0.0f;
    buttons[10] = state.m_leftTrigger / 255.0f;
    buttons[11] = state.m_rightTrigger / 255.0f;
    const int16_t sticks[4] = {state.m_thumbLX, state.m_thumbLY, state.m_thumbRX, state.m_thumbRY};
    for (int32_t a = 0; a < 4; ++a) axes[a] = (float)((((double)sticks[a] + 32768.0) / 65535.0 - 0.5) * 2.0);
    pad->Update(buttons, axes);
    if (g_pBackend->SetState)
      g_pBackend->SetState(i, (uint16_t)(uint32_t)(pad->m_vibrationLeft * 65535.0f),
                           (uint16_t)(uint32_t)(pad->m_vibrationRight * 65535.0f));
  }
}

void XInput_Shutdown() {
  Gamepad_SetCount(0);
  if (g_pBackend == SDLGameController_Backend()) SDLGameController_CloseAll();
}

void XInput_WarnMissing() {
  if (g_fWarned) return;
  g_fWarned = true;
  g_pDebugConsole->Output("!!!!! %s not found. Gamepad support disabled", "xinput1_3.dll");
}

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
