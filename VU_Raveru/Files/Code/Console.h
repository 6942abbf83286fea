// Console objects: every diagnostic text of the runtime goes through one.
#pragma once
#include <cstdint>

class tagIConsole {
 public:
  virtual ~tagIConsole() = default;
  // Answers true in every console.
  virtual bool IsAvailable();
  // printf-style output; the error stream console returns the appended
  // text, the others null.
  virtual const char* Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// A real console: stdout, plus the output or debug output file, the text
// callback, the debugger and OutputDebugString when they are on.
class TConsole : public tagIConsole {
 public:
  // debugFile: 0 writes the output file, 1 the debug output file.
  constexpr explicit TConsole(uint8_t debugFile) : m_fDebugFile(debugFile) {}
  const char* Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));

  uint8_t m_fDebugFile;
};

// Drops everything.
class DummyConsole : public tagIConsole {
 public:
  constexpr DummyConsole() = default;
  const char* Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
};

// Collects the text of an error report.
class TErrStreamConsole : public tagIConsole {
 public:
  static constexpr int32_t START_CAPACITY = 102400;
  static constexpr int32_t SCRATCH_SIZE = 16384;

  TErrStreamConsole();
  ~TErrStreamConsole() override;
  TErrStreamConsole(const TErrStreamConsole&) = delete;
  TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;

  const char* Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  const char* Text() const { return m_pText; }

  int32_t m_capacity;
  char* m_pText;
};

// The three process-wide consoles (never freed).
extern tagIConsole* g_pOutputConsole;
extern tagIConsole* g_pDebugConsole;
extern tagIConsole* g_pSilentConsole;

// Output settings (command line).
extern const char* g_pOutputFileName;
extern bool g_fOutputFileEnabled;
extern const char* g_pDebugOutputFileName;
extern bool g_fDebugOutputFileEnabled;
extern bool g_fOutputDebugString;
// Optional process-wide receiver of every console text.
typedef void (*TConsoleTextCallback)(const char* text);
extern TConsoleTextCallback g_pConsoleTextCallback;

// -output: the consoles also append to this file (null: off).
void Console_SetOutputFile(const char* fileName);
// -debugoutput: the debug console also appends to this file and the silent
// console starts printing like the output console (null: file off).
void Console_SetDebugOutputFile(const char* fileName);

// At most 1023 characters on the debug console (handed to extensions).
void Console_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
