#include "game/core/Battle.h"
#include "game/core/Rooms.h"

// A fade to the coin-reward room, which pays the coins and then goes on to
// the room named here.
QTX_SCRIPT_FILE(fade_out_to_room_reward_coins)
QTX_GLOBAL(bombercoin_add_value);
QTX_GLOBAL(bombercoin_room_target);

QTX_SCRIPT(fade_out_to_room_reward_coins) {
  bombercoin_add_value = arg(2);
  bombercoin_room_target = arg(0);
  fade_out_to_room(rm_reward_coins, arg(1));
  return V();
}
