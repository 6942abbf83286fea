#include "game/bomber/Bomber.h"
#include "game/core/Commentary.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/sound/Sound.h"

// The lighter knock-out: the bomber is stunned and drops the crown, or one
// item each of at most two kinds it holds (drawn by the engine generator),
// to both sides of the damage direction. What a mount, a costume or a
// spare hit point absorbs goes to the knock-out unchanged.
QTX_SCRIPT_FILE(bmbr_ko_stun)

QTX_GLOBAL(bomberstat_stunned);
QTX_GLOBAL(col_list);
QTX_GLOBAL(snd_stun);
QTX_GLOBAL(snd_item_stun);
QTX_SELF(hp);
QTX_SELF(cosplay);
QTX_SELF(steed);
QTX_SELF(state);
QTX_SELF(player);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);
QTX_SELF(item_count);
QTX_SCRIPT_INDEX(bmbr_state_ko_stun);

QTX_SCRIPT(bmbr_ko_stun) {
  const V killer = arg(0);
  if (hp > 1 || cosplay || steed != 0) {
    bmbr_ko(killer);
    return V();
  }
  if (state == bmbr_state_ko_stun_index) return V();
  bmbr_activate_state(bmbr_state_ko_stun_index);
  bmbr_sfx_play_stun();
  commentary_powerdown();
  bomberstat_stunned[player] += 1;
  if (is_online_play()) netpro_add(802, 0, 0, 0);
  const V d = tilesy_get_damage_dir(gx, gy, (dir + 2) % 4);
  if (item_count[124] > 0) {
    sfx_play_ex(snd_item_stun);
    bmbr_spit_item_online_proof(124, d);
    return V();
  }
  const V list = col_list;
  ds_list_clear(list);
  for (V i = 0; i < 128; ++i)
    if (item_count[i] > 0) ds_list_add(list, i);
  sfx_play_ex(ds_list_empty(list) ? V(snd_stun) : V(snd_item_stun));
  ds_list_shuffle(list);
  const V sides = choose(array(1, 3), array(3, 1));
  for (V j = 0; j < 2; ++j) {
    if (ds_list_empty(list)) break;
    const V kind = ds_list_find_value(list, 0);
    ds_list_delete(list, 0);
    bmbr_spit_item_online_proof(kind, (d + sides[j]) % 4);
  }
  ds_list_clear(list);
  return V();
}
