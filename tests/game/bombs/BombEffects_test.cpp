// The bomb effect objects: the blow-up burst on the smash effect, the
// impact puff, salt, squirt drops, the vacuum beam and the streak; their
// randomness comes from the presentation generator.
#include "tests/game/bombs/BombObjectFixture.h"

namespace {

class BombEffectsTest : public BombObjectTest {
 protected:
  static V Effect(int32_t object, double x, double y) {
    V e = NewAt(object, x, y);
    Pushed(e);
    return e;
  }
  static double Part(const V& e, const char* array, int i) { return At(Field(e, array), i); }
  static void EndStep(const V& e) { Perform(e, EVENT_TYPE_STEP, 2); }
  static void BeginStep(const V& e) { Perform(e, EVENT_TYPE_STEP, 1); }
};

TEST_F(BombEffectsTest, TheBurstTakesFourteenParticlesOfTheSmashAndItsOwnSettings) {
  const V burst = Effect(obj_bomb_blowup_gfx, 40, 40);
  ASSERT_TRUE(Alive(burst));
  EXPECT_EQ(Field(burst, "active_part").Num(), 8);
  EXPECT_EQ(Field(burst, "multiplier").Num(), 1);
  EXPECT_DOUBLE_EQ(Field(burst, "p_grav").Num(), 0.105);
  EXPECT_DOUBLE_EQ(Field(burst, "p_fric").Num(), 0.975);
  EXPECT_EQ(Field(burst, "main_draw").Num(), 0);
  EXPECT_EQ(Field(burst, "base_scale").Num(), 1);
  EXPECT_EQ(Builtin("array_length", {Field(burst, "part_x")}).Num(), 14);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(Part(burst, "part_sprite", i), 2869) << i;
    const double xs = Part(burst, "part_xs", i);
    EXPECT_TRUE(i % 2 ? xs >= 0 && xs <= 4 : xs <= 0 && xs >= -4) << i;
    EXPECT_LE(Part(burst, "part_ys", i), 0);
    EXPECT_GE(Part(burst, "part_frame_speed", i), 0.25);
  }
  // Set up as a small blast: slower particles started half a frame on.
  SetField(burst, "multiplier", V(0.5));
  InstanceOf(burst)->SetSpriteIndex(2870);
  const double xs0 = Part(burst, "part_xs", 0), fs0 = Part(burst, "part_frame_speed", 0);
  Perform(burst, EVENT_TYPE_OTHER, 10);
  EXPECT_DOUBLE_EQ(Part(burst, "part_xs", 0), xs0 * 0.5);
  EXPECT_DOUBLE_EQ(Part(burst, "part_frame_speed", 0), fs0 * 1.4);
  for (int i = 0; i < 14; ++i) {
    EXPECT_GE(Part(burst, "part_frame", i), 0.5);
    EXPECT_LT(Part(burst, "part_frame", i), 1.5);
    EXPECT_EQ(Part(burst, "part_sprite", i), 2870);
  }
  // Only the first active_part particles move; the burst ends with them.
  SetField(burst, "active_part", V(4.0));
  const double y4 = Part(burst, "part_y", 4);
  int frames = 0;
  while (Alive(burst) && frames < 100) {
    EndStep(burst);
    ++frames;
  }
  EXPECT_FALSE(Alive(burst));
  EXPECT_LT(frames, 20);
  EXPECT_EQ(Part(burst, "part_y", 4), y4);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(BombEffectsTest, WithoutEffectsTheBurstGoesInItsCreate) {
  SetGlobal("fxquality", V(false));
  EXPECT_FALSE(Alive(Effect(obj_bomb_blowup_gfx, 40, 40)));
}

// Mended: effects made inside the simulation step draw from their own
// generator, so the engine's sequence is the same whatever they and the
// effects setting do.
TEST_F(BombEffectsTest, EffectsNeverMoveTheEngineGenerator) {
  for (bool fx : {true, false}) {
    SetGlobal("fxquality", V(fx));
    Builtin("random_set_seed", {V(42.0)});
    const double expected = Builtin("random", {V(1.0)}).Num();
    Builtin("random_set_seed", {V(42.0)});
    for (int32_t object : {obj_bomb_blowup_gfx, obj_punch_smash, obj_bomb_impact_gfx, obj_bomb_whoosh, obj_bomb_salt,
                           obj_bomb_squirted})
      Effect(object, 32, 32);
    const V bomb = NewBomb(3, 3);
    SetField(bomb, "pr_trace", V(true));
    Phase(bomb, 1);
    Phase(bomb, 1);
    EXPECT_EQ(Builtin("random", {V(1.0)}).Num(), expected) << fx;
  }
}

TEST_F(BombEffectsTest, ThePuffCentresOnItsTileWithTheZonePushAndPlaysThroughUnseenInTheClassicLook) {
  SetTile("tile_map_zone", 2, 3, 1);
  SetEntry("zone_push_x", 1, 3);
  SetEntry("zone_push_y", 1, 2);
  SetEntry("zone_push_z", 1, 5);
  const V puff = Effect(obj_bomb_impact_gfx, 32, 48);
  EXPECT_EQ(X(puff), 32 + 3 + 8);
  EXPECT_EQ(Y(puff), 48 + 2 - 5 + 8);
  EXPECT_TRUE(InstanceOf(puff)->m_instFlags & INSTFLAG_VISIBLE);
  SetGlobal("nes_mode", V(true));
  const V unseen = Effect(obj_bomb_impact_gfx, 0, 0);
  EXPECT_FALSE(InstanceOf(unseen)->m_instFlags & INSTFLAG_VISIBLE);
  int steps = 0;
  while (Alive(unseen) && steps < 10) {
    BeginStep(unseen);
    ++steps;
  }
  EXPECT_EQ(steps, 4);  // four frames at speed 1
}

TEST_F(BombEffectsTest, SaltSquirtsAndTheBeamLastTheirTimes) {
  const V salt = Effect(obj_bomb_salt, 16, 16);
  int ends = 0;
  while (Alive(salt) && ends < 20) {
    EndStep(salt);
    ++ends;
  }
  EXPECT_EQ(ends, 2 * 4 + 1);
  const V classic = Effect(obj_bomb_salt_nes, 16, 16);
  ends = 0;
  while (Alive(classic) && ends < 20) {
    EndStep(classic);
    ++ends;
  }
  EXPECT_EQ(ends, 2 * 4);
  // The drops stand still while time does and go after 28 frames of it.
  const V drops = Effect(obj_bomb_squirted, 16, 16);
  const double dir = Field(drops, "dir").Num();
  SetGlobal("timer_delta", V(0.0));
  for (int i = 0; i < 40; ++i) EndStep(drops);
  EXPECT_TRUE(Alive(drops));
  EXPECT_EQ(Field(drops, "dir").Num(), dir);
  EXPECT_EQ(Field(drops, "dis").Num(), 0);
  SetGlobal("timer_delta", V(1.0));
  for (int i = 0; i < 27; ++i) EndStep(drops);
  EXPECT_TRUE(Alive(drops));
  EndStep(drops);
  EXPECT_FALSE(Alive(drops));
  const V beam = Effect(obj_bomb_vacuum_gfx, 40, 40);
  EXPECT_EQ(Field(beam, "x1").Num(), 32);
  EXPECT_EQ(Field(beam, "y2").Num(), 48);
  for (int i = 0; i < 9; ++i) BeginStep(beam);
  EXPECT_TRUE(Alive(beam));
  BeginStep(beam);
  EXPECT_FALSE(Alive(beam));
}

class BombBurstTest : public BombEffectsTest {
 protected:
  void SetUp() override {
    BombEffectsTest::SetUp();
    SetGlobal("gfx_aesthetic_explosion_type", Builtin("ds_map_create", {}));
    Builtin("ds_map_set", {Global("gfx_aesthetic_explosion_type"), V(0.0), V(1.0)});
    SetGlobal("bomb_burst_sprite_map", Builtin("ds_map_create", {}));
    SetGlobal("bomb_explosion_particle_sprite_map", Builtin("ds_map_create", {}));
    Builtin("ds_map_set", {Global("bomb_burst_sprite_map"), V(1357.0), V(1316.0)});
  }
  static void Explode(int gx, int gy) {
    const V bomb = NewBomb(gx, gy);
    SetField(bomb, "initial_tuning", V(true));
    SetField(bomb, "countdown", V(0.0));
    Phase(bomb, 1);
  }
};

TEST_F(BombBurstTest, ADetonationMakesItsBurstWithinTheBudgetAndOnlyWithAParticleSprite) {
  Explode(3, 3);  // no particle sprite for this bomb: the burst animation only
  EXPECT_EQ(Instance_Number(obj_sprite_anime), 1);
  EXPECT_EQ(Instance_Number(obj_bomb_blowup_gfx), 0);
  EXPECT_TRUE(Reports().empty());
  Builtin("ds_map_set", {Global("bomb_explosion_particle_sprite_map"), V(1357.0), V(2871.0)});
  Explode(3, 3);
  ASSERT_EQ(Instance_Number(obj_bomb_blowup_gfx), 1);
  for (int i = 0; i < 47; ++i) Effect(obj_bomb_blowup_gfx, 0, 0);
  Explode(4, 4);  // 48 alive: none more
  EXPECT_EQ(Instance_Number(obj_bomb_blowup_gfx), 48);
  Builtin("ds_map_set", {Global("gfx_aesthetic_explosion_type"), V(0.0), V(0.0)});
  Explode(5, 5);
  EXPECT_EQ(Instance_Number(obj_bomb_blowup_gfx), 48);
}

TEST_F(BombBurstTest, TheBurstAnimationPlaysOnceInPhaseZeroAndGoes) {
  Explode(3, 3);
  ASSERT_EQ(Instance_Number(obj_sprite_anime), 1);
  const V anime = Instance(Builtin("instance_find", {V(obj_sprite_anime), V(0)}));
  const V priority = Field(anime, "ev_priority");
  EXPECT_EQ(At(priority, 0), 10);
  EXPECT_EQ(At(priority, 1), -1);
  EXPECT_EQ(At(priority, 2), -1);
  EXPECT_EQ(Field(anime, "anime_sprite").Num(), 1316);  // the burst sprite of the bomb's sprite
  EXPECT_EQ(Field(anime, "anime_offx").Num(), 8);
  EXPECT_EQ(Field(anime, "anime_offy").Num(), 4);  // 8, lowered by 4
  EXPECT_EQ(Field(anime, "anime_depth").Num(), -8);
  // Four frames at a quarter frame an update: sixteen updates.
  for (int i = 0; i < 15; ++i) Phase(anime, 0);
  EXPECT_TRUE(Alive(anime));
  Phase(anime, 0);
  EXPECT_FALSE(Alive(anime));
}

}  // namespace
