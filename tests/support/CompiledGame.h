// Game tests whose object events, scripts and room code are C++ functions:
// the compiled code table emptied and switched on, and code entries written
// to the data file in step with their compiled rows.
#pragma once
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "support/Game.h"
#include "tools/datafile/DataFileWriter.h"

class CompiledGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    CompiledCode_Free();
    g_fCompiledCode = true;
  }

  // A code entry named name (an empty body) whose compiled row is function;
  // code entries and compiled rows share their indices.
  static int32_t AddFunction(datafile::DataFileWriter& w, const char* name, PFUNC_QTX function) {
    datafile::Bytecode body;
    body.Exit();
    int32_t index = static_cast<int32_t>(w.AddCode(name, body));
    EXPECT_EQ(CompiledCode_Add(name, function), index);
    return index;
  }
};
