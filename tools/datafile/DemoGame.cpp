#include "tools/datafile/DemoGame.h"

#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"

namespace datafile {

void DemoGame_Describe(DataFileWriter& w) {
  GeneralInfo& g = w.General();
  g.version = 17;
  g.projectName = "qtx_demo";
  g.displayName = "qtx demo";
  g.gameIds[0] = 1001;
  g.windowWidth = 640;
  g.windowHeight = 360;
  // The room order names rooms of the file: one empty room to start in.
  g.roomOrder = {0};
  AddRooms(w, {RoomDesc{"rm_demo"}});
  g.gameSpeed = 60.0f;

  Options& o = w.SetOptions();
  o.flags |= OptionFlag::kCopyOnWrite;
  o.constants = {{"@@VersionMajor", "1"}, {"@@VersionMinor", "0"}, {"demo_mode", "headless"}};

  const uint32_t score = w.AddVariable("demo_score", -5, 0);

  // score = 1; exit
  Bytecode start;
  start.PushInt(1);
  start.PopVariable(score, -5, Bytecode::kInt);
  start.Exit();
  const uint32_t startCode = w.AddCode("qtx_GlobalScript_demo_start", start);

  // return 42
  Bytecode answer;
  answer.PushInt(42);
  answer.Ret(Bytecode::kInt);
  const uint32_t answerCode = w.AddCode("qtx_Script_demo_answer", answer);

  // return score
  Bytecode readScore;
  readScore.PushVariable(score, -5);
  readScore.Ret(Bytecode::kVar);
  const uint32_t readCode = w.AddCode("qtx_Script_demo_score", readScore, 0, 1);

  w.AddScript("qtx_Script_demo_answer", static_cast<int32_t>(answerCode));
  w.AddScript("qtx_Script_demo_score", static_cast<int32_t>(readCode));
  w.AddGlobalScript(static_cast<int32_t>(startCode));
}

}  // namespace datafile
