// Start values of engine globals that several subsystems read: constant
// tables, the high-score default name, the audio library's first id and
// the bucket counts of the chained hash tables.
#pragma once
#include <cstdint>

struct RefString;

// Origin names of the UI layers.
struct OriginName {
  const char* m_pName;
  int32_t m_value;
};
constexpr int32_t ORIGIN_NAME_COUNT = 10;
extern const OriginName g_OriginNames[ORIGIN_NAME_COUNT];

// The high-score table's default name: a string record "<nobody>" with one
// reference, made before the entry point runs.
extern RefString* g_pHighScoreDefaultName;

// Name of the machine type that extension libraries must be built for
// (PE machine type 0x8664).
extern const char* const g_pOwnMachineName;

// Audio library: base id of its handles, the next id handed out at start
// and the name of a sound without one.
constexpr int32_t AUDIO_BASE_ID = 400000;
constexpr int32_t AUDIO_START_NEXT_ID = AUDIO_BASE_ID + 1;
constexpr const char* AUDIO_DEFAULT_NAME = "<undefined>";

// Bucket counts of the chained hash tables (Hash).
constexpr int32_t HASH_BUCKETS_INSTANCE_IDS = 512;
constexpr int32_t HASH_BUCKETS_SURFACES = 128;
constexpr int32_t HASH_BUCKETS_VERTEX_FORMATS = 128;
constexpr int32_t HASH_BUCKETS_PHYSICS_FIXTURES = 1024;
constexpr int32_t HASH_BUCKETS_PHYSICS_DEBUG_DRAW = 512;
