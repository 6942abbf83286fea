#include "game/bomber/Bomber.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

// One item of a kind leaves the bomber and flies off its tile. The crown
// and (without the spread flag, 4 in the direction code) the orbs hop
// lightly; a smart crown turns away from blocked directions.
QTX_SCRIPT_FILE(bmbr_spit_item)

QTX_GLOBAL(smart_crown);
QTX_GLOBAL(crown_scatter);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_SELF(item_count);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(player);
QTX_SELF(leave_trail);
QTX_SELF(midair_pr_light);
QTX_SELF(midair_pr_light_normal_hop);
QTX_SELF(first_hop);
QTX_BUILTIN_VAR(object_index);

namespace {

// More than 4 of the 7 tiles ahead in direction j are closed to the bomber.
bool blocked(const V& j) {
  V pos = array(gx, gy);
  V closed = 0;
  for (int step = 0; step < 7; ++step) {
    pos = tneighd(pos, j);
    if (!accessible_bomber(pos[0], pos[1])) closed += 1;
  }
  return closed > 4;
}

V smart_crown_direction(V d) {
  bool closed[4];
  for (int j = 0; j < 4; ++j) closed[j] = blocked(j);
  for (int i = 0; i < 4; ++i)
    if (closed[d.Int()]) d = (d + 1) % 4;
  return d;
}

}  // namespace

QTX_SCRIPT(bmbr_spit_item) {
  const V k = clamp(round(arg(0)), 0, 127);
  const V code = arg(1);
  const V spread = floor(code / 4);
  V d = code % 4;
  if (item_count[k] <= 0) return V();
  if (k == 124 && smart_crown) d = smart_crown_direction(d);
  const V dx = dir_to_dx[d], dy = dir_to_dy[d];
  const bool light = k == 124 || (k == 126 && spread != 1);
  const bool far_crown = k == 124 && crown_scatter >= 0.5;
  QTX_WITH(bmbr_lose_item(k)) {
    if (!light) {
      midair_launch_custom_arc(2, 3.2 * dx, 3.2 * dy, 3, 3 * dx, 3 * dy, 3);
      leave_trail = 2.0;
    } else {
      midair_pr_light = 1.0;
      midair_pr_light_normal_hop = 1.0;
      if (far_crown)
        midair_launch_custom_arc(2, 3.2 * dx, 3.2 * dy, 3, dx, dy, 5);
      else
        midair_launch_custom_arc(2, 3.2 * dx / 3, 3.2 * dy / 3, 3, 0.33 * dx, 0.33 * dy, 5);
    }
    first_hop = false;
  }
  if (object_index == obj_remote_bomber) {
    const V owner = player;
    QTX_WITH(obj_bomber) {
      if (player == owner) QTX_WITH(bmbr_lose_item(k)) instance_destroy();
    }
  }
  return V();
}
