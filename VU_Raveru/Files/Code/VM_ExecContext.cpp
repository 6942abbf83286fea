#include "VU_Raveru/Files/Code/VM_ExecContext.h"

VMExec* g_pVMExec = nullptr;

bool VM_GetSourceLocation(const VMExec* context, VMSourceLocation* out) {
  // The debug line reader is not part of the runtime yet, so no code has
  // usable debug information.
  (void)context;
  out->m_pSourceName = nullptr;
  out->m_line = 0;
  out->m_pLineText = nullptr;
  return false;
}
