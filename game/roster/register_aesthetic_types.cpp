#include "game/roster/Roster.h"

// The three style settings: the values each can take in the order the
// options menu offers them with the language lines of their labels, the
// per-style variant maps, the sound folders' titles and the two tables of
// the item drawing styles.
QTX_SCRIPT_FILE(register_aesthetic_types)
QTX_GLOBAL(tsa_color_table);
QTX_GLOBAL(sfx_aesthetic_title);
QTX_GLOBAL(gfx_aesthetic_list);
QTX_GLOBAL(gfx_aesthetic_lang);
QTX_GLOBAL(sfx_aesthetic_list);
QTX_GLOBAL(sfx_aesthetic_lang);
QTX_GLOBAL(item_aesthetic_list);
QTX_GLOBAL(item_aesthetic_lang);
QTX_GLOBAL(sfx_aesthetic_explosion_type);
QTX_GLOBAL(gfx_aesthetic_bomb_set);
QTX_GLOBAL(gfx_aesthetic_bomb_fuse);
QTX_GLOBAL(gfx_aesthetic_bomb_trail);
QTX_GLOBAL(gfx_aesthetic_explosion_type);
QTX_GLOBAL(gfx_aesthetic_bomb_animation);
QTX_GLOBAL(gfx_aesthetic_landing_animation);
QTX_GLOBAL(gfx_aesthetic_smash_animation);
QTX_GLOBAL(gfx_aesthetic_item_type);
QTX_GLOBAL(gfx_aesthetic_item_get_spark);
QTX_GLOBAL(gfx_aesthetic_item_blow_up);
QTX_GLOBAL(item_squish_data);

namespace {

// The ten graphics maps in their order, each with its value for style 0
// and for style 1.
struct GraphicsMap {
  const Global* map;
  int style0;
  int style1;
};
const GraphicsMap kGraphicsMaps[] = {
    {&gfx_aesthetic_bomb_set, 1, 0},        {&gfx_aesthetic_bomb_fuse, 1, 0},
    {&gfx_aesthetic_bomb_trail, 1, 0},      {&gfx_aesthetic_explosion_type, 1, 0},
    {&gfx_aesthetic_bomb_animation, 1, 0},  {&gfx_aesthetic_landing_animation, 1, 0},
    {&gfx_aesthetic_smash_animation, 1, 0}, {&gfx_aesthetic_item_type, 2, 1},
    {&gfx_aesthetic_item_get_spark, 1, 0},  {&gfx_aesthetic_item_blow_up, 1, 0},
};

}  // namespace

QTX_SCRIPT(register_aesthetic_types) {
  tsa_color_table = array(16285720, 5808176, 4344, 55544, 13001848);
  sfx_aesthetic_title = array("power", "saturn", "atomic");
  gfx_aesthetic_list = array(1, 0);
  gfx_aesthetic_lang = array(457, 456);
  sfx_aesthetic_list = array(1, 2, 0);
  sfx_aesthetic_lang = array(457, 458, 456);
  item_aesthetic_list = array(0, 1, 3, 2);
  item_aesthetic_lang = array(460, 457, 459, 456);
  sfx_aesthetic_explosion_type = ds_map_create();
  ds_map_set(sfx_aesthetic_explosion_type, 0, 1);
  ds_map_set(sfx_aesthetic_explosion_type, 1, 0);
  for (const GraphicsMap& m : kGraphicsMaps) *m.map = ds_map_create();
  for (const GraphicsMap& m : kGraphicsMaps) ds_map_set(*m.map, 0, m.style0);
  for (const GraphicsMap& m : kGraphicsMaps) ds_map_set(*m.map, 1, m.style1);
  item_squish_data = array(0, 0, 16, 16, -1, 1, 17, 16, -2, 2, 18, 16, -2, 2, 18, 16,    //
                           -2, 2, 18, 16, -3, 3, 19, 16, -3, 3, 19, 16, -3, 3, 19, 16,   //
                           -2, 2, 18, 16, -2, 2, 18, 16, -1, 1, 17, 16, 0, 0, 16, 16,    //
                           1, -3, 15, 16, 3, -5, 13, 16, 4, -6, 12, 16, 4, -6, 12, 16,   //
                           3, -7, 13, 15, 1, -7, 15, 13, 0, -8, 16, 10, -1, -8, 17, 6,   //
                           -1, -8, 17, 4, -1, -8, 17, 4, -2, -8, 18, 3, -2, -8, 18, 3,   //
                           -3, -8, 19, 2, -3, -8, 19, 2, -3, -8, 19, 2, -3, -8, 19, 2,   //
                           -3, -8, 19, 3, -2, -8, 18, 3, -1, -8, 17, 4, 0, -8, 16, 6);
  return V();
}
