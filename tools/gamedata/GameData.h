// The game's own data file: the stand-in for the game data that the game
// code relies on, written from the game's registered functions (scripts
// and script-file bodies at their code indices, object events) and the
// game's tables: objects, rooms, sprites and timelines at the indices and
// with the names the game code uses. Every build writes the same rows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datafile {
class DataFileWriter;

// Describes the game data file; the game's functions must be installed
// (Game_Install) so that every script finds its code index. Throws
// std::invalid_argument for a registered function that has no place in
// the file (an event of an object the file does not hold, an event name
// it cannot read, a kind of code it does not place yet).
void GameData_Describe(DataFileWriter& w);

// An object event named by its compiled function, qtx_Object_<object>_<Event>_<n>:
// the event type and number, or false when the event part cannot be read.
bool GameData_EventOfName(const std::string& event, int32_t* type, int32_t* number);

// A room layer to write, back to front.
struct LayerPlan {
  std::string name;
  int32_t depth;
  std::vector<uint32_t> cells;  // row by row; empty: no tilemap
};
// The layers of the battle room: the floor "Floor" (no tilemap yet) and
// the soft-block tilemaps "Soft0" to "Soft7" of zones 0 to 7, each with
// the soft-block palette painted at its top left.
std::vector<LayerPlan> GameData_BattleRoomLayers();

}  // namespace datafile
