#include "game/rules/Rules.h"

QTX_GLOBAL(game_rule_room_start);
QTX_GLOBAL(game_rule_step);
QTX_GLOBAL(game_rule_clock_update);
QTX_GLOBAL(game_rule_post_frame);
QTX_GLOBAL(game_rule_ko);

void rule_install_hooks(const V& room_start, const V& step, const V& clock_update, const V& post_frame,
                        const V* ko) {
  game_rule_room_start = room_start;
  game_rule_step = step;
  game_rule_clock_update = clock_update;
  game_rule_post_frame = post_frame;
  if (ko != nullptr) game_rule_ko = *ko;
}
