#include "game/bombs/Bombs.h"

QTX_SCRIPT_FILE(bomb_inherited_properties)
QTX_SELF(player);
QTX_SELF(sprite);
QTX_BUILTIN_VAR(id);

namespace {
const SelfVar kFollowing[] = {
    SelfVar("countdown"),    SelfVar("original_countdown"), SelfVar("sindex"),      SelfVar("pulse_divider"),
    SelfVar("tracing_rot"),  SelfVar("tracing_yt"),         SelfVar("kicked"),      SelfVar("launched"),
    SelfVar("kicked_speed"), SelfVar("missile_dir"),        SelfVar("propel_dir"),  SelfVar("pile_power"),
    SelfVar("update_script"), SelfVar("fuse_script"),       SelfVar("z"),           SelfVar("anime_state"),
    SelfVar("anime_ptimer"), SelfVar("anime_timer"),        SelfVar("anime_time"),  SelfVar("anime_param"),
    SelfVar("pbomb_danger_frame"), SelfVar("cling_player"),
};
}  // namespace

// The running bomb takes over the owner, kind, fuse, motion and animation
// of source; its tile, range, state and links stay its own.
QTX_SCRIPT(bomb_inherited_properties) {
  const V source = arg(0);
  player = dot(source, player);
  for (const SelfVar& flag : bomb_kind_flags) flag = dot(source, flag);
  for (const SelfVar& field : kFollowing) field = dot(source, field);
  sprite = bomb_get_sprite(id);
  return V();
}
