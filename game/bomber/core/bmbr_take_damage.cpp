#include "game/bomber/Bomber.h"
#include "game/core/Commentary.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/online/Online.h"

// A hit with health bars on: the damage (more while pushed or holding the
// crown or orbs) lowers the health; at 0 the bomber is knocked out or, for
// a stunnable hit under the explosion-stun rule, stunned. A mount or a
// costume takes the hit to the knock-out at once.
QTX_SCRIPT_FILE(bmbr_take_damage)

QTX_GLOBAL(player_explosion_stun);
QTX_GLOBAL(bomber_health);
QTX_SELF(cosplay);
QTX_SELF(steed);
QTX_SELF(state);
QTX_SELF(push_force_x);
QTX_SELF(push_force_y);
QTX_SELF(item_count);
QTX_SELF(healthbar);
QTX_SELF(last_damage_time);
QTX_SELF(damage_flash);
QTX_SELF(healthbar_display);
QTX_SELF(player);
QTX_SELF(timer);
QTX_SELF(start_time);
QTX_SELF(target);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(depth);
QTX_BUILTIN_VAR(id);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(current_time);
QTX_SCRIPT_INDEX(bmbr_state_ko_stun);

namespace {

// The floating health bar: shown again for its full time, or made.
void show_health_bar() {
  if (instance_exists(healthbar_display)) {
    QTX_WITH(healthbar_display) timer = start_time;
    return;
  }
  healthbar_display = instance_create_depth(x, y, depth - 1, obj_bomber_healthbar);
  const V me = id, owner = player;
  QTX_WITH(healthbar_display) {
    target = me;
    player = owner;
  }
}

}  // namespace

QTX_SCRIPT(bmbr_take_damage) {
  const V cause = arg(0);
  V damage = arg(1);
  const bool stunnable = static_cast<bool>(arg(2));
  const bool explosion_stun = static_cast<bool>(player_explosion_stun);
  if (cosplay || steed != 0) {
    bmbr_ko(cause);
    return V();
  }
  if (state == bmbr_state_ko_stun_index) return V();
  if (abs(push_force_x) > 0.1 || abs(push_force_y) > 0.1) damage = damage * 2.5;
  if (item_count[126] > 0 || item_count[124] > 0) damage = damage * 3;
  healthbar = max(healthbar - damage, 0);
  if (healthbar <= 0) {
    if (stunnable && explosion_stun)
      bmbr_ko_stun(cause);
    else
      bmbr_ko(cause);
  } else {
    if (last_damage_time < current_time - 1000) {
      bmbr_sfx_play_stun();
      commentary_powerdown();
      last_damage_time = current_time;
    }
    damage_flash = 1.0;
    show_health_bar();
    if (is_online_play() && object_index == obj_bomber)
      netpro_add(2000, ceil(healthbar * 100), V(), V());
  }
  bomber_health[floor(player)] = healthbar;
  return V();
}
