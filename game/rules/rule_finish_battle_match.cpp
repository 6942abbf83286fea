#include "game/core/Assets.h"
#include "game/core/Battle.h"
#include "game/core/Random.h"
#include "game/core/Rooms.h"
#include "game/online/Online.h"
#include "game/rules/Rules.h"

// Ends the match: online the server decides what follows the reported
// winner; offline a fade to the draw screen without a winner (a number
// below 0), else to the results. -5 or no argument: battle_winner.
QTX_SCRIPT_FILE(rule_finish_battle_match)
QTX_GLOBAL(battle_winner);

namespace {

// Only numbers compare with a number; any other winner is no draw.
bool is_number(const V& v) {
  const uint32_t k = v.Kind();
  return k == qtx::detail::kReal || k == qtx::detail::kInt32 || k == qtx::detail::kInt64 || k == qtx::detail::kBool;
}

}  // namespace

QTX_SCRIPT(rule_finish_battle_match) {
  V winner = arg(0);
  if (winner.IsUndefined() || (is_number(winner) && winner == -5)) winner = battle_winner;
  if (is_online_play()) {
    net_finish_match(winner);
  } else if (is_number(winner) && winner < 0) {
    fade_out_to_room(room_asset(rm_battle_draw), 100);
  } else {
    fade_out_to_room(room_asset(rm_battle_results), 100);
  }
  return V();
}
