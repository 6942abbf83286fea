#include "game/core/Grid.h"

QTX_SCRIPT_FILE(get_first_index_local_bombers)
QTX_GLOBAL(bomber_online_control);

// The first player slot this client drives; 0 when it drives none.
QTX_SCRIPT(get_first_index_local_bombers) {
  for (V i = 0; i < 32; ++i) {
    if (bomber_online_control[i] >= 0) return i;
  }
  return V(0);
}
