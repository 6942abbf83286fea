#include "VU_Raveru/Files/Function/Function_Random.h"

#include <time.h>

#include <cstdint>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Support/Random.h"

bool g_fRandomSeedLocked = false;

namespace {

constexpr const char* kSeedLocked = "The random number seed is set to be read-only";

// n + 1 for n >= 0, n - 1 below: the bound of an inclusive draw. The ends
// of the 64-bit range stay where they are instead of wrapping.
int64_t InclusiveBound(int64_t n) {
  if (n >= 0) return n == INT64_MAX ? n : n + 1;
  return n == INT64_MIN ? n + 1 : n - 1;
}

// An integer between a and b, both included: two outputs.
int64_t DrawBetween(int64_t a, int64_t b) {
  int64_t low = a < b ? a : b;
  int64_t high = a < b ? b : a;
  uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low) + 1u;
  // Spans beyond 63 bits are drawn over the largest one the generator gives.
  if (span == 0 || span > static_cast<uint64_t>(INT64_MAX)) span = static_cast<uint64_t>(INT64_MAX);
  uint64_t r = static_cast<uint64_t>(Random_Int64Below(static_cast<int64_t>(span)));
  return static_cast<int64_t>(static_cast<uint64_t>(low) + r);
}

double DrawRange(double a, double b) {
  double r = Random_Real(1.0);
  return a > b ? b + r * (a - b) : a + r * (b - a);
}

// The timer's raw count: its microseconds since start plus its starting
// count, which is the monotonic clock itself.
uint64_t TimerRawCount() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec / 1000);
}

uint32_t ClockSeed() {
  uint64_t t = TimerRawCount();
  uint32_t high = static_cast<uint32_t>(t >> 32);
  uint32_t low = static_cast<uint32_t>(t);
  uint32_t middle = static_cast<uint16_t>(t >> 16);
  return (high + low) ^ middle ^ (low << 16);
}

// The first `need` arguments; missing ones read as undefined (a type error
// of the getter) instead of past the array.
RValue* Padded(RValue* pad, int need, int argc, RValue* args) {
  if (argc >= need) return args;
  for (int i = 0; i < need; ++i) {
    if (i < argc) {
      pad[i] = args[i];
    } else {
      pad[i] = RValue_Undefined();
    }
  }
  return pad;
}

}  // namespace

BUILTIN(F_Random) {
  RValue pad[1];
  args = Padded(pad, 1, argc, args);
  double n = BuiltinArg_GetReal(args, 0);
  RValue_AssignReal(result, random_direct(n));
}

BUILTIN(F_RandomRange) {
  RValue pad[2];
  args = Padded(pad, 2, argc, args);
  double b = BuiltinArg_GetReal(args, 1);
  double a = BuiltinArg_GetReal(args, 0);
  RValue_AssignReal(result, DrawRange(a, b));
}

BUILTIN(F_IRandom) {
  RValue pad[1];
  args = Padded(pad, 1, argc, args);
  int64_t n = BuiltinArg_GetInt64(args, 0);
  RValue_AssignReal(result, static_cast<double>(Random_Int64Below(InclusiveBound(n))));
}

BUILTIN(F_IRandomRange) {
  RValue pad[2];
  args = Padded(pad, 2, argc, args);
  int64_t a = BuiltinArg_GetInt64(args, 0);
  int64_t b = BuiltinArg_GetInt64(args, 1);
  RValue_AssignReal(result, static_cast<double>(DrawBetween(a, b)));
}

BUILTIN(F_Choose) {
  if (argc <= 0) {
    RValue_AssignReal(result, 0.0);
    return;
  }
  int32_t index = Random_Int(argc);
  if (index > argc - 1) index = argc - 1;
  RValue_Assign(result, &args[index]);
}

BUILTIN(F_RandomSetSeed) {
  // A locked seed stays as it is even when the report does not end the
  // script.
  if (g_fRandomSeedLocked) {
    Error_Report("%s", kSeedLocked);
    return;
  }
  RValue pad[1];
  args = Padded(pad, 1, argc, args);
  uint32_t seed = BuiltinArg_GetUInt32(args, 0);
  RValue_AssignReal(result, 0.0);
  Random_SetSeed(seed);
}

BUILTIN(F_RandomGetSeed) {
  RValue_AssignReal(result, static_cast<double>(g_RandomState.m_seed));
}

BUILTIN(F_Randomize) {
  if (g_fRandomSeedLocked) {
    Error_Report("%s", kSeedLocked);
    return;
  }
  RValue_AssignReal(result, static_cast<double>(Random_SetSeed(ClockSeed())));
}

double random_direct(double n) { return n * Random_Real(1.0); }

double random_range_direct(double a, double b) { return DrawRange(a, b); }

double irandom_direct(int64_t n) {
  // The bound is formed in double precision, as compiled code does.
  double bound = n >= 0 ? static_cast<double>(n) + 1.0 : static_cast<double>(n) - 1.0;
  int64_t m;
  if (bound >= 9223372036854775807.0)
    m = INT64_MAX;
  else if (bound <= -9223372036854775807.0)
    m = -INT64_MAX;
  else
    m = static_cast<int64_t>(bound);
  return static_cast<double>(Random_Int64Below(m));
}

double irandom_range_direct(int64_t a, int64_t b) { return static_cast<double>(DrawBetween(a, b)); }

RValue& choose_direct(RValue& result, int argc, RValue** args) {
  if (argc <= 0) {
    RValue_AssignReal(&result, 0.0);
    return result;
  }
  RValue_Assign(&result, args[Random_Int(argc)]);
  return result;
}
