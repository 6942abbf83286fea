#include "VU_Raveru/Files/Code/VM_ExecContext.h"

VMExec* g_pVMExec = nullptr;
VMHost g_VMHost;
bool g_fVMTrace = false;
