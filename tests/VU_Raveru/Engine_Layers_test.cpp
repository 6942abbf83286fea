// The engine's layers: a file includes headers of its own layer and of the
// layers below it, never of one above. A file's layer is its folder's; a
// few files of a higher folder are least forms that lower layers need and
// belong to the lower layer. Today's includes of a higher layer are listed
// as known pairs of files: a new one fails the check, and so does a listed
// one that is gone, so the list only shrinks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/Sources.h"

namespace {

struct Layer {
  const char* name;
  // Folders ("VU_Raveru/Files/Object/"), name prefixes ("Code/VM_") and
  // files without their extension ("Run/Run_State."); the longest match
  // decides.
  std::vector<std::string> paths;
};

// Bottom up.
const std::vector<Layer>& Layers() {
  static const std::string F = "VU_Raveru/Files/";
  static const std::vector<Layer> layers = {
      {"platform", {"VU_Raveru/Platform/", "platform/", F + "Platform/"}},
      {"value runtime",
       {F + "Code/", F + "Debug/", F + "Extension/Extension_Functions.",
        // Least forms: the builtin table, variable names, builtin variables
        // and copies, the run state, threads and timers, the game clock, the
        // message box, the name tables, the error context, the sequence
        // struct.
        F + "Function/Function_Table.", F + "Variable/Variable_Names.", F + "Variable/Variable_BuiltIn.",
        F + "Variable/Variable_Clone.", F + "Run/Run_State.", F + "Run/Run_Thread.", F + "Run/Run_Clock.",
        F + "Run/Run_MessageBox.", F + "Object/Object_Names.", F + "Object/Event_Names.", F + "Object/Event_Context.",
        F + "Room/Room_Names.", F + "Timeline/Timeline_Names.", F + "Sprite/Asset_Names.",
        F + "Sequence/Sequence_Struct."}},
      {"instances",
       {F + "Object/", F + "Room/", F + "Path/", F + "Motion/", F + "Timeline/", F + "Sprite/", F + "Sequence/",
        F + "Tags/", F + "Variable/",
        // The run-loop state and the hooks every subsystem fills.
        F + "Run/Run_Frame."}},
      {"interpreter", {F + "Code/VM_"}},
      // Input, HTTP, saves and files, support routines, the GPU and drawing
      // (Graphics, Graphics_API ...), tilesets, fonts, sound.
      {"services",
       {F + "IO/", F + "Http/", F + "Support/", F + "Graphics", F + "Background/", F + "Font/", F + "Sound/"}},
      {"builtins", {F + "Function/", F + "Buffer/"}},
      // The extension packages, native libraries and the interface handed
      // to them reach every subsystem.
      {"shell", {F + "Run/", "VU_Raveru/Win32/", F + "Extension/"}},
  };
  return layers;
}

// The layer of a file or header by its path from the top of the tree; -1
// when no layer holds it.
int LayerOf(const std::string& path) {
  int layer = -1;
  size_t best = 0;
  const std::vector<Layer>& layers = Layers();
  for (size_t i = 0; i < layers.size(); ++i)
    for (const std::string& p : layers[i].paths)
      if (p.size() > best && path.compare(0, p.size(), p) == 0) {
        best = p.size();
        layer = static_cast<int>(i);
      }
  return layer;
}

using Pair = std::pair<std::string, std::string>;  // file, the header it includes

// Today's includes of a higher layer.
const std::vector<Pair> kKnownUpward = {
    // Platform pieces built on engine parts: the profiler's scope, HTTP and
    // system answers as data structures.
    {"VU_Raveru/Platform/ProfilerScope.h", "VU_Raveru/Files/Debug/Profiler.h"},
    {"platform/linux/HttpClient.cpp", "VU_Raveru/Files/Code/Console.h"},
    {"platform/linux/HttpClient.cpp", "VU_Raveru/Files/Function/Function_DS_Map.h"},
    {"platform/linux/HttpClient.cpp", "VU_Raveru/Files/Function/Function_DS_Tables.h"},
    {"platform/linux/HttpClient.cpp", "VU_Raveru/Files/Http/Http_Request.h"},
    {"platform/linux/OS_Info.cpp", "VU_Raveru/Files/Code/RefString.h"},
    {"platform/linux/OS_Info.cpp", "VU_Raveru/Files/Function/Function_DS_Map.h"},
    {"platform/linux/OS_Info.cpp", "VU_Raveru/Files/Function/Function_DS_Tables.h"},
    // The value runtime reaching instances, method values, the buffer form, the
    // interpreter's context on the error path, input and the shutdown.
    {"VU_Raveru/Files/Code/Code_Args.cpp", "VU_Raveru/Files/Object/Instance.h"},
    {"VU_Raveru/Files/Code/Code_Call.cpp", "VU_Raveru/Files/Function/Function_Method.h"},
    {"VU_Raveru/Files/Code/Code_Call.cpp", "VU_Raveru/Files/Object/Instance.h"},
    {"VU_Raveru/Files/Code/Code_Call.cpp", "VU_Raveru/Files/Object/Instance_Lists.h"},
    {"VU_Raveru/Files/Code/Code_Conversions.cpp", "VU_Raveru/Files/Buffer/Buffer.h"},
    {"VU_Raveru/Files/Code/Code_Conversions.cpp", "VU_Raveru/Files/Object/Instance.h"},
    {"VU_Raveru/Files/Code/Code_Error.cpp", "VU_Raveru/Files/Code/VM_ExecContext.h"},
    {"VU_Raveru/Files/Code/Code_Error.cpp", "VU_Raveru/Files/IO/IO_Input.h"},
    {"VU_Raveru/Files/Code/Code_Error.cpp", "VU_Raveru/Files/Run/Runner_Shutdown.h"},
    {"VU_Raveru/Files/Code/Code_Exception.cpp", "VU_Raveru/Files/Function/Function_Method.h"},
    {"VU_Raveru/Files/Code/Code_Object.cpp", "VU_Raveru/Files/Function/Function_Method.h"},
    {"VU_Raveru/Files/Code/Code_Object.cpp", "VU_Raveru/Files/Object/Instance_Lists.h"},
    {"VU_Raveru/Files/Code/Code_Property.cpp", "VU_Raveru/Files/Object/Instance.h"},
    {"VU_Raveru/Files/Debug/Debug_Support.cpp", "VU_Raveru/Files/Buffer/Buffer.h"},
    // The data-file reader finding the game file and its options (the save
    // area, the ini file) and resetting and freeing what a load made.
    {"VU_Raveru/Files/Code/Code_Load.cpp", "VU_Raveru/Files/IO/IniFile.h"},
    {"VU_Raveru/Files/Code/Code_Load.cpp", "VU_Raveru/Files/IO/LoadSave.h"},
    {"VU_Raveru/Files/Code/Code_Load.cpp", "VU_Raveru/Files/Object/Instance_Lists.h"},
    {"VU_Raveru/Files/Code/Code_Load.cpp", "VU_Raveru/Files/Run/Options.h"},
    {"VU_Raveru/Files/Code/Code_Load.cpp", "VU_Raveru/Files/Sprite/Sprite_Table.h"},
    {"VU_Raveru/Files/Code/Code_Load.cpp", "VU_Raveru/Files/Background/Tileset.h"},
    // Least forms whose sources reach their subsystem or the shell.
    {"VU_Raveru/Files/Object/Object_Names.cpp", "VU_Raveru/Files/Object/Instance_Lists.h"},
    {"VU_Raveru/Files/Run/Run_MessageBox.cpp", "VU_Raveru/Win32/Window.h"},
    {"VU_Raveru/Files/Run/Run_State.cpp", "VU_Raveru/Files/Sound/Audio_Null.h"},
    {"VU_Raveru/Files/Run/Run_State.cpp", "VU_Raveru/Win32/Window.h"},
    {"VU_Raveru/Files/Timeline/Timeline_Names.cpp", "VU_Raveru/Files/Timeline/Timeline.h"},
    // Instances reaching options, the room driver's current room and services;
    // the frame loop calling the room driver and the job manager.
    {"VU_Raveru/Files/Object/Collision_BBox.cpp", "VU_Raveru/Files/Run/Options.h"},
    {"VU_Raveru/Files/Object/Collision_Trees.cpp", "VU_Raveru/Files/Run/Options.h"},
    {"VU_Raveru/Files/Object/Event_Dispatch.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/Object/Event_Passes.cpp", "VU_Raveru/Files/Http/Http_Request.h"},
    {"VU_Raveru/Files/Object/Event_Passes.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/Object/Instance_Iterator.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/Object/Instance_Lifecycle.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/Path/Path_Main.cpp", "VU_Raveru/Files/Graphics_API/Graphics_Null.h"},
    {"VU_Raveru/Files/Room/Room_Contents.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/Room/Room_Table.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/Run/Run_Frame.cpp", "VU_Raveru/Files/Run/JobManager.h"},
    {"VU_Raveru/Files/Run/Run_Frame.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    // Variables by id reaching method values and buffers; the table of builtin
    // variables reaching every subsystem's state.
    {"VU_Raveru/Files/Variable/Variable_Access.cpp", "VU_Raveru/Files/Buffer/Buffer.h"},
    {"VU_Raveru/Files/Variable/Variable_Access.cpp", "VU_Raveru/Files/Function/Function_Method.h"},
    {"VU_Raveru/Files/Variable/Variable_BuiltIn_Table.cpp", "VU_Raveru/Files/Function/Function_Misc.h"},
    {"VU_Raveru/Files/Variable/Variable_BuiltIn_Table.cpp", "VU_Raveru/Files/IO/IO_Input.h"},
    {"VU_Raveru/Files/Variable/Variable_BuiltIn_Table.cpp", "VU_Raveru/Files/IO/LoadSave.h"},
    {"VU_Raveru/Files/Variable/Variable_BuiltIn_Table.cpp", "VU_Raveru/Files/IO/LoadSave_Paths.h"},
    {"VU_Raveru/Files/Variable/Variable_BuiltIn_Table.cpp", "VU_Raveru/Files/Run/Run_GameValues.h"},
    {"VU_Raveru/Files/Variable/Variable_BuiltIn_Table.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    // Services reaching the data structures, buffers and the shell's state.
    {"VU_Raveru/Files/Graphics_API/Graphics_Null.cpp", "VU_Raveru/Win32/Window.h"},
    {"VU_Raveru/Files/Graphics_API/Image_Decode.cpp", "VU_Raveru/Files/Run/JobManager.h"},
    {"VU_Raveru/Files/Http/Http_Request.cpp", "VU_Raveru/Files/Function/Function_DS_Map.h"},
    {"VU_Raveru/Files/Http/Http_Request.cpp", "VU_Raveru/Files/Function/Function_DS_Tables.h"},
    {"VU_Raveru/Files/Http/Http_Request.cpp", "VU_Raveru/Files/Run/Run_GameValues.h"},
    {"VU_Raveru/Files/Http/Http_Request.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/IO/File_Objects.cpp", "VU_Raveru/Files/Buffer/Buffer.h"},
    {"VU_Raveru/Files/IO/File_SaveGame.cpp", "VU_Raveru/Files/Buffer/Buffer.h"},
    {"VU_Raveru/Files/IO/File_SaveGame.cpp", "VU_Raveru/Files/Run/Run_GameValues.h"},
    {"VU_Raveru/Files/IO/File_SaveGame_Rooms.cpp", "VU_Raveru/Files/Buffer/Buffer.h"},
    {"VU_Raveru/Files/IO/File_SaveGame_Rooms.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/IO/IO_Dialogs.cpp", "VU_Raveru/Files/Function/Function_DS_Map.h"},
    {"VU_Raveru/Files/IO/IO_Dialogs.cpp", "VU_Raveru/Win32/Window.h"},
    {"VU_Raveru/Files/IO/IO_GUI.cpp", "VU_Raveru/Win32/Window.h"},
    {"VU_Raveru/Files/IO/IO_Gamepad.cpp", "VU_Raveru/Win32/Runner_CommandLine.h"},
    {"VU_Raveru/Files/IO/IO_Input.cpp", "VU_Raveru/Files/Buffer/Buffer.h"},
    {"VU_Raveru/Files/IO/IO_Input.cpp", "VU_Raveru/Files/Function/Function_DS_Map.h"},
    {"VU_Raveru/Files/IO/IO_Input.cpp", "VU_Raveru/Files/Function/Function_UTF8.h"},
    {"VU_Raveru/Files/IO/IO_Input.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/IO/IO_Input.cpp", "VU_Raveru/Win32/Runner_CommandLine.h"},
    {"VU_Raveru/Files/IO/IO_Input.cpp", "VU_Raveru/Win32/Window.h"},
    {"VU_Raveru/Files/IO/LoadSave.cpp", "VU_Raveru/Files/Function/Function_DS_Tables.h"},
    {"VU_Raveru/Files/IO/LoadSave.cpp", "VU_Raveru/Files/Run/JobManager.h"},
    {"VU_Raveru/Files/IO/LoadSave.cpp", "VU_Raveru/Win32/Runner_CommandLine.h"},
    {"VU_Raveru/Files/Support/HighScore.cpp", "VU_Raveru/Files/Run/Globals_Start.h"},
    // Builtins reaching the shell's state: options, the command line, the room
    // driver, the window.
    {"VU_Raveru/Files/Buffer/Buffer.cpp", "VU_Raveru/Win32/Runner_CommandLine.h"},
    {"VU_Raveru/Files/Function/Function_DS_Grid.cpp", "VU_Raveru/Win32/Runner_Main.h"},
    {"VU_Raveru/Files/Function/Function_DS_Tables.cpp", "VU_Raveru/Files/Run/Run_GameValues.h"},
    {"VU_Raveru/Files/Function/Function_Debug.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/Function/Function_Debug.cpp", "VU_Raveru/Win32/Runner_CommandLine.h"},
    {"VU_Raveru/Files/Function/Function_Http.cpp", "VU_Raveru/Win32/Runner_CommandLine.h"},
    {"VU_Raveru/Files/Function/Function_Instance.cpp", "VU_Raveru/Files/Run/Options.h"},
    {"VU_Raveru/Files/Function/Function_Instance.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/Function/Function_Interaction.cpp", "VU_Raveru/Win32/Window.h"},
    {"VU_Raveru/Files/Function/Function_ObjectRoom.cpp", "VU_Raveru/Files/Run/Run_Room.h"},
    {"VU_Raveru/Files/Function/Function_Misc.cpp", "VU_Raveru/Files/Run/Options.h"},
    {"VU_Raveru/Files/Function/Function_Misc.cpp", "VU_Raveru/Win32/Runner_CommandLine.h"},
    {"VU_Raveru/Files/Function/Function_Misc.cpp", "VU_Raveru/Win32/Runner_Main.h"},
    {"VU_Raveru/Files/Function/Function_Misc.cpp", "VU_Raveru/Win32/Window.h"},
    {"VU_Raveru/Files/Function/Function_Parameter.cpp", "VU_Raveru/Win32/Runner_CommandLine.h"},
    {"VU_Raveru/Files/Function/Function_Url.cpp", "VU_Raveru/Win32/Runner_CommandLine.h"},
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// What breaks the layers in the files, each as "path:line: ..." (or
// "path: ..."), then the known pairs that are gone.
std::vector<std::string> LayerProblems(const std::vector<SourceFile>& files, const std::vector<Pair>& known) {
  const std::vector<Layer>& layers = Layers();
  const std::set<Pair> listed(known.begin(), known.end());
  std::set<Pair> unused = listed;
  std::vector<std::string> out;
  for (const SourceFile& f : files) {
    const int from = LayerOf(f.path);
    if (from < 0) {
      out.push_back(f.path + ": in no layer; give its folder one here and in ARCHITECTURE.md");
      continue;
    }
    for (const IncludeLine& inc : Includes(f)) {
      if (inc.delimiter == '<') continue;
      const std::string where = f.Where(inc.index) + ": ";
      if (inc.delimiter != '"') {
        out.push_back(where + "an include that names no header: " + f.lines[inc.index]);
        continue;
      }
      const int to = LayerOf(inc.name);
      if (to < 0 || inc.name.find("..") != std::string::npos) {
        out.push_back(where + "includes " + Quoted(inc.name) + ", which is no engine header by its path from the top");
        continue;
      }
      if (to <= from) continue;
      if (listed.count({f.path, inc.name}) > 0) {
        unused.erase({f.path, inc.name});
        continue;
      }
      out.push_back(where + "includes " + Quoted(inc.name) + ": " + layers[from].name + " includes " +
                    layers[to].name);
    }
  }
  for (const Pair& p : unused)
    out.push_back(p.first + ": includes " + Quoted(p.second) + " no more; take the pair off the list");
  return out;
}

TEST(EngineLayersTest, NoFileIncludesAHigherLayerBeyondTheKnownPairs) {
  std::vector<SourceFile> files;
  for (const char* folder : {"VU_Raveru", "platform"})
    for (SourceFile& f : SourceTree(folder)) files.push_back(std::move(f));
  EXPECT_GT(files.size(), 200u);
  const std::vector<std::string> problems = LayerProblems(files, kKnownUpward);
  EXPECT_TRUE(problems.empty()) << "includes against the layers:\n" << Joined(problems);

  // The interpreter depends on nothing above it.
  const int interpreter = LayerOf("VU_Raveru/Files/Code/VM_Exec.cpp");
  EXPECT_EQ(Layers()[interpreter].name, std::string("interpreter"));
  for (const Pair& p : kKnownUpward) EXPECT_NE(LayerOf(p.first), interpreter) << p.first;
}

TEST(EngineLayersTest, EachIncludeAgainstTheLayersIsNamedByFileAndLine) {
  const std::vector<SourceFile> files = {
      {"VU_Raveru/Files/Code/RefArray.cpp",
       {
           "#include \"VU_Raveru/Files/Code/RefArray.h\"",   // its own layer
           "#include <cstring>",                             // the standard library
           "#include \"VU_Raveru/Platform/MemoryManager.h\"",  // below
           "#include \"VU_Raveru/Files/Run/Run_State.h\"",     // a least form of its layer
           "#include \"VU_Raveru/Files/Object/Instance.h\"",   // above, known
           "#include \"VU_Raveru/Files/Function/Function_Math.h\"",
           "  # include \"VU_Raveru/Win32/Window.h\"",
           "#include \"game/qtx/Qtx.h\"",
           "#include \"../Object/Instance.h\"",
           "#include HEADER",
           "// #include \"VU_Raveru/Win32/Window.h\"",
       }},
      {"VU_Raveru/Files/Code/VM_Exec.cpp", {"#include \"VU_Raveru/Files/Run/Run_Room.h\""}},
      {"VU_Raveru/Files/Run/Run_State.cpp", {"#include \"VU_Raveru/Files/Object/Instance_Lists.h\""}},
      {"VU_Raveru/Files/Run/Run_Room.cpp", {"#include \"VU_Raveru/Files/Function/Function_Math.h\""}},
      {"VU_Raveru/Files/Physics/Physics_World.cpp", {"#include \"VU_Raveru/Files/Code/RValue.h\""}},
  };
  const std::vector<Pair> known = {
      {"VU_Raveru/Files/Code/RefArray.cpp", "VU_Raveru/Files/Object/Instance.h"},
      {"VU_Raveru/Files/Code/Code_Call.cpp", "VU_Raveru/Files/Object/Instance.h"},
  };
  const std::vector<std::string> expected = {
      "VU_Raveru/Files/Code/RefArray.cpp:6: includes \"VU_Raveru/Files/Function/Function_Math.h\": value runtime "
      "includes builtins",
      "VU_Raveru/Files/Code/RefArray.cpp:7: includes \"VU_Raveru/Win32/Window.h\": value runtime includes shell",
      "VU_Raveru/Files/Code/RefArray.cpp:8: includes \"game/qtx/Qtx.h\", which is no engine header by its path from "
      "the top",
      "VU_Raveru/Files/Code/RefArray.cpp:9: includes \"../Object/Instance.h\", which is no engine header by its path "
      "from the top",
      "VU_Raveru/Files/Code/RefArray.cpp:10: an include that names no header: #include HEADER",
      "VU_Raveru/Files/Code/VM_Exec.cpp:1: includes \"VU_Raveru/Files/Run/Run_Room.h\": interpreter includes shell",
      "VU_Raveru/Files/Run/Run_State.cpp:1: includes \"VU_Raveru/Files/Object/Instance_Lists.h\": value runtime "
      "includes instances",
      "VU_Raveru/Files/Physics/Physics_World.cpp: in no layer; give its folder one here and in ARCHITECTURE.md",
      "VU_Raveru/Files/Code/Code_Call.cpp: includes \"VU_Raveru/Files/Object/Instance.h\" no more; take the pair "
      "off the list",
  };
  EXPECT_EQ(LayerProblems(files, known), expected);
}

}  // namespace
