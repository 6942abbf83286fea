#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"

// The start values of the bomber's powers.
QTX_SCRIPT_FILE(bmbr_item_initial_state)

QTX_SELF(pr_bombs);
QTX_SELF(pr_max_bombs);
QTX_SELF(pr_fire);
QTX_SELF(prediction_range);
QTX_SELF(pr_speed);
QTX_SELF(steed);
QTX_SELF(psteed);

namespace {
// The ability flags and levels that start at 0, in their order.
const qtx::SelfVar kZeroAtStart[] = {
    qtx::SelfVar("pr_bomb_pass"),
    qtx::SelfVar("pr_wall_pass"),
    qtx::SelfVar("pr_bomb_kick"),
    qtx::SelfVar("pr_bomb_punch"),
    qtx::SelfVar("pr_power_glove"),
    qtx::SelfVar("pr_push"),
    qtx::SelfVar("pr_juggle_glove"),
    qtx::SelfVar("pr_drill"),
    qtx::SelfVar("pr_detonator"),
    qtx::SelfVar("pr_marble"),
    qtx::SelfVar("pr_line_bomb"),
    qtx::SelfVar("pr_shield"),
    qtx::SelfVar("pr_bomb_change"),
    qtx::SelfVar("pr_ruse"),
    qtx::SelfVar("pr_rocket"),
    qtx::SelfVar("pr_dash"),
    qtx::SelfVar("pr_whip"),
    qtx::SelfVar("pr_gun"),
    qtx::SelfVar("pr_bomb_conjure"),
    qtx::SelfVar("pr_squirt_gun"),
    qtx::SelfVar("pr_grapple"),
    qtx::SelfVar("pr_full_fire"),
    qtx::SelfVar("pr_fireproof"),
    qtx::SelfVar("pr_repel"),
    qtx::SelfVar("pr_view_fire_range"),
};
} // namespace

QTX_SCRIPT(bmbr_item_initial_state) {
  pr_bombs = 1.0;
  pr_max_bombs = 1.0;
  pr_fire = 2.0;
  prediction_range = 2.0;
  pr_speed = 1.0;
  for (const qtx::SelfVar &flag : kZeroAtStart)
    flag = 0.0;
  bmbr_reset_bomb_type();
  steed = int64_t{0};
  psteed = int64_t{0};
  return V();
}
