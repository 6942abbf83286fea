#include "game/rules/Rules.h"

// The working copy (_battle_...) of every target into the 42 battle settings; with several targets the last one visited wins.
QTX_SCRIPT_FILE(battlesettings_load_from_object)

namespace {
#define SETTING_PAIR(name) \
  QTX_GLOBAL(name);        \
  QTX_SELF(_##name);
BATTLE_SETTINGS(SETTING_PAIR)
#undef SETTING_PAIR
}  // namespace

QTX_SCRIPT(battlesettings_load_from_object) {
  QTX_WITH(arg(0)) {
#define SETTING_COPY(name)   name = _##name;
    BATTLE_SETTINGS(SETTING_COPY)
#undef SETTING_COPY
  }
  return V();
}
