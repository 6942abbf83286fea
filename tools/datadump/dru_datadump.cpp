// dru_datadump FILE: prints a game data file's chunks and tables as text.
#include <cstdio>
#include <string>

#include "tools/datadump/DataDump.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argc > 0 ? argv[0] : "dru_datadump");
    return 2;
  }
  datadump::ParsedFile file;
  std::string error;
  if (!datadump::DataDump_ParseFile(argv[1], file, error)) {
    std::fprintf(stderr, "dru_datadump: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::fputs(datadump::DataDump_Format(file).c_str(), stdout);
  return 0;
}
