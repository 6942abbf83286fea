// The small demo game that ./run.sh starts: two scripts, a global script,
// one global variable, one room in the room order and an options chunk.
#pragma once

namespace datafile {

class DataFileWriter;

void DemoGame_Describe(DataFileWriter& writer);

}  // namespace datafile
