#include "game/core/Registry.h"

QTX_SCRIPT_FILE(register_steed_sheet_to_number_link)
QTX_GLOBAL(db_steed_sheet_to_number);
QTX_GLOBAL(db_number_to_steed_sheet);

// A mount's sheet and number, both ways.
QTX_SCRIPT(register_steed_sheet_to_number_link) {
  V sheet = arg(0), number = arg(1);
  ds_map_set(db_steed_sheet_to_number, sheet, number);
  ds_map_set(db_number_to_steed_sheet, number, sheet);
  return V();
}
