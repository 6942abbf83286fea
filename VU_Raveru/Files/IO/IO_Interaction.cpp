#include "VU_Raveru/Files/IO/IO_Interaction.h"

#include "VU_Raveru/Files/IO/IO_RawInput.h"

bool g_fDoubleClickEnabled = false;

namespace {
// Keys keyboard_key_press holds down until keyboard_key_release.
bool g_SyntheticKeys[256];
}  // namespace

void IO_PressSyntheticKey(int32_t key) {
  IO_OnKeyDown(key, false);
  g_SyntheticKeys[key] = true;
}

void IO_ReleaseSyntheticKey(int32_t key) {
  IO_OnKeyUp(key);
  g_SyntheticKeys[key] = false;
}

void IO_ReleaseSyntheticKeys() {
  for (int32_t k = 1; k < 255; ++k)
    if (g_SyntheticKeys[k]) {
      IO_OnKeyUp(k);
      g_SyntheticKeys[k] = false;
    }
}
