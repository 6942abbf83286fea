#include "VU_Raveru/Win32/Runner_Main.h"
#include "VU_Raveru/Files/IO/IO_Input.h"

#include "VU_Raveru/Files/Extension/Extension_Packages.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/IO/File_SaveGame.h"
#include "VU_Raveru/Files/Function/Function_Misc.h"
#include "VU_Raveru/Files/IO/IO_GUI.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Object/Instance_Lifecycle.h"
#include "VU_Raveru/Files/Support/HighScore.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Debug/Debug_Support.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/IO/LoadSave_Paths.h"
#include "VU_Raveru/Files/Run/JobManager.h"
#include "VU_Raveru/Files/Function/Function_Platform.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_InputEvents.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "VU_Raveru/Files/Run/Runner_Shutdown.h"
#include "VU_Raveru/Files/Sound/Audio_Null.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn_Table.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "VU_Raveru/Win32/Window.h"
#include "VU_Raveru/Win32/Window_Crash.h"
#include "platform/win32/ErrorDialog.h"
#include "platform/win32/Files.h"
#include "platform/win32/WinMessages.h"

bool g_fRelaunch = false;
bool g_fCheckedMode = true;

namespace {
constexpr const char* kSource = "Runner_Main.cpp";
constexpr size_t kPathSize = 4096;
constexpr size_t kTidyNameSize = 2048;
constexpr size_t kRelaunchLineSize = 4096;

time_t s_startTime = 0;

// The tidy-up's rewritten name; false when the name must stay where it is
// (too long, or a part that is empty, "." or "..").
bool TidyName(const char* name, char* out) {
  size_t length = strlen(name);
  if (length >= kTidyNameSize) return false;
  const char* part = name;
  for (size_t i = 0; i <= length; ++i) {
    char c = name[i];
    if (c == '@' || c == '\0') {
      size_t partLength = (size_t)(name + i - part);
      if (partLength == 0) return false;
      if (partLength == 1 && part[0] == '.') return false;
      if (partLength == 2 && part[0] == '.' && part[1] == '.') return false;
      part = name + i + 1;
    }
    out[i] = c == '@' ? '/' : c;
  }
  return true;
}

struct TidyContext {
  int32_t m_moved;
};

void TidyOne(void* user, const char* name, uint32_t attributes) {
  if (attributes & (FILE_ATTR_READONLY | FILE_ATTR_HIDDEN | FILE_ATTR_SYSTEM | FILE_ATTR_DIRECTORY)) return;
  if (!strchr(name, '@')) return;
  char target[kTidyNameSize];
  if (!TidyName(name, target)) return;
  // Each "@" makes the folder of the text before it.
  for (char* p = target; *p; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    Files_CreateDirectory(target);
    *p = '/';
  }
  // An existing file of the new name stays; the "@" file is not moved.
  if (Files_GetAttributes(target) != FILE_ATTR_INVALID) return;
  if (Files_Rename(name, target) == 0) static_cast<TidyContext*>(user)->m_moved++;
}

void InstallDeviceHooks() {
  g_RunHooks.AudioTick = Audio_Tick;
  g_RunHooks.AudioSubTick = Audio_SubTick;
  g_RunHooks.BeginFrame = Graphics_BeginFrame;
  g_RunHooks.Present = Graphics_Present;
  g_RunHooks.pDisplayResetCount = &g_DisplayResetCountdown;
  g_RunHooks.WindowIsActive = [] { return g_WindowRecord.m_fHasFocus; };
  // Long interpreted runs keep the window answering.
  g_VMHost.ProcessMessages = ProcessMessages;
  // The asynchronous request pass and the queued game load.
  Async_InstallHooks();
  SaveGame_InstallHooks();
  // Collision events, deferred instance changes, the pause event and the
  // virtual keys.
  Collision_InstallHooks();
  InstanceLifecycle_InstallHooks();
  Plimsa_InstallHooks();
  VirtualKeys_InstallHooks();
  // Extension start and end steps, the options file's library call.
  Extension_InstallHooks();
  // The keyboard and mouse event passes.
  InputEvents_InstallHooks();
}

// The game file beside the program ("data.win"), when it opens.
void FindDataFileBesideProgram() {
  char path[kPathSize];
  if (!Files_GetProgramPath(path, sizeof(path))) return;
  char* slash = strrchr(path, '/');
  if (!slash) return;
  snprintf(slash + 1, sizeof(path) - (size_t)(slash + 1 - path), "%s", "data.win");
  FILE* f = fopen(path, "rb");
  if (!f) return;
  fclose(f);
  if (g_pGameFileName) MemoryManager::Free(g_pGameFileName);
  g_pGameFileName = MemStrDup(path);
}

void MakeGameFileAbsolute() {
  if (!g_pGameFileName) return;
  char native[kPathSize], full[kPathSize];
  if (!Files_ToNative(g_pGameFileName, native, sizeof(native))) return;
  if (!Files_GetFullPath(native, full, sizeof(full))) return;
  MemoryManager::Free(g_pGameFileName);
  g_pGameFileName = MemStrDup(full);
}
}  // namespace

int32_t Runner_TidyAtFiles() {
  TidyContext context = {0};
  Files_Find("*.*", TidyOne, &context);
  return context.m_moved;
}

bool Runner_InitPlatform() {
  try {
    // No socket table, common controls, GDI+, shared runner block or
    // primitive drawing layer on this platform.
    Timer_Init();
    TempDirectory_Create();
    HighScore_Reset();
    CRC32_CalcString("");
    Runner_StartupHook();
    setlocale(LC_CTYPE, "C.UTF-8");
    setlocale(LC_NUMERIC, "C");
    setlocale(LC_TIME, "");
    InstallDeviceHooks();
    Run_InitGlobals();
    Variable_BuiltIn_Init();
    ProcessMessages();
  } catch (XevQTXException& e) {
    Error_UnhandledException(XevQTXException::GetValue(&e));
  } catch (...) {
    return false;
  }
  return true;
}

// A start-up that cannot go on ends the run with exit code 1 (unless an
// error already set one).
bool StartUpFailed() {
  if (g_ExitCode == 0) g_ExitCode = 1;
  return false;
}

bool Runner_StartUp() {
  try {
    Run_MarkMainThread();
    g_pSilentConsole->Output("Create Error Form\n");
    static ErrorDialogRecord s_errorRecord = {nullptr, 0};
    ErrorForm_Create(&s_errorRecord);
    JobManager_Create();
    // No texture load manager with the null device.

    // A relaunch emptied the save-folder name; the game's own comes back
    // before anything reads the save area.
    SaveFolder_SetGameName();
    RunnerLoadGame(g_pGameFileName);
    if (!g_GameData.m_pData) return StartUpFailed();
    s_startTime = time(nullptr);

    g_pSilentConsole->Output("Get Resolution\n");
    // The builtin families and the chunk owners first: the first walk
    // registers the builtins and reads the extension chunk.
    Runner_SetBuiltinFamilies();
    Runner_RegisterChunkOwners();
    if (!Code_Load(g_GameData.m_pData, g_GameData.m_size)) return StartUpFailed();

    g_pSilentConsole->Output("Create Window\n");
    g_WindowFlags = g_GameHeader.m_windowFlags;
    CreateMainWindow(g_GameHeader.m_windowWidth, g_GameHeader.m_windowHeight);

    g_pSilentConsole->Output("Init Graphics\n");
    if (!Graphics_Start()) return StartUpFailed();

    g_pSilentConsole->Output("IO Init\n");
    IO_Init();

    g_pSilentConsole->Output("Process Messages\n");
    ProcessMessages();

    // The splash needs a texture of "splash.png"; the null device draws
    // none, so there is nothing to show.
    g_pSilentConsole->Output("Splash!\n");

    g_pSilentConsole->Output("Start Frame\n");
    Graphics_BeginFrame();

    // Particle textures come with the particle system.
    g_pSilentConsole->Output("Part Create Textures\n");
    g_pSilentConsole->Output("Debug Init Remote Interface\n");
    // The interpreter keeps no start-up state yet.
    g_pSilentConsole->Output("VM Init\n");
    if (g_fWallpaper) g_pSilentConsole->Output("Wallpaper Network\n");
    g_pSilentConsole->Output("Create Load Form\n");
    g_pSilentConsole->Output("Do The Work\n");

    srand((unsigned)s_startTime);
    CRC32_CalcString("");

    if (!LoadGameData()) {
      g_pDebugConsole->Output("Failed to load the game\n");
      return StartUpFailed();
    }
    g_pOutputConsole->Output("Variable_Global_Init()\n");
    Variable_Global_Init();
    g_pOutputConsole->Output("PrepareGame()\n");
    if (!PrepareGame()) return StartUpFailed();
    g_pOutputConsole->Output("Run_Start\n");
    Run_Start();
    // The audio availability event and the skeleton load-error report
    // come with the audio engine and the skeleton runtime.
  } catch (XevQTXException& e) {
    Error_UnhandledException(XevQTXException::GetValue(&e));
  }
  return true;
}

void Runner_MessageLoop() {
  while (!g_fHeadless && g_fRunning) {
    Run_Frame();
    // A runner started by game_change has taken over once a frame is shown.
    GameChange_SignalTakeover();
    if (Thread_CurrentId() == g_MainThreadId) ProcessMessages();
  }
}

void Runner_EndSession() {
  // Input devices and the profiler keep nothing to close yet.
  IO_ClearKeyboard();
  IO_ClearMouseDevice(0);
}

void Runner_PrepareRelaunch() {
  if (!g_pExitGameFile) return;
  char* line = static_cast<char*>(MemoryManager::Alloc(kRelaunchLineSize, kSource, __LINE__, true));
  snprintf(line, kRelaunchLineSize, "-game \"%s\"", g_pExitGameFile);
  if (g_pCommandLine) MemoryManager::Free(g_pCommandLine);
  g_pCommandLine = line;
  g_fRelaunch = true;
  MemoryManager::Free(g_pExitGameFile);
  g_pExitGameFile = nullptr;
  g_fGameEnding = false;
  g_fErrorOccurred = false;
  SavePrePend_Clear();
}

void Runner_ResetStartupState() {
  Window_SetCaption("", true);
  if (g_pGameFileName) MemoryManager::Free(g_pGameFileName);
  g_pGameFileName = nullptr;
  // The game folder is taken again from the next game file by the reader.
  Run_InitGlobals();
  GC_CollectFull();
  Pools_DeleteAll();
}

void SetReleaseMode(bool checked) {
  // The data-structure and vertex-buffer families have one implementation
  // set so far; only the flag changes.
  g_fCheckedMode = checked;
}

int Runner_Main(int argc, char** argv) {
  MemoryManager::Init();
  g_ExitCode = 0;
  g_MainThreadId = Thread_CurrentId();

  GameChange_AdoptHandover();
  g_pCommandLine = CommandLine_FromArguments(argc, argv);
  g_pCommandLineCopy = MemStrDup(g_pCommandLine);
  Runner_TidyAtFiles();

  do {
    g_fRelaunch = false;
    FindDataFileBesideProgram();
    CommandLine_Parse(g_pCommandLine);
    if (g_fMiniDump || g_fHeadless) Runner_InstallCrashHandlers();
    MakeGameFileAbsolute();
    if (!Runner_InitPlatform()) return 0;
    SetSchedulerResolution(1);

    if (Runner_StartUp()) {
      Window_BringToFront();
      Runner_MessageLoop();
    }
    if (!g_fRunning) Run_EndGame();

    Runner_EndSession();
    Audio_Quit();
    Window_PostMessage(WM_QUIT, 0, 0);
    Runner_Shutdown();
    Runner_PrepareRelaunch();
    Runner_ResetStartupState();
  } while (g_fRelaunch);

  EndSchedulerResolution();
  return g_ExitCode;
}
