#include "game/bombs/Bombs.h"
#include "game/core/Assets.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(fx_part_boom)
QTX_SELF(an_speed);
QTX_BUILTIN_VAR(sprite_index);
QTX_BUILTIN_VAR(direction);
QTX_BUILTIN_VAR(speed);
QTX_BUILTIN_VAR(room_height);

namespace {
constexpr int32_t kBoom = 1048, kBoomStreak = 1049;
}  // namespace

// A burst at (x, y): a boom, eight smoke puffs around it and four streaks
// flying off diagonally. Presentation only.
QTX_SCRIPT(fx_part_boom) {
  const V px = arg(0), py = arg(1);
  const V boom = instance_create_depth(px, py, -room_height + 16, obj_sparkle);
  QTX_WITH(boom) {
    an_speed = 0.25;
    sprite_index = V(sprite_asset(kBoom));
  }
  for (int i = 0; i < 8; ++i) {
    const V r1 = random_range(-8, 8);
    const V r2 = random_range(-8, 8);
    instance_create_depth(px + r1, py + r2, -room_height + 18, obj_smoke);
  }
  static const int kAngles[] = {45, 135, 225, 315};
  for (int angle : kAngles) {
    const V streak = instance_create_depth(px, py, -room_height + 17, obj_sparkle);
    QTX_WITH(streak) {
      direction = angle;
      speed = 6;
      an_speed = 1;
      sprite_index = V(sprite_asset(kBoomStreak));
    }
  }
  return V();
}
