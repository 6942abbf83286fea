#include "VU_Raveru/Files/Object/Event_Context.h"

int32_t g_CurrentEventType = EVENT_TYPE_NONE;
int32_t g_CurrentEventNumber = -1;
int32_t g_CurrentEventObject = -1;
int32_t g_CurrentRoomIndex = -1;
int32_t g_CurrentEventAction = 0;
bool g_fShaderFragmentStage = false;
const char* g_pShaderName = nullptr;
