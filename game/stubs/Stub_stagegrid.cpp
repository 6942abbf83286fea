// Game scripts that the stage grid calls before their own sources exist.
// Each answers as a logged no-op returning undefined; the source that
// defines a script takes its line out of this list.
#include "game/online/Online.h"

// Online match session: whether a remote bomber stands on the ground.
QTX_STUB_SCRIPT(net_remote_is_on_ground)
