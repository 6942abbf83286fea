#include "game/bombs/Bombs.h"

const qtx::SelfVar bomb_kind_flags[28] = {
    SelfVar("pr_gold"),     SelfVar("pr_remocon"), SelfVar("pr_remocon_detonated"), SelfVar("pr_pene"),
    SelfVar("pr_rubber"),   SelfVar("pr_power"),   SelfVar("pr_landmine"),          SelfVar("pr_trace"),
    SelfVar("pr_danger"),   SelfVar("pr_cherry"),  SelfVar("pr_bubble"),            SelfVar("pr_pile"),
    SelfVar("pr_heavy"),    SelfVar("pr_magnet"),  SelfVar("pr_lighting"),          SelfVar("pr_rc"),
    SelfVar("pr_blow"),     SelfVar("pr_crumble"), SelfVar("pr_bowling"),           SelfVar("pr_missile"),
    SelfVar("pr_ice"),      SelfVar("pr_light"),   SelfVar("pr_salt"),              SelfVar("pr_gravity"),
    SelfVar("pr_wind"),     SelfVar("pr_star"),    SelfVar("pr_vacuum"),            SelfVar("pr_propel"),
};
