// What the error path reads of a running interpreter context. The
// interpreter owns the full record; these are the fields error reports
// and fatal errors need.
#pragma once
#include <cstdint>

struct VMExec {
  const char* m_pName;        // running code entry's name
  const void* m_pLineTable;   // its debug line table, or null
  const char* m_pSourceText;  // its source text, or null
  int32_t m_position;         // byte offset of the next instruction
  int32_t m_codeSize;         // byte size of the running code
  int32_t m_instructionPosition;  // offset of the instruction being run
};

// The innermost running context, or null when no interpreted code runs.
extern VMExec* g_pVMExec;

// Source position of the running instruction from the debug information.
struct VMSourceLocation {
  const char* m_pSourceName;  // source named by the debug information, or null
  int32_t m_line;
  const char* m_pLineText;
};
// False when the code has no debug information.
bool VM_GetSourceLocation(const VMExec* context, VMSourceLocation* out);
