#include "game/bomber/Bomber.h"
#include "game/core/Grid.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

// A gimmick takes the bomber's tile away: hurt it if asked, then launch it
// off the tile, or, knocked out where bombers respawn by themselves, put
// it on a fresh respawn tile.

QTX_SCRIPT_FILE(bmbr_force_off_tile)
QTX_SELF(state);
QTX_SELF(z);
QTX_SELF(impervious);
QTX_SELF(invincible);
QTX_SELF(midair_mode);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(healthbar_mode);
QTX_GLOBAL(player_auto_respawn);
QTX_SCRIPT_INDEX(bmbr_state_ko);
QTX_SCRIPT_INDEX(bmbr_state_air);
QTX_SCRIPT_INDEX(bmbr_state_lerp_jump);
QTX_SCRIPT_INDEX(bmbr_state_rocket);
QTX_SCRIPT_INDEX(bmbr_state_detonator);
QTX_SCRIPT_INDEX(bmbr_state_get_zizir);
QTX_SCRIPT_INDEX(accessible_respawn);

QTX_SCRIPT(bmbr_force_off_tile) {
  const V direction = arg(0), launch_script = arg(1), hurt = arg(2);
  const V old_state = state, old_z = z;
  if (state == bmbr_state_air_index || state == bmbr_state_lerp_jump_index || impervious) return V();
  if (hurt && state != bmbr_state_ko_index && invincible == 0) {
    if (healthbar_mode)
      bmbr_take_damage(-1, 32, 0);
    else
      bmbr_ko(-1);
  }
  if (state == bmbr_state_ko_index) {
    if (player_auto_respawn) {
      const V pos = tilesy_get_new_respawn_position(gx, gy, direction, accessible_respawn_index);
      x = pos[0] * 16;
      y = pos[1] * 16;
      gx = tilesy_x(x);
      gy = tilesy_y(y);
    }
    return V();
  }
  midair_mode = 0;
  script_execute(launch_script, direction);
  state = bmbr_state_air_index;
  if (old_state == bmbr_state_rocket_index || old_state == bmbr_state_detonator_index ||
      old_state == bmbr_state_get_zizir_index)
    z = old_z;
  return V();
}
