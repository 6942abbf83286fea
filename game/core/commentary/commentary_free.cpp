#include "game/core/Commentary.h"

QTX_SCRIPT_FILE(commentary_free)
QTX_SELF(cm);
QTX_SELF(cml);

QTX_SCRIPT(commentary_free) {
  for (V i = 0; i < cml; ++i) ds_list_destroy(cm[i]);
  return V();
}
