#include "game/rules/Rules.h"

// The 42 battle settings into the working copy (_battle_...) of every target.
QTX_SCRIPT_FILE(battlesettings_save_to_object)

namespace {
#define SETTING_PAIR(name) \
  QTX_GLOBAL(name);        \
  QTX_SELF(_##name);
BATTLE_SETTINGS(SETTING_PAIR)
#undef SETTING_PAIR
}  // namespace

QTX_SCRIPT(battlesettings_save_to_object) {
  QTX_WITH(arg(0)) {
#define SETTING_COPY(name)   _##name = name;
    BATTLE_SETTINGS(SETTING_COPY)
#undef SETTING_COPY
  }
  return V();
}
