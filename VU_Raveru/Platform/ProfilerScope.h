// Ends the innermost profiler scope when it goes out of scope, if the
// profiler is running.
#pragma once
#include "VU_Raveru/Files/Debug/Profiler.h"

class ProfilerScope {
 public:
  ProfilerScope(int32_t kind, int32_t id) : m_active(Profiler::IsRunning()) {
    if (m_active) Profiler::BeginScope(kind, id);
  }
  ~ProfilerScope() {
    if (m_active && Profiler::IsRunning()) Profiler::EndScope();
  }
  ProfilerScope(const ProfilerScope&) = delete;
  ProfilerScope& operator=(const ProfilerScope&) = delete;

 private:
  bool m_active;
};
