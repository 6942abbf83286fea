// A script file binds every one of its functions to its global, however
// many the file holds.
#include <string>

#include "game/qtx/Script.h"
#include "support/GameCode.h"

QTX_SCRIPT_FILE(qtx_many_functions_test)

#define QTX_NUMBERED_SCRIPT(n) \
  QTX_SCRIPT(many_##n) { return V(n); }
QTX_NUMBERED_SCRIPT(1)
QTX_NUMBERED_SCRIPT(2)
QTX_NUMBERED_SCRIPT(3)
QTX_NUMBERED_SCRIPT(4)
QTX_NUMBERED_SCRIPT(5)
QTX_NUMBERED_SCRIPT(6)
QTX_NUMBERED_SCRIPT(7)
QTX_NUMBERED_SCRIPT(8)
QTX_NUMBERED_SCRIPT(9)
QTX_NUMBERED_SCRIPT(10)
QTX_NUMBERED_SCRIPT(11)
QTX_NUMBERED_SCRIPT(12)
QTX_NUMBERED_SCRIPT(13)
QTX_NUMBERED_SCRIPT(14)
QTX_NUMBERED_SCRIPT(15)
QTX_NUMBERED_SCRIPT(16)
QTX_NUMBERED_SCRIPT(17)
QTX_NUMBERED_SCRIPT(18)
QTX_NUMBERED_SCRIPT(19)
QTX_NUMBERED_SCRIPT(20)

namespace {

class ScriptFileTest : public GameCodeTest {};

TEST_F(ScriptFileTest, EveryFunctionOfALongFileIsBoundToItsGlobal) {
  for (int n = 1; n <= 20; ++n) {
    const std::string name = "many_" + std::to_string(n);
    EXPECT_EQ(Method(name.c_str()).Num(), n) << name;
  }
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
