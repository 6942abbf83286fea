#include "game/bomber/Bomber.h"

// The power flags that the item kinds of a family set on pickup and clear
// on loss, by kind.

namespace {

// Name records are made before the link-up fills them: at namespace scope.
const qtx::SelfVar kBombTypeFlags[] = {
    qtx::SelfVar("pr_bombtype_remocon"),  qtx::SelfVar("pr_bombtype_pene"),
    qtx::SelfVar("pr_bombtype_rubber"),   qtx::SelfVar("pr_bombtype_power"),
    qtx::SelfVar("pr_bombtype_landmine"), qtx::SelfVar("pr_bombtype_trace"),
    qtx::SelfVar("pr_bombtype_danger"),   qtx::SelfVar("pr_bombtype_cherry"),
    qtx::SelfVar("pr_bombtype_bubble"),   qtx::SelfVar("pr_bombtype_pile"),
    qtx::SelfVar("pr_bombtype_heavy"),    qtx::SelfVar("pr_bombtype_magnet"),
    qtx::SelfVar("pr_bombtype_lighting"), qtx::SelfVar("pr_bombtype_blow"),
    qtx::SelfVar("pr_bombtype_rc"),       qtx::SelfVar("pr_bombtype_crumble"),
    qtx::SelfVar("pr_bombtype_bowling"),  qtx::SelfVar("pr_bombtype_missile"),
    qtx::SelfVar("pr_bombtype_ice"),      qtx::SelfVar("pr_bombtype_light"),
    qtx::SelfVar("pr_bombtype_salt"),     qtx::SelfVar("pr_bombtype_gravity"),
    qtx::SelfVar("pr_bombtype_wind"),     qtx::SelfVar("pr_bombtype_star"),
    qtx::SelfVar("pr_bombtype_vacuum"),   qtx::SelfVar("pr_bombtype_propel"),
};
const qtx::SelfVar squirt_gun("pr_squirt_gun"), shield("pr_shield"),
    rocket("pr_rocket"), bomb_change("pr_bomb_change"), ruse("pr_ruse"),
    dash("pr_dash"), whip("pr_whip"), gun("pr_gun"),
    bomb_conjure("pr_bomb_conjure");

} // namespace

const qtx::SelfVar &bmbr_bomb_type_flag(int kind) {
  return kBombTypeFlags[kind - 16];
}

const qtx::SelfVar &bmbr_d_item_flag(int kind) {
  switch (kind) {
  case 95:
    return squirt_gun;
  case 96:
    return shield;
  case 97:
    return rocket;
  case 98:
    return bomb_change;
  case 99:
    return ruse;
  case 117:
    return dash;
  case 119:
    return whip;
  case 120:
    return gun;
  default:
    return bomb_conjure;
  }
}
