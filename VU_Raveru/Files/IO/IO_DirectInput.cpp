#include "VU_Raveru/Files/IO/IO_DirectInput.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/IO/IO_Gamepad.h"
#include "VU_Raveru/Files/IO/IO_GamepadMapping.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

constexpr int32_t kPoolSize = 8;
constexpr int32_t kMaxObjects = 256;
constexpr int32_t kObjectButton = 0, kObjectAxis = 1, kObjectPov = 2;

// One recorded object of a device: its offset in the state record.
struct DeviceObject {
  int32_t m_offset;  // DIJOYSTATE2: axes 0..28, POVs 32.., buttons 48..
  int32_t m_kind;
  uint8_t m_index;
};

struct DInputDevice {
  DInputDevice* m_pNext = nullptr;
  int64_t m_instance = -1;
  uint8_t m_mappingGuid[16] = {};
  void* m_pDevice = nullptr;
  DInputJoyState m_state = {};
  char* m_pInstanceName = nullptr;
  char* m_pProductName = nullptr;
  Gamepad* m_pPad = nullptr;
  int32_t m_buttonCount = 0, m_povCount = 0, m_axisCount = 0;
  DeviceObject m_objects[kMaxObjects] = {};
  int32_t m_objectCount = 0;
  int32_t m_sliderCount = 0;
};

struct DirectInput {
  const DInputBackend* m_pBackend = nullptr;
  DInputDevice* m_pDevices = nullptr;
  Gamepad* m_pPool[kPoolSize] = {};  // creation order
  Gamepad* m_pFree[kPoolSize] = {};  // top: the last entry
  int32_t m_freeCount = 0;
  bool m_fPoolMade = false;
};
DirectInput g_DInput;

struct LegacyJoysticks {
  const LegacyJoystickBackend* m_pBackend = nullptr;
  int32_t m_used = -1;  // -1 undecided, 0 no joystick events, 1 some
  uint32_t m_presence = 1u << 16;
};
LegacyJoysticks g_Legacy;

const DInputBackend* Backend() {
  if (!g_DInput.m_pBackend) g_DInput.m_pBackend = SDLJoystick_Backend();
  return g_DInput.m_pBackend;
}

void FreeDevice(DInputDevice* d) {
  if (d->m_pDevice) Backend()->Close(d->m_pDevice);
  MemFree(d->m_pInstanceName);
  MemFree(d->m_pProductName);
  delete d;
}

bool SameGuid(const uint8_t a[16], const uint8_t* b) { return memcmp(a, b, 16) == 0; }

const uint8_t kSkippedGuid[16] = {3, 0, 0, 0, 0x7e, 5, 0, 0, 0x0e, 0x20, 0, 0, 0, 0, 0, 0};
const uint8_t kSwitchProGuid[16] = {3, 0, 0, 0, 0x7e, 5, 0, 0, 0x09, 0x20, 0, 0, 0, 0, 0, 0};

// The enumeration callback: a new record at the head of the list.
void Found(const DInputDeviceInfo* info, void* user) {
  DInputDevice** list = static_cast<DInputDevice**>(user);
  if (info->m_vendor == 0x0531 || info->m_fXInput) return;
  uint8_t guid[16];
  DInput_MappingGuid(info, guid);
  if (SameGuid(guid, kSkippedGuid)) return;
  DInputDevice* d = new DInputDevice;
  d->m_instance = info->m_instance;
  memcpy(d->m_mappingGuid, guid, 16);
  d->m_pInstanceName = MemStrDup(info->m_pInstanceName ? info->m_pInstanceName : "");
  d->m_pProductName = MemStrDup(info->m_pProductName ? info->m_pProductName : "");
  d->m_pNext = *list;
  *list = d;
}

bool Enumerate(DInputDevice** list) { return Backend()->Enumerate(Found, list); }

void AddObject(DInputDevice* d, int32_t kind, int32_t offset, int32_t index) {
  if (d->m_objectCount >= kMaxObjects) return;
  d->m_objects[d->m_objectCount++] = {offset, kind, static_cast<uint8_t>(index)};
}

// Opens the device and records its objects; false when it is refused.
bool Setup(DInputDevice* d) {
  int32_t buttons = 0, axes = 0, povs = 0;
  d->m_pDevice = Backend()->Open(d->m_instance, &buttons, &axes, &povs);
  if (!d->m_pDevice) return false;
  for (int32_t i = 0; i < axes && i < 8; ++i) {
    if (i >= 6) ++d->m_sliderCount;
    AddObject(d, kObjectAxis, 4 * i, d->m_axisCount++);
  }
  for (int32_t i = 0; i < povs && i < 4; ++i) AddObject(d, kObjectPov, 32 + 4 * i, d->m_povCount++);
  for (int32_t i = 0; i < buttons && i < 128; ++i) AddObject(d, kObjectButton, 48 + i, d->m_buttonCount++);
  if (SameGuid(d->m_mappingGuid, kSwitchProGuid) && d->m_buttonCount > 21) return false;
  std::stable_sort(d->m_objects, d->m_objects + d->m_objectCount,
                   [](const DeviceObject& a, const DeviceObject& b) { return a.m_offset < b.m_offset; });
  int32_t next[3] = {0, 0, 0};
  for (int32_t i = 0; i < d->m_objectCount; ++i) d->m_objects[i].m_index = static_cast<uint8_t>(next[d->m_objects[i].m_kind]++);
  return true;
}

Gamepad* PopPad() { return g_DInput.m_freeCount > 0 ? g_DInput.m_pFree[--g_DInput.m_freeCount] : nullptr; }

void PushPad(Gamepad* pad) {
  if (pad && g_DInput.m_freeCount < kPoolSize) g_DInput.m_pFree[g_DInput.m_freeCount++] = pad;
}

// Gives the device a pad with its GUID and description (none when the pool
// is empty).
void GivePad(DInputDevice* d) {
  Gamepad* pad = PopPad();
  d->m_pPad = pad;
  if (!pad) return;
  pad->SetGUID(d->m_mappingGuid);
  pad->SetDescription(pad->m_pMapping ? pad->m_pMapping->m_pName : d->m_pProductName);
}

// The mapped layout: 28 mapped buttons and 4 mapped axes, then the raw ones
// the mapping does not read.
void ApplyMapping(Gamepad* pad, const std::vector<float>& buttons, const std::vector<float>& axes,
                  const std::vector<int32_t>& hats) {
  static const int32_t kButtonInputs[28] = {0,  1,  2,  3,  4,  5,  6,  7,  MAPPED_BACK, 9,  10, 11, 12, 13,
                                            14, 15, MAPPED_GUIDE, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
  static const int32_t kAxisInputs[4] = {MAPPED_LEFTX, MAPPED_LEFTY, MAPPED_RIGHTX, MAPPED_RIGHTY};
  const GamepadMapping* m = pad->m_pMapping;
  const int32_t nb = static_cast<int32_t>(buttons.size()), na = static_cast<int32_t>(axes.size()),
                nh = static_cast<int32_t>(hats.size());
  std::vector<float> outButtons, outAxes;
  for (int32_t input : kButtonInputs)
    outButtons.push_back(getMappedPadValueForMappingInput(m, input, axes.data(), na, buttons.data(), nb, hats.data(), nh));
  for (int32_t input : kAxisInputs)
    outAxes.push_back(getMappedPadValueForMappingInput(m, input, axes.data(), na, buttons.data(), nb, hats.data(), nh));
  std::vector<uint8_t> usedAxes(na + 4), usedButtons(nb + 28);
  GamepadMapping_MarkUsedAxes(m, usedAxes.data(), na + 4);
  GamepadMapping_MarkUsedButtons(m, usedButtons.data(), nb + 28);
  for (int32_t i = 0; i < nb; ++i)
    if (!usedButtons[i]) outButtons.push_back(buttons[i]);
  for (int32_t i = 0; i < na; ++i)
    if (!usedAxes[i]) outAxes.push_back(axes[i]);
  pad->Resize(static_cast<int32_t>(outButtons.size()), static_cast<int32_t>(outAxes.size()));
  pad->UpdateValues(outButtons.data(), outAxes.data());
}

void PollDevice(DInputDevice* d) {
  const int32_t result = Backend()->Poll(d->m_pDevice, &d->m_state);
  // The foreground-only access of a device: another window has it.
  if (result == DIERR_OTHERAPPHASPRIO) return;
  if (result != DINPUT_OK) {
    d->m_state = {};
    if (d->m_pPad) d->m_pPad->SetConnected(false);
    g_pDebugConsole->Output("Lost device -> %s - %08x\n", d->m_pInstanceName, static_cast<uint32_t>(result));
    return;
  }
  Gamepad* pad = d->m_pPad;
  if (!pad) return;
  std::vector<float> buttons(d->m_buttonCount), axes(d->m_axisCount);
  std::vector<int32_t> hats(d->m_povCount);
  for (int32_t i = 0; i < d->m_objectCount; ++i) {
    const DeviceObject& o = d->m_objects[i];
    if (o.m_kind == kObjectButton) {
      if (o.m_index < d->m_buttonCount) buttons[o.m_index] = d->m_state.m_buttons[o.m_offset - 48] ? 1.0f : 0.0f;
    } else if (o.m_kind == kObjectAxis) {
      if (o.m_index < d->m_axisCount && o.m_offset <= 28)
        axes[o.m_index] = static_cast<int16_t>(d->m_state.m_axes[o.m_offset / 4]) / 1000.0f;
    } else if (o.m_index < d->m_povCount) {
      hats[o.m_index] = DInput_HatFromPov(d->m_state.m_povs[(o.m_offset - 32) / 4]);
    }
  }
  if (pad->m_pMapping) {
    ApplyMapping(pad, buttons, axes, hats);
  } else {
    pad->ResizeWithHats(d->m_buttonCount, d->m_axisCount, d->m_povCount);
    pad->UpdateValuesAndHats(buttons.data(), axes.data(), hats.data());
  }
  pad->SetConnected(true);
}

}  // namespace

void DInput_SetBackend(const DInputBackend* backend) { g_DInput.m_pBackend = backend; }

void DInput_MappingGuid(const DInputDeviceInfo* info, uint8_t guid[16]) {
  if (info->m_vendor != 0 && info->m_product != 0) {
    const uint8_t usb[16] = {3, 0, 0, 0, static_cast<uint8_t>(info->m_vendor), static_cast<uint8_t>(info->m_vendor >> 8),
                             0, 0, static_cast<uint8_t>(info->m_product), static_cast<uint8_t>(info->m_product >> 8),
                             0, 0, 0, 0, 0, 0};
    memcpy(guid, usb, 16);
    return;
  }
  memcpy(guid, info->m_productGuid, 16);
  guid[0] = 5;
}

int32_t DInput_HatFromPov(uint32_t pov) {
  static const int32_t kBits[8] = {1, 3, 2, 6, 4, 12, 8, 9};
  if ((pov & 0xFFFF) == 0xFFFF) return 0;
  return kBits[((pov + 2250) % 36000) / 4500];
}

void DInput_CreatePads() {
  if (g_DInput.m_fPoolMade) return;
  g_DInput.m_fPoolMade = true;
  for (int32_t i = 0; i < kPoolSize; ++i) g_DInput.m_pPool[i] = new Gamepad(128, 40);
  // The first-made record on top.
  g_DInput.m_freeCount = 0;
  for (int32_t i = kPoolSize - 1; i >= 0; --i) PushPad(g_DInput.m_pPool[i]);
}

int32_t DInput_Init() {
  DInput_CreatePads();
  int32_t usable = -1;
  if (g_DInput.m_pDevices != nullptr) {
    usable = DInput_DeviceCount();
  } else if (Enumerate(&g_DInput.m_pDevices)) {
    usable = 0;
    DInputDevice** link = &g_DInput.m_pDevices;
    while (DInputDevice* d = *link) {
      if (Setup(d)) {
        ++usable;
        link = &d->m_pNext;
      } else {
        *link = d->m_pNext;
        FreeDevice(d);
      }
    }
  }
  XInput_InitPads(kPoolSize);
  g_RunHooks.JoystickPass = Joystick_DispatchEvents;
  return usable;
}

void DInput_AssignSlots(int32_t firstSlot, int32_t count) {
  int32_t n = 0;
  for (DInputDevice* d = g_DInput.m_pDevices; d && n < kPoolSize; d = d->m_pNext, ++n)
    if (!d->m_pPad) GivePad(d);
  for (int32_t i = 0; i < count && i < kPoolSize && firstSlot + i < g_GamepadCount; ++i)
    g_ppGamepads[firstSlot + i] = g_DInput.m_pPool[i];
}

void DInput_Poll() {
  // The devices are read only while the main window has the focus; their
  // pads keep their values meanwhile.
  if (g_RunHooks.WindowIsActive && !g_RunHooks.WindowIsActive()) return;
  for (DInputDevice* d = g_DInput.m_pDevices; d; d = d->m_pNext) PollDevice(d);
}

void DInput_Reenumerate() {
  DInputDevice* fresh = nullptr;
  if (!Enumerate(&fresh)) {
    while (fresh) {
      DInputDevice* next = fresh->m_pNext;
      FreeDevice(fresh);
      fresh = next;
    }
    return;
  }
  DInputDevice* old = g_DInput.m_pDevices;
  g_DInput.m_pDevices = nullptr;
  // The fresh list is walked in its own order; kept and new devices go to
  // the head as enumeration would put them.
  std::vector<DInputDevice*> order;
  for (DInputDevice* d = fresh; d; d = d->m_pNext) order.push_back(d);
  for (DInputDevice* d : order) {
    DInputDevice** link = &old;
    while (*link && (*link)->m_instance != d->m_instance) link = &(*link)->m_pNext;
    if (*link) {
      DInputDevice* kept = *link;
      *link = kept->m_pNext;
      kept->m_pNext = g_DInput.m_pDevices;
      g_DInput.m_pDevices = kept;
      FreeDevice(d);
      continue;
    }
    if (!Setup(d)) {
      FreeDevice(d);
      continue;
    }
    d->m_pNext = g_DInput.m_pDevices;
    g_DInput.m_pDevices = d;
    GivePad(d);
  }
  // What is left of the old list was removed.
  while (old) {
    DInputDevice* gone = old;
    old = old->m_pNext;
    if (Gamepad* pad = gone->m_pPad) {
      pad->SetConnected(false);
      pad->SetDescription("");
      PushPad(pad);
    }
    FreeDevice(gone);
  }
}

void DInput_Shutdown() {
  while (DInputDevice* d = g_DInput.m_pDevices) {
    g_DInput.m_pDevices = d->m_pNext;
    FreeDevice(d);
  }
  for (Gamepad*& pad : g_DInput.m_pPool) {
    delete pad;
    pad = nullptr;
  }
  g_DInput.m_freeCount = 0;
  g_DInput.m_fPoolMade = false;
  if (!g_Legacy.m_pBackend || g_Legacy.m_pBackend == SDLJoystick_LegacyBackend()) SDLJoystick_CloseLegacy();
}

int32_t DInput_DeviceCount() {
  int32_t n = 0;
  for (DInputDevice* d = g_DInput.m_pDevices; d; d = d->m_pNext) ++n;
  return n;
}

// Legacy joystick events ----------------------------------------------------------

namespace {

const LegacyJoystickBackend* LegacyBackend() {
  if (!g_Legacy.m_pBackend) g_Legacy.m_pBackend = SDLJoystick_LegacyBackend();
  return g_Legacy.m_pBackend;
}

constexpr int32_t kEventTypeMouse = 6;

bool JoystickEventsUsed() {
  if (g_Legacy.m_used < 0) {
    int32_t total = 0;
    for (int32_t n = 16; n <= 43; ++n) {
      if (n == 20 || n == 29 || n == 30 || n == 35) continue;
      int32_t count = 0;
      ObjectLists_Get(kEventTypeMouse, n, &count);
      total += count;
    }
    g_Legacy.m_used = total > 0 ? 1 : 0;
  }
  return g_Legacy.m_used == 1;
}

// Mouse event (6, number) on every instance of every object that has it,
// without a hit test.
void PerformGlobal(int32_t number) {
  constexpr uint32_t kSkip = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_DESTROY_DEFERRED;
  EventPass_ForEachListed(kEventTypeMouse, number, EventPass_Begin(), kSkip, [number](CInstance* instance) {
    PerformInstanceEvent(instance, instance, kEventTypeMouse, number);
  });
}

void TestPresence() {
  uint32_t x, y, buttons;
  g_Legacy.m_presence = 0;
  for (int32_t j = 0; j < 2; ++j)
    if (LegacyBackend()->Read(j, &x, &y, &buttons)) g_Legacy.m_presence |= 1u << j;
}

}  // namespace

void Joystick_SetBackend(const LegacyJoystickBackend* backend) { g_Legacy.m_pBackend = backend; }

void Joystick_Reset() {
  g_Legacy.m_used = -1;
  g_Legacy.m_presence = 1u << 16;
}

void Joystick_CheckPresence() {
  if (g_Legacy.m_used == 1) TestPresence();
}

void Joystick_DispatchEvents() {
  if (!JoystickEventsUsed()) return;
  if (g_Legacy.m_presence & (1u << 16)) TestPresence();
  for (int32_t j = 0; j < 2; ++j) {
    if (!(g_Legacy.m_presence & (1u << j))) continue;
    uint32_t x, y, buttons;
    if (!LegacyBackend()->Read(j, &x, &y, &buttons)) continue;
    const int32_t base = j == 0 ? 16 : 31;
    if (x < 20000) PerformGlobal(base);
    if (x > 44000) PerformGlobal(base + 1);
    if (y < 20000) PerformGlobal(base + 2);
    if (y > 44000) PerformGlobal(base + 3);
    for (int32_t k = 1; k <= 8; ++k)
      if (buttons & (1u << (k - 1))) PerformGlobal(base + 4 + k);
  }
}
