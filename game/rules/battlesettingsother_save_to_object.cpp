#include "game/rules/Rules.h"

// The stage and match settings into the copies of every target.
QTX_SCRIPT_FILE(battlesettingsother_save_to_object)

QTX_SCRIPT(battlesettingsother_save_to_object) {
  battlesettings_other_copy(arg(0), true);
  return V();
}
