#include "game/bombs/Bombs.h"
#include "game/core/Assets.h"

QTX_SCRIPT_FILE(bomb_get_sprite)
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(gfx_aesthetic);
QTX_GLOBAL(sfx_aesthetic_explosion_type);
QTX_SELF(pr_remocon);
QTX_SELF(pr_remocon_detonated);
QTX_SELF(pr_pene);
QTX_SELF(pr_rubber);
QTX_SELF(pr_power);
QTX_SELF(pr_landmine);
QTX_SELF(pr_trace);
QTX_SELF(pr_danger);
QTX_SELF(pr_cherry);
QTX_SELF(pr_bubble);
QTX_SELF(pr_pile);
QTX_SELF(pile_power);
QTX_SELF(pr_heavy);
QTX_SELF(pr_magnet);
QTX_SELF(pr_lighting);
QTX_SELF(pr_rc);
QTX_SELF(pr_blow);
QTX_SELF(pr_crumble);
QTX_SELF(pr_bowling);
QTX_SELF(pr_missile);
QTX_SELF(missile_dir);
QTX_SELF(pr_salt);
QTX_SELF(pr_light);
QTX_SELF(pr_gold);
QTX_SELF(pr_star);
QTX_SELF(pr_vacuum);
QTX_SELF(pr_propel);

namespace {
// Sprites of one kind in the classic set, the first and the second style set.
struct Row {
  int32_t set[3];
};

// The sprite of the running bomb in sprite set s, by the first kind that
// it has.
int32_t pick(int s) {
  auto of = [s](Row r) { return r.set[s]; };
  if (pr_remocon) return pr_remocon_detonated ? of({2357, 2824, 1368}) : of({2358, 2825, 1369});
  if (pr_pene) return of({2349, 2813, 1358});
  if (pr_rubber) return of({2360, 2827, 1371});
  if (pr_power) return of({2352, 2818, 1361});
  if (pr_landmine) return of({2340, 2802, 1346});
  if (pr_trace) return of({2363, 2830, 1376});
  if (pr_danger) return of({2337, 2799, 1328});
  if (pr_cherry) return of({2335, 2795, 1325});
  if (pr_bubble) return of({2334, 2794, 1315});
  if (pr_pile) return pile_power != 0 ? of({2350, 2815, 1359}) : of({2351, 2816, 1360});
  if (pr_heavy) return of({2338, 2800, 1331});
  if (pr_magnet) return of({2343, 2805, 1354});
  if (pr_lighting) return of({2342, 2804, 1353});
  if (pr_rc) return of({2356, 2821, 1366});
  if (pr_blow) return of({2332, 2784, 1313});
  if (pr_crumble) return of({2336, 2796, 1327});
  if (pr_bowling) return of({2333, 2793, 2793});
  if (pr_missile) {
    const V d = missile_dir;
    if (d == 0) return of({2344, 2806, 2806});
    if (d == 1) return of({2346, 2808, 2808});
    if (d == 2) return of({2347, 2809, 2809});
    return of({2345, 2807, 2807});
  }
  if (pr_salt) return of({2361, 2828, 1372});
  if (pr_light) return of({2341, 2803, 2803});
  if (pr_gold) return of({2359, 2826, 1370});
  if (pr_star) return of({2362, 2829, 1375});
  if (pr_vacuum) return of({2364, 2831, 1382});
  if (pr_propel) return of({2355, 2820, 1365});
  return of({2348, 2811, 1357});
}
}  // namespace

// The sprite of a bomb's kind in the stage's look and the player's style.
QTX_SCRIPT(bomb_get_sprite) {
  QTX_WITH(arg(0)) {
    const int s = nes_mode ? 0 : ds_map_find_value(sfx_aesthetic_explosion_type, gfx_aesthetic) == 1 ? 1 : 2;
    return V(sprite_asset(pick(s)));
  }
  return V(sprite_asset(2811));
}
