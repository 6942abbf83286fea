#include "VU_Raveru/Files/Run/Run_Clock.h"

#include "VU_Raveru/Files/Run/Run_Thread.h"

// Starts reset: fixed stepping on, no target, nothing accumulated.
GameClock g_GameClock;

double GameClock::GetFPS() const {
  double target = m_targetFPS.load();
  if (target > 0.0 && m_fixedStep.load()) return target;
  int64_t duration = m_lastFrameDuration.load();
  if (duration < 1) return 30.0;
  return 1000000.0 / static_cast<double>(duration);
}

int64_t GameClock::Reset() {
  int64_t previous = m_lastTimestamp.load();
  m_accumulated.store(0);
  m_lastTimestamp.store(m_targetFPS.load() > 0.0 ? Timer_GetMicroseconds() : 0);
  m_lastFrameDuration.store(0);
  m_paused.store(false);
  return previous;
}

void GameClock::SetFPS(double rate) {
  m_targetFPS.store(rate);
  Reset();
}

void GameClock::Tick() {
  double target = m_targetFPS.load();
  int64_t last = m_lastTimestamp.load();
  int64_t t;
  if (target > 0.0 && m_fixedStep.load())
    t = last + static_cast<int64_t>(1000000.0 / target);
  else
    t = Timer_GetMicroseconds();
  int64_t duration = t - last;
  m_lastFrameDuration.store(duration);
  if (!m_paused.load()) m_accumulated.fetch_add(duration);
  m_lastTimestamp.store(t);
}

ClockSources g_ClockSources = {};

namespace {
bool s_dateUtc = false;
}  // namespace

int64_t Date_NowSeconds() {
  if (g_ClockSources.calendarSeconds) return g_ClockSources.calendarSeconds();
  return static_cast<int64_t>(time(nullptr));
}

void Date_SetUtc(bool utc) { s_dateUtc = utc; }
bool Date_IsUtc() { return s_dateUtc; }

struct tm Date_CurrentTm() {
  struct tm now = {};
  const time_t t = static_cast<time_t>(Date_NowSeconds());
  if (s_dateUtc)
    gmtime_r(&t, &now);
  else
    localtime_r(&t, &now);
  return now;
}
