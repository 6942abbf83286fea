// A scripted room start of a battle: the battle room of the game's data
// file entered, then the tile side of a rule's room-start hook in its
// order, with the steps of other subsystems supplied by the test:
//
//   stage configuration (map_config)   -> steps.stage
//   tilesy_standardize_arena
//   layout markers writing their tiles -> steps.markers
//   tilesy_soft_prepare_layers
//   item outcome and bomber spawns     -> steps.spawns
//   soft-block fill of the round       -> steps.fill
//   tilesy_soft_render_all
//
// Each step that ran is named in the returned list, in order.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "game/core/Rooms.h"
#include "game/qtx/Qtx_Engine.h"

namespace battleroom {

struct Steps {
  std::function<void()> stage, markers, spawns, fill;
};

// Runs a game script by name without arguments, self or other.
inline void RunScript(const char* name) {
  qtx::V result;
  Script_Run(Script_FindByName(name), nullptr, nullptr, 0, qtx::Raw(result), nullptr);
}

inline std::vector<std::string> Start(const Steps& steps) {
  std::vector<std::string> ran;
  auto step = [&ran](const char* name, const std::function<void()>& f) {
    if (f) f();
    ran.emplace_back(name);
  };
  auto script = [&ran](const char* name) {
    RunScript(name);
    ran.emplace_back(name);
  };
  if (g_CurrentRoom != rm_battle_classic1s) SwitchRoom(rm_battle_classic1s);
  step("stage", steps.stage);
  script("tilesy_standardize_arena");
  step("markers", steps.markers);
  script("tilesy_soft_prepare_layers");
  step("spawns", steps.spawns);
  step("fill", steps.fill);
  script("tilesy_soft_render_all");
  return ran;
}

}  // namespace battleroom
