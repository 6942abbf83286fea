#include "VU_Raveru/Files/Run/Runner_Shutdown.h"

void Runner_Shutdown() {
  // The subsystems that own state to free join this sequence as they are
  // built; none does yet.
}
