// A private folder tree per test: the per-user data folder, the home and
// temporary folders and the game folder all live under one fresh folder in
// /tmp, and the current directory is the game folder.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "platform/win32/Files.h"

class FileSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryManager::Init();
    char pattern[] = "/tmp/dru-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    for (const char* sub : {"/data", "/home", "/tmp", "/game", "/elsewhere"})
      ASSERT_EQ(mkdir((m_root + sub).c_str(), 0755), 0);
    setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    setenv("HOME", (m_root + "/home").c_str(), 1);
    setenv("TMPDIR", (m_root + "/tmp").c_str(), 1);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    m_oldCwd = cwd;
    Cd(Game());
    ProgramDirectory_Init((Game() + "/data.win").c_str());
    Texts().clear();
    g_pConsoleTextCallback = [](const char* text) { Texts() += text; };
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    if (chdir(m_oldCwd.c_str()) != 0) ADD_FAILURE() << "chdir back";
    Directory_RemoveTree(m_root.c_str());
  }

  static std::string& Texts() {
    static std::string texts;
    return texts;
  }
  static void Cd(const std::string& folder) { ASSERT_EQ(chdir(folder.c_str()), 0) << folder; }

  std::string Game() const { return m_root + "/game"; }
  std::string Save() const { return m_root + "/data/dru/"; }
  std::string Elsewhere() const { return m_root + "/elsewhere"; }

  static void WriteText(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  static std::string ReadText(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    std::string s;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) s.append(buffer, n);
    fclose(f);
    return s;
  }
  static std::string MapSave(const char* name, int32_t* status = nullptr) {
    char out[2048] = "junk";
    const int32_t s = LoadSave_MapSavePath(out, sizeof out, name);
    if (status) *status = s;
    return out;
  }
  static std::string MapBundle(const char* name, int32_t* status = nullptr) {
    char out[2048] = "junk";
    const int32_t s = LoadSave_MapBundlePath(out, sizeof out, name);
    if (status) *status = s;
    return out;
  }

  std::string m_root;
  std::string m_oldCwd;
};
