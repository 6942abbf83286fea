// The game clock: run time, the last frame's timestamp and duration, and
// the target rate. Its values are read from other threads (the collector's
// background thread paces itself by the frame rate), so they are atomic.
#pragma once
#include <atomic>
#include <cstdint>
#include <ctime>

class GameClock {
 public:
  // The target rate when one is set and fixed stepping is on; otherwise
  // 1,000,000 / the last frame duration (30 when that is below 1).
  double GetFPS() const;
  // Accumulated time 0; last timestamp now when a target is set, else 0;
  // last frame duration 0; not paused. Returns the previous last timestamp.
  int64_t Reset();
  // Target rate, then as Reset.
  void SetFPS(double rate);
  // Advances to this frame's timestamp.
  void Tick();

  std::atomic<int64_t> m_accumulated{0};
  std::atomic<int64_t> m_lastTimestamp{0};
  std::atomic<bool> m_paused{false};
  std::atomic<bool> m_fixedStep{true};
  std::atomic<double> m_targetFPS{0.0};
  std::atomic<int64_t> m_lastFrameDuration{0};
};

extern GameClock g_GameClock;

// Stand-ins for the two clocks a run reads, so that a run repeats exactly
// (a test hook): the microsecond timer of Timer_GetMicroseconds
// (current_time, delta_time, the game clock) and the calendar in seconds
// since 1970 (date_current_datetime, current_year ... current_second). A
// null entry reads the system's clock; sleeps always keep to the system's.
struct ClockSources {
  int64_t (*microseconds)();
  int64_t (*calendarSeconds)();
};
extern ClockSources g_ClockSources;

// Seconds since 1970 now, from the calendar stand-in when one is set.
int64_t Date_NowSeconds();

// The zone of dates (the date builtins) and of the current_* variables:
// local time (the default) or UTC.
void Date_SetUtc(bool utc);
bool Date_IsUtc();
// The current time broken down in that zone.
struct tm Date_CurrentTm();
