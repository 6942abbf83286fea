#include "game/rules/Rules.h"

// The copies of every target back into the stage and match settings.
QTX_SCRIPT_FILE(battlesettingsother_load_from_object)

QTX_SCRIPT(battlesettingsother_load_from_object) {
  battlesettings_other_copy(arg(0), false);
  return V();
}
