// dru_datawrite FILE: writes the demo game data file to FILE.
#include <cstdio>
#include <string>

#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/DemoGame.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argc > 0 ? argv[0] : "dru_datawrite");
    return 2;
  }
  datafile::DataFileWriter writer;
  datafile::DemoGame_Describe(writer);
  std::string error;
  if (!writer.WriteFile(argv[1], &error)) {
    std::fprintf(stderr, "dru_datawrite: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", argv[1]);
  return 0;
}
