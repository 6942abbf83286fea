#include "VU_Raveru/Files/Code/VM_ExecContext.h"

VMExec* g_pVMExec = nullptr;
