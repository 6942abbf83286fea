#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/rules/Rules.h"

// A marker for every human player (online: every player this client
// drives), over the centre of the player's head on the HUD: in its own
// player element, or in its place in its team's row of heads.
QTX_SCRIPT_FILE(player_marker_create)
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(bomber_cpu);
QTX_GLOBAL(bomber_team);
QTX_GLOBAL(bomber_online_control);
QTX_SELF(hud_elem);
QTX_SELF(hud_x);
QTX_SELF(hud_w);
QTX_SELF(hud_param);
QTX_SELF(scale);
QTX_SELF(player);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

namespace {

// The anchor of player i among the HUD's elements; 32 when none shows it.
V anchor_of(const V& hud, const V& i) {
  V mx = 32;
  if (!instance_exists(hud)) return mx;
  const V elems = dot(hud, hud_elem), xs = dot(hud, hud_x), ws = dot(hud, hud_w), params = dot(hud, hud_param);
  for (V e = 0; e < array_length(elems); ++e) {
    const V kind = elems[e];
    if ((kind == hud_kind_survival_player || kind == hud_kind_score_player) && params[e] == i) {
      mx = xs[e] + ws[e] / 2;
      if (ws[e] >= 24) mx -= 4;
      break;
    }
    if ((kind == hud_kind_survival_team || kind == hud_kind_score_team) && params[e] == bomber_team[i]) {
      V n = 0, k = 0;
      for (V j = 0; j < 32; ++j) {
        if (bomber_team[j] != bomber_team[i]) continue;
        n += 1;
        if (j < i) k += 1;
      }
      mx = xs[e] + ws[e] / 2 - 8 * n + 16 * k + 4;
      break;
    }
  }
  return mx;
}

}  // namespace

QTX_SCRIPT(player_marker_create) {
  const V hud = instance_find(obj_hud, 0);
  V hud_left = 0;
  QTX_WITH(hud) hud_left = x;
  for (V i = 0; i < 32; ++i) {
    if (!bomber_active[i] || bomber_cpu[i]) continue;
    if (is_online_play() && bomber_online_control[i] < 0) continue;
    const V marker = instance_create_depth(32, 9, -10000, obj_player_marker);
    const V mx = anchor_of(hud, i);
    QTX_WITH(marker) {
      x = hud_left + mx * scale;
      y = 9 * scale;
      player = i;
    }
  }
  return V();
}
