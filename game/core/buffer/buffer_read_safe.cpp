#include "game/core/Buffer.h"
#include "game/online/Online.h"

// A typed read that never passes the end: with fewer bytes left than the
// type needs it reads 0, stays put and marks the message as cropped (the
// first time with a dump and a chat line when online debugging is on).
QTX_SCRIPT_FILE(buffer_read_safe)
QTX_GLOBAL(cropped_message);
QTX_GLOBAL(online_debugging);

QTX_SCRIPT(buffer_read_safe) {
  V buffer = arg(0), type = arg(1);
  V p = buffer_tell(buffer);
  V n = buffer_get_size(buffer);
  V k = buffer_sizeof(type);
  if (p >= n + 1 - k) {
    if (!cropped_message) {
      if (online_debugging) {
        buffer_save(buffer, "dump");
        net_chat_add_debug(" Warning! Cropped message");
      }
      cropped_message = true;
    }
    return V(0);
  }
  return buffer_read(buffer, type);
}
