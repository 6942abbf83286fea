// The sprites of the game data file that game code names by index, with
// stand-in names by their role.
#pragma once
#include <cstdint>
#include <vector>

namespace datafile {

struct GameSprite {
  int32_t index;
  const char* name;
};
// In index order.
const std::vector<GameSprite>& GameSprites();

}  // namespace datafile
