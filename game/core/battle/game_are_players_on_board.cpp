#include "game/core/Battle.h"
#include "game/core/Objects.h"

// 1 while a human player's bomber is alive, else 0.
QTX_SCRIPT_FILE(game_are_players_on_board)
QTX_SELF(hp);
QTX_SELF(input);

QTX_SCRIPT(game_are_players_on_board) {
  V on_board = 0;
  QTX_WITH(obj_bomber) {
    if (hp > 0 && input >= 0) {
      on_board = 1;
      break;
    }
  }
  return on_board;
}
