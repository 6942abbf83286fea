// The deterministic random source of online play and its offline path
// through the engine generator, run by script index and method value.
#include <set>

#include "VU_Raveru/Files/Support/Random.h"
#include "support/GameCode.h"

namespace {

class RandomTest : public GameCodeTest {
 protected:
  void Online(bool on) { SetGlobal("is_online_mode", V(on)); }
  double Seed() { return Global("seed").Num(); }
};

TEST_F(RandomTest, OnlineDrawsStepTheSharedSeed) {
  Online(true);
  SetGlobal("seed", V(1.0));
  EXPECT_EQ(Script("dirandom", {V(9.0)}).Num(), 0);
  EXPECT_EQ(Seed(), 48271);
  const double expected[] = {0, 6, 8, 9};
  for (double e : expected) EXPECT_EQ(Method("dirandom", {V(9.0)}).Num(), e);

  // An integer-kind state gives the same numbers as a real one.
  SetGlobal("seed", V(1));
  EXPECT_EQ(Script("dirandom", {V(9.0)}).Num(), 0);
  EXPECT_EQ(Seed(), 48271);
}

TEST_F(RandomTest, OnlineRangesAndFixedPoints) {
  Online(true);
  // 0 is a fixed point: every draw is the lower bound.
  SetGlobal("seed", V(0.0));
  EXPECT_EQ(Script("drandom", {V(5.0)}).Num(), 0);
  EXPECT_EQ(Script("dirandom_range", {V(3.0), V(8.0)}).Num(), 3);
  EXPECT_EQ(Script("drandom_range", {V(3.0), V(8.0)}).Num(), 3);
  EXPECT_EQ(Seed(), 0);
  // The state whose step gives the modulus minus 1 draws past the bound.
  SetGlobal("seed", V(247665088.0));
  EXPECT_DOUBLE_EQ(Script("drandom_range", {V(0.0), V(1.0)}).Num(), 1.0000099995343341);
  // Reversed and fractional bounds follow the arithmetic.
  SetGlobal("seed", V(12345.0));
  std::set<double> reversed, fractional, negative;
  for (int i = 0; i < 200; ++i) {
    reversed.insert(Script("dirandom_range", {V(5.0), V(2.0)}).Num());
    fractional.insert(Script("dirandom_range", {V(0.5), V(2.5)}).Num());
    negative.insert(Script("dirandom", {V(-3.0)}).Num());
  }
  EXPECT_EQ(reversed, (std::set<double>{3, 4}));
  EXPECT_EQ(fractional, (std::set<double>{0.5, 1.5, 2.5}));
  EXPECT_EQ(negative, (std::set<double>{-2, -1}));
}

TEST_F(RandomTest, OverrideDrawsItsOwnSequenceAndRestoresTheShared) {
  Online(true);
  SetGlobal("seed", V(777.0));
  Script("drandom_override_seed", {V(1.0)});
  EXPECT_EQ(Seed(), 1);
  for (int i = 0; i < 5; ++i) Script("drandom", {V(1.0)});
  Script("drandom_override_seed_reset");
  EXPECT_EQ(Seed(), 777);
  // Offline both do nothing.
  Online(false);
  Script("drandom_override_seed", {V(5.0)});
  EXPECT_EQ(Seed(), 777);
}

TEST_F(RandomTest, OfflineDrawsComeFromTheEngineGenerator) {
  Online(false);
  SetGlobal("seed", V(1.0));
  std::set<double> whole;
  for (int i = 0; i < 300; ++i) {
    double r = Script("dirandom_range", {V(0.5), V(2.5)}).Num();
    whole.insert(r);
    double x = Script("drandom", {V(1.0)}).Num();
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 1.0 - 0.00001);
  }
  EXPECT_EQ(whole, (std::set<double>{0, 1, 2}));
  EXPECT_EQ(Seed(), 1);  // the shared state is untouched offline
  // The same generator state gives the same draw as the builtin itself.
  Random_SetSeed(99);
  double viaGame = Script("dirandom", {V(1000.0)}).Num();
  Random_SetSeed(99);
  RValue direct = RValue_Undefined();
  RValue n = RValue_Undefined();
  RValue_InitReal(&n, 1000.0);
  CallBuiltin(&direct, "irandom", {n});
  EXPECT_EQ(viaGame, RValue_ToReal(&direct));
}

TEST_F(RandomTest, ChoicesFromArrays) {
  Online(true);
  SetGlobal("seed", V(1.0));
  EXPECT_EQ(Script("dchoose", {Array({42})}).Num(), 42);
  EXPECT_EQ(Seed(), 48271);  // one step even for one element
  EXPECT_EQ(Script("choose_ex", {Array({7, 1})}).Num(), 7);
  // All weights 0: the scan passes the end and the last value comes out.
  EXPECT_EQ(Script("choose_ex", {Array({7, 0, 8, 0})}).Num(), 8);
  // A weight-0 entry is never taken before the end.
  for (int i = 0; i < 50; ++i) EXPECT_NE(Method("choose_ex", {Array({1, 0, 2, 5, 3, 5})}).Num(), 1);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
