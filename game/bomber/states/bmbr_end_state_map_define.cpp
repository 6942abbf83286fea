#include "game/bomber/Bomber.h"

// The end-state table: the script that runs when a bomber leaves a state.
// Built once at start; states without a row have no end script.
QTX_SCRIPT_FILE(bmbr_end_state_map_define)

QTX_GLOBAL(bmbr_end_state_map);
QTX_SCRIPT_INDEX(bmbr_state_marblebomb);
QTX_SCRIPT_INDEX(bmbr_state_powerglove);
QTX_SCRIPT_INDEX(bmbr_state_dash);
QTX_SCRIPT_INDEX(bmbr_state_zizir_brown_shoot);
QTX_SCRIPT_INDEX(bmbr_state_zizir_evil_bash);
QTX_SCRIPT_INDEX(bmbr_state_zizir_violet_throw);
QTX_SCRIPT_INDEX(bmbr_state_zizir_olive_infect);
QTX_SCRIPT_INDEX(bmbr_stop_interrupt_sound);
QTX_SCRIPT_INDEX(bmbr_end_state_powerglove);
QTX_SCRIPT_INDEX(bmbr_end_state_zizir_brown_shoot);
QTX_SCRIPT_INDEX(bmbr_end_state_zizir_violet_throw);
QTX_SCRIPT_INDEX(bmbr_end_state_zizir_olive_infect);

QTX_SCRIPT(bmbr_end_state_map_define) {
  V map = ds_map_create();
  bmbr_end_state_map = map;
  ds_map_set(map, bmbr_state_marblebomb_index, bmbr_stop_interrupt_sound_index);
  ds_map_set(map, bmbr_state_powerglove_index, bmbr_end_state_powerglove_index);
  ds_map_set(map, bmbr_state_dash_index, bmbr_stop_interrupt_sound_index);
  ds_map_set(map, bmbr_state_zizir_brown_shoot_index, bmbr_end_state_zizir_brown_shoot_index);
  ds_map_set(map, bmbr_state_zizir_evil_bash_index, bmbr_stop_interrupt_sound_index);
  ds_map_set(map, bmbr_state_zizir_violet_throw_index, bmbr_end_state_zizir_violet_throw_index);
  ds_map_set(map, bmbr_state_zizir_olive_infect_index, bmbr_end_state_zizir_olive_infect_index);
  return V();
}
