// Where the running code is, for error headings: written by event
// dispatch, timelines, room start and the shader loader.
#pragma once
#include <cstdint>

constexpr int32_t EVENT_TYPE_ROOM_CREATION = -2;
constexpr int32_t EVENT_TYPE_NONE = -1;  // also shader compilation
constexpr int32_t EVENT_TYPE_TIMELINE = 100000;

// Object event type, or one of the values above.
extern int32_t g_CurrentEventType;
// Event number, or the time step of a timeline moment.
extern int32_t g_CurrentEventNumber;
// Object index, or timeline index.
extern int32_t g_CurrentEventObject;
extern int32_t g_CurrentRoomIndex;
// 0-based action number.
extern int32_t g_CurrentEventAction;
// Shader being compiled: fragment stage when set, else vertex.
extern bool g_fShaderFragmentStage;
extern const char* g_pShaderName;
