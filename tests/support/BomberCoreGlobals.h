// The match globals that the bomber core reads on a pickup, a knock-out,
// a stun or damage, for tests that run those scripts over bombers of the
// game's own data file: powers capped at 8, no health bars, no item loss,
// sixteen players of their own teams with fresh scores, every sound and
// voice a stand-in number.
#pragma once
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "support/GameFolders.h"

inline void SetBomberCoreGlobals() {
  using T = GameFoldersTest;
  using qtx::V;
  for (const char* sound : {"snd_item", "snd_nes_item", "snd_plonder", "snd_stun", "snd_item_stun", "snd_death",
                            "snd_nes_death", "snd_skull", "snd_disabled", "vc_get", "vc_kick", "vc_special", "vc_glove",
                            "vc_skull", "vc_merged"})
    T::SetGlobal(sound, V(1.0));
  for (const char* voices : {"vc_stun", "vc_throw", "vc_death", "vc_fall"}) T::SetGlobal(voices, T::Array({1, 1}));
  for (const char* limit : {"max_bombs", "max_fire_range", "max_speed"}) T::SetGlobal(limit, V(8.0));
  T::SetGlobal("speed_scaling", V(0.0));
  T::SetGlobal("time_flux", V(1.0));
  T::SetGlobal("nes_mode", V(false));
  T::SetGlobal("healthbar_mode", V(0.0));
  T::SetGlobal("healthbar_default", V(32.0));
  T::SetGlobal("healthbar_emergency", V(0.0));
  T::SetGlobal("healthbar_revenge", V(16.0));
  T::SetGlobal("player_explosion_stun", V(0.0));
  for (const char* perPlayer : {"bomber_health", "bomber_next_respawn", "bomberstat_item_pick", "bomberstat_stunned",
                                "bomber_sd", "bomber_total_sd", "bomber_active", "bomber_character", "bomber_palette"})
    T::SetGlobal(perPlayer, T::Zeros(16));
  T::SetGlobal("bomber_team", T::Array({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  T::SetGlobal("bomber_online_control", T::Array({0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  for (const char* scores : {"bomber_revenge_ko", "bomber_total_revenge_ko", "bomber_ko1", "bomber_total_ko"}) {
    V rows;
    for (int i = 0; i < 16; ++i) RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(rows), i), qtx::Raw(T::Zeros(16)));
    T::SetGlobal(scores, rows);
  }
  T::SetGlobal("battle_mode", V(false));
  T::SetGlobal("battle_revenge_bomber", V(0.0));
  T::SetGlobal("team_battle", V(false));
  T::SetGlobal("ko_item_loss", V(0.0));
  T::SetGlobal("item_scatter", V(false));
  T::SetGlobal("game_rule_ko", V(static_cast<double>(Script_FindByName("null_script"))));
  T::SetGlobal("steed_bomber_ko_script", T::Builtin("ds_map_create", {}));
  T::SetGlobal("respawn_time_max", V(5.0));
  T::SetGlobal("respawn_time_increase", V(2.0));
}
