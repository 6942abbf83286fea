#include "game/rules/Rules.h"

// The layout crawler's rule: four empty hooks; the knock-out hook stays.
QTX_SCRIPT_FILE(rule_mapcrawler)
QTX_SCRIPT_INDEX(null_script);

QTX_SCRIPT(rule_mapcrawler) {
  rule_install_hooks(null_script_index, null_script_index, null_script_index, null_script_index, nullptr);
  return V();
}
