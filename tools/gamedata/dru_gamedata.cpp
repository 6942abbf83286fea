// dru_gamedata FILE: writes the game's data file to FILE.
#include <cstdio>
#include <string>

#include "tools/datafile/DataFileWriter.h"
#include "tools/gamedata/GameData.h"

void Game_Install();

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argc > 0 ? argv[0] : "dru_gamedata");
    return 2;
  }
  Game_Install();
  datafile::DataFileWriter writer;
  datafile::GameData_Describe(writer);
  std::string error;
  if (!writer.WriteFile(argv[1], &error)) {
    std::fprintf(stderr, "dru_gamedata: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", argv[1]);
  return 0;
}
