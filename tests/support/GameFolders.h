// Game code tests with the game's folders and the stand-ins of
// GameStandIns.h: a private installation folder (the working directory)
// and save folder made before the game loads, stand-in builtins entered
// before the link-up, stub scripts answered by the test, and small helpers
// for files, buffers, instances and input.
#pragma once
#include <string>
#include <vector>

#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "support/GameCode.h"
#include "support/GameStandIns.h"
#include "support/Values.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"

class GameFoldersTest : public GameCodeTest {
 protected:
  void SetUp() override {
    m_folders.Open();
    BeforeLinkUp() = standins::Install;
    BeforeStart();
    GameCodeTest::SetUp();
  }
  // Runs once the folders exist, before the game loads and its first room
  // starts (files the game reads at start are written here).
  virtual void BeforeStart() {}
  void TearDown() override {
    GameCodeTest::TearDown();
    m_folders.Close();
  }

 public:
  std::string Game() const { return m_folders.Game(); }
  std::string Save() const { return m_folders.Save(); }
  // Writes a file under a folder, making the folders on the way.
  static void Write(const std::string& path, const std::string& text) {
    File_CreateParentDirectories(path.c_str());
    Folders::WriteText(path, text);
  }
  static std::string Read(const std::string& path) {
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
      char chunk[4096];
      for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
      fclose(f);
    }
    return text;
  }
  static std::string& ConsoleText() { return Folders::Texts(); }

  static V Str(const char* text) { return V(text); }
  static std::string Text(const V& v) {
    return RValue_Kind(qtx::Raw(v)) == VALUE_STRING ? RValue_GetStringOrEmpty(qtx::Raw(v)) : "<not a string>";
  }

  // Calls a builtin by name with game values.
  static V Builtin(const char* name, std::initializer_list<V> args) {
    std::vector<RValue> values;
    for (const V& a : args) values.push_back(*qtx::Raw(a));
    V result;
    CallBuiltin(qtx::Raw(result), name, values);
    return result;
  }

  // A fixed buffer of size bytes, with bytes written from its start.
  static V NewBuffer(int32_t size, std::initializer_list<int> bytes = {}) {
    V b = Builtin("buffer_create", {V(size), V(0), V(1)});
    for (int byte : bytes) Builtin("buffer_write", {b, V(1), V(byte)});
    Builtin("buffer_seek", {b, V(0), V(0)});
    return b;
  }
  // count bytes of the buffer from offset, as unsigned numbers.
  static std::vector<int> Bytes(const V& buffer, int32_t offset, int32_t count) {
    std::vector<int> out;
    for (int32_t i = 0; i < count; ++i)
      out.push_back(Builtin("buffer_peek", {buffer, V(offset + i), V(1)}).Int());
    return out;
  }
  static double Tell(const V& buffer) { return Builtin("buffer_tell", {buffer}).Num(); }

  // An instance of an object of the game's data file, as a value.
  static V NewInstance(int32_t object) {
    CInstance* inst = Instance_CreateDepth(object, 0, 0, 0, nullptr, nullptr);
    V v;
    RValue_InitObject(qtx::Raw(v), inst);
    return v;
  }
  static CInstance* InstanceOf(const V& v) { return reinterpret_cast<CInstance*>(qtx::Raw(v)->pObj); }
  static bool Deactivated(const V& v) { return (InstanceOf(v)->m_instFlags & INSTFLAG_DEACTIVATED) != 0; }
  static V Field(const V& target, const char* name) {
    RValue* slot = qtx::Raw(target)->pObj->FindOwnVariable(Variable_Find(name));
    return slot ? V(qtx::Of(*slot)) : V();
  }
  static void SetField(const V& target, const char* name, const V& value) {
    RValue_Assign(qtx::Raw(target)->pObj->GetVariableForWrite(Variable_FindOrAdd(name)), qtx::Raw(value));
  }

  // Key key went down in this step (and, for a key, keyboard_key names it).
  static void PressKey(int32_t key) {
    IO_ClearKeyboard();
    g_IO.m_keyPressed[key] = 1;
    g_IO.m_keyHeld[key] = 1;
    RValue k = testvalues::Real(key);
    Variable_BuiltIn_Set(nullptr, Variable_BuiltIn_Find("keyboard_key"), ARRAY_NO_INDEX, &k);
  }
  static void ReleaseKeys() { IO_ClearKeyboard(); }

 private:
  // The private folder tree of FileSandbox, opened and closed around the
  // game's own set-up.
  struct Folders : FileSandbox {
    void TestBody() override {}
    void Open() { FileSandbox::SetUp(); }
    void Close() { FileSandbox::TearDown(); }
    using FileSandbox::Game;
    using FileSandbox::Save;
    using FileSandbox::Texts;
    using FileSandbox::WriteText;
  };
  Folders m_folders;
};
