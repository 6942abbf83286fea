#include "VU_Raveru/Files/IO/IO_Input.h"

void IO_Clear() {
  // The keyboard and mouse state arrays join here when input is built.
}
