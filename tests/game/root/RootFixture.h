// The root object's tests: the game started from its own data file in
// private folders, with "config.ini", the locale and the command line
// given before the start, and helpers that reach the root object.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "game/core/Objects.h"
#include "support/GameFolders.h"


class RootTest : public GameFoldersTest {
 protected:
  void BeforeStart() override {
    setenv("LANG", m_locale.c_str(), 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    if (!m_config.empty()) Write(Save() + "config.ini", m_config);
    if (!m_words.empty()) {
      g_ArgumentCount = static_cast<int32_t>(m_words.size());
      for (size_t i = 0; i < m_words.size(); ++i) g_ArgumentList[i] = const_cast<char*>(m_words[i]);
    }
  }
  void TearDown() override {
    GameFoldersTest::TearDown();
    for (int32_t i = 0; i < g_ArgumentCount && i < 8; ++i) g_ArgumentList[i] = nullptr;
    g_ArgumentCount = 0;
  }

 public:
  static V Root() {
    V v;
    RValue_InitObject(qtx::Raw(v), Instance_FindFirst(obj_global));
    return v;
  }
  static V RootVar(const char* name) { return Field(Root(), name); }
  static double Num(const char* global) { return Global(global).Num(); }
  // Element k of the array in `in_button`[p][b], -999999 when missing.
  static double Binding(int p, int b, int k) { return At(Global("in_button")[p][b], k); }
  static double Bindings(int p, int b) { return Builtin("array_length", {Global("in_button")[p][b]}).Num(); }
  static void Event(int32_t type, int32_t number) {
    PerformInstanceEvent(InstanceOf(Root()), InstanceOf(Root()), type, number);
  }
  static void GameEnd() { Event(EVENT_TYPE_OTHER, 3); }
  static void BeginStep() { Event(EVENT_TYPE_STEP, 1); }

  std::string m_config;
  std::string m_locale = "en_US.UTF-8";
  std::vector<const char*> m_words;
};
