#include "game/bombs/Bombs.h"
#include "game/core/Assets.h"

QTX_SCRIPT_FILE(explosion_get_sprite)
QTX_GLOBAL(nes_mode);
QTX_SELF(pr_cherry);
QTX_SELF(pr_pene);

namespace {
constexpr int32_t kPlain = 1040, kPene = 1041, kCherry = 1042, kClassic = 1043, kClassicCherry = 1044;
}  // namespace

// The sprite of a flame by its kind and the stage's look.
QTX_SCRIPT(explosion_get_sprite) {
  const V flame = arg(0);
  if (!instance_exists(flame)) return V(sprite_asset(kPlain));
  int32_t sprite = kPlain;
  QTX_WITH(flame) {
    if (nes_mode)
      sprite = pr_cherry ? kClassicCherry : kClassic;
    else
      sprite = pr_cherry ? kCherry : pr_pene ? kPene : kPlain;
  }
  return V(sprite_asset(sprite));
}
