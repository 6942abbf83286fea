#include "game/core/Assets.h"
#include "game/core/Registry.h"

QTX_SCRIPT_FILE(register_steeds)
QTX_GLOBAL(db_zizir_list);
QTX_GLOBAL(steed_bomber_step_script);
QTX_GLOBAL(steed_bomber_ko_script);
QTX_GLOBAL(db_steed_sheet_to_number);
QTX_GLOBAL(db_number_to_steed_sheet);
QTX_SCRIPT_INDEX(steed_step_zizir_blue);
QTX_SCRIPT_INDEX(steed_step_zizir_pink);
QTX_SCRIPT_INDEX(steed_step_zizir_green);
QTX_SCRIPT_INDEX(steed_step_zizir_yellow);
QTX_SCRIPT_INDEX(steed_step_zizir_purple);
QTX_SCRIPT_INDEX(steed_step_zizir_red);
QTX_SCRIPT_INDEX(steed_step_zizir_orange);
QTX_SCRIPT_INDEX(steed_step_zizir_brown);
QTX_SCRIPT_INDEX(steed_step_zizir_robo);
QTX_SCRIPT_INDEX(steed_step_zizir_robo_2);
QTX_SCRIPT_INDEX(steed_step_zizir_evil);
QTX_SCRIPT_INDEX(steed_step_zizir_violet);
QTX_SCRIPT_INDEX(steed_step_zizir_olive);
QTX_SCRIPT_INDEX(steed_step_zizir_maroon);
QTX_SCRIPT_INDEX(steed_step_zizir_beige);
QTX_SCRIPT_INDEX(steed_step_zizir_navy);
QTX_SCRIPT_INDEX(steed_step_zizir_cocoa);
QTX_SCRIPT_INDEX(steed_step_zizir_digi);
QTX_SCRIPT_INDEX(steed_ko_zizir);
QTX_SCRIPT_INDEX(steed_ko_zizir_robo);
QTX_SCRIPT_INDEX(steed_ko_zizir_robo_2);
QTX_SCRIPT_INDEX(steed_ko_zizir_digi);

namespace {
// The step and knock-out scripts of mount number n.
void steed(int n, const V& step, const V& ko) {
  ds_map_add(steed_bomber_step_script, n, step);
  ds_map_add(steed_bomber_ko_script, n, ko);
}
}  // namespace

// The mount tables, once at start. Mount 10 is on no list that offers
// mounts.
QTX_SCRIPT(register_steeds) {
  db_zizir_list = ds_list_create();
  steed_bomber_step_script = ds_map_create();
  steed_bomber_ko_script = ds_map_create();
  ds_list_add(db_zizir_list, 1, 2, 3, 4, 5, 6, 7, 15, 8, 17, 9, 18, 11, 12, 14, 16, 13);
  steed(1, steed_step_zizir_blue_index, steed_ko_zizir_index);
  steed(2, steed_step_zizir_pink_index, steed_ko_zizir_index);
  steed(3, steed_step_zizir_green_index, steed_ko_zizir_index);
  steed(4, steed_step_zizir_yellow_index, steed_ko_zizir_index);
  steed(5, steed_step_zizir_purple_index, steed_ko_zizir_index);
  steed(6, steed_step_zizir_red_index, steed_ko_zizir_index);
  steed(7, steed_step_zizir_orange_index, steed_ko_zizir_index);
  steed(8, steed_step_zizir_brown_index, steed_ko_zizir_index);
  steed(9, steed_step_zizir_robo_index, steed_ko_zizir_robo_index);
  steed(10, steed_step_zizir_robo_2_index, steed_ko_zizir_robo_2_index);
  steed(11, steed_step_zizir_evil_index, steed_ko_zizir_index);
  steed(12, steed_step_zizir_violet_index, steed_ko_zizir_index);
  steed(15, steed_step_zizir_beige_index, steed_ko_zizir_index);
  steed(13, steed_step_zizir_olive_index, steed_ko_zizir_index);
  steed(14, steed_step_zizir_maroon_index, steed_ko_zizir_index);
  steed(16, steed_step_zizir_navy_index, steed_ko_zizir_index);
  steed(17, steed_step_zizir_cocoa_index, steed_ko_zizir_index);
  steed(18, steed_step_zizir_digi_index, steed_ko_zizir_digi_index);

  db_steed_sheet_to_number = ds_map_create();
  db_number_to_steed_sheet = ds_map_create();
  register_steed_sheet_to_number_link(sprite_asset(2909), 1.0);  // blue
  register_steed_sheet_to_number_link(sprite_asset(2921), 2.0);  // pink
  register_steed_sheet_to_number_link(sprite_asset(2914), 3.0);  // green
  register_steed_sheet_to_number_link(sprite_asset(2927), 4.0);  // yellow
  register_steed_sheet_to_number_link(sprite_asset(2922), 5.0);  // purple
  register_steed_sheet_to_number_link(sprite_asset(2923), 6.0);  // red
  register_steed_sheet_to_number_link(sprite_asset(2920), 7.0);  // orange
  register_steed_sheet_to_number_link(sprite_asset(2910), 8.0);  // brown
  register_steed_sheet_to_number_link(sprite_asset(2924), 9.0);  // robo
  register_steed_sheet_to_number_link(sprite_asset(2925), 10.0);  // robo 2
  register_steed_sheet_to_number_link(sprite_asset(2913), 11.0);  // evil
  register_steed_sheet_to_number_link(sprite_asset(2926), 12.0);  // violet
  register_steed_sheet_to_number_link(sprite_asset(2919), 13.0);  // olive
  register_steed_sheet_to_number_link(sprite_asset(2917), 14.0);  // maroon
  register_steed_sheet_to_number_link(sprite_asset(2908), 15.0);  // beige
  register_steed_sheet_to_number_link(sprite_asset(2918), 16.0);  // navy
  register_steed_sheet_to_number_link(sprite_asset(2911), 17.0);  // cocoa
  register_steed_sheet_to_number_link(sprite_asset(2912), 18.0);  // digi
  return V();
}
