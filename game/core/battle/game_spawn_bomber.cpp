#include "game/ai/Ai.h"
#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/roster/Roster.h"

// The bomber of one player slot on a tile: player, input, character sheet
// and palette, walk type and team.
QTX_SCRIPT_FILE(game_spawn_bomber)
QTX_SELF(player);
QTX_SELF(input);
QTX_SELF(sheet);
QTX_SELF(palette);
QTX_SELF(walk_type);
QTX_SELF(palette_sheet);
QTX_SELF(team);
QTX_SELF(char_port);
QTX_GLOBAL(bomber_character);
QTX_GLOBAL(bomber_palette);
QTX_GLOBAL(bomber_cpu);
QTX_GLOBAL(bomber_team);
QTX_GLOBAL(team_battle);
QTX_GLOBAL(bomber_online_control);

namespace {
// A character record this script can read: an array of at least two
// elements whose first is a non-empty array of sheets.
bool readable(const V& rec) {
  if (!is_array(rec) || array_length(rec) < 2) return false;
  V sheets = rec[0];
  return is_array(sheets) && array_length(sheets) > 0;
}
}  // namespace

QTX_SCRIPT(game_spawn_bomber) {
  V gx = arg(0), gy = arg(1), p = arg(2);
  V character = bomber_character[p];
  V rec = chara_get(character);
  // A character missing from the registry (one named by another client,
  // say) keeps the bomber's own sheet, palette sprite and walk type.
  const bool known = readable(rec);
  if (!known) show_debug_message(V("game_spawn_bomber: no character record for ") + string(character));
  V b = instance_create_depth(gx * 16, gy * 16, 0, obj_bomber);
  QTX_WITH(b) {
    player = p;
    input = p;
    if (bomber_cpu[p]) {
      input = -1.0;
      ai_get_skin_specific(character);
    }
    if (is_online_play() && bomber_online_control[p] >= 0) input = V(dot(obj_online, char_port))[bomber_online_control[p]];
    V pal = bomber_palette[p];
    if (known) {
      V sheets = rec[0];
      sheet = sheets[min(array_length(sheets) - 1, max(pal, 0))];
    }
    palette = pal;
    if (known) {
      walk_type = chara_get_walk_type(character);
      palette_sheet = rec[1];
    }
    team = bomber_team[p];
    if (!team_battle) team = -1.0;
  }
  return b;
}
