// The game's own data file: the stand-in for the game data that the game
// code relies on, written from the game's registered functions (scripts
// and script-file bodies at their code indices) and the game's tables.
#pragma once

namespace datafile {
class DataFileWriter;

// Describes the game data file; the game's functions must be installed
// (Game_Install) so that every script finds its code index.
void GameData_Describe(DataFileWriter& w);
}  // namespace datafile
