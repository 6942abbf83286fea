#include "VU_Raveru/Files/Run/Globals_Start.h"

#include "VU_Raveru/Files/Code/RefString.h"

const OriginName g_OriginNames[ORIGIN_NAME_COUNT] = {
    {"TopLeft", 0},    {"TopCentre", 1},    {"TopRight", 2},    {"MiddleLeft", 3}, {"MiddleCentre", 4},
    {"MiddleRight", 5}, {"BottomLeft", 6}, {"BottomCentre", 7}, {"BottomRight", 8}, {"Custom", 9},
};

namespace {
RefString* MakeHighScoreDefaultName() {
  static const char kName[] = "<nobody>";
  RefString* name = new RefString;
  name->m_pText = String_Duplicate(kName);
  name->m_refCount = 1;
  name->m_size = static_cast<int32_t>(sizeof(kName) - 1);
  return name;
}
}  // namespace

RefString* g_pHighScoreDefaultName = MakeHighScoreDefaultName();

const char* const g_pOwnMachineName = "x64/AMD64";
