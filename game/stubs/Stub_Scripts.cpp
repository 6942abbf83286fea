// Game scripts that other sources call before their own sources exist.
// Each answers as a logged no-op returning undefined; the source that
// defines a script takes its line out of this list.
#include "game/online/Online.h"
#include "game/sound/Sound.h"

// Online session protocol.
QTX_STUB_SCRIPT(net_chat_add_debug)

// Game sound.
QTX_STUB_SCRIPT(sfx_add)
QTX_STUB_SCRIPT(sfx_set_group)
QTX_STUB_SCRIPT(sfx_play_pitch)
QTX_STUB_SCRIPT(sfx_play_ex)
