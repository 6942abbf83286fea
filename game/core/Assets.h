// Assets of the game data file that game code names by their index in the
// asset's table (tools/gamedata writes them there): as values they are
// references to the asset.
#pragma once
#include <cstdint>

#include "game/qtx/Qtx.h"

constexpr qtx::Asset sprite_asset(int32_t index) { return {1, index}; }
constexpr qtx::Asset timeline_asset(int32_t index) { return {7, index}; }
constexpr qtx::Asset room_asset(int32_t index) { return {3, index}; }
