#include "game/core/Commentary.h"
#include "game/sound/Sound.h"

// A new list with one sound per ".wav" file of the event's folder, in the
// order the file search gives.
QTX_SCRIPT_FILE(commentary_fill)
QTX_BUILTIN_VAR(working_directory);

QTX_SCRIPT(commentary_fill) {
  V folder = arg(0);
  V list = ds_list_create();
  V name = file_find_first(working_directory + "sound/commentary/" + folder + "/*.wav", 0);
  while (name != "") {
    V path = "sound/commentary/" + folder + "/" + name;
    V handle = sfx_add(path);
    sfx_set_group(handle, 4);
    ds_list_add(list, handle);
    name = file_find_next();
  }
  file_find_close();
  return list;
}
