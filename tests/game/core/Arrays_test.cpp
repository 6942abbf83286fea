// Array, list and direction utilities.
#include <string>
#include <vector>

#include "support/GameFolders.h"

namespace {

class ArraysTest : public GameFoldersTest {
 protected:
  static std::vector<double> Numbers(const V& array) {
    std::vector<double> out;
    const int32_t n = Builtin("array_length", {array}).Int();
    for (int32_t i = 0; i < n; ++i) out.push_back(At(array, i));
    return out;
  }
  static V List(std::initializer_list<double> values) {
    V list = Builtin("ds_list_create", {});
    for (double v : values) Builtin("ds_list_add", {list, V(v)});
    return list;
  }
  static std::vector<double> ListNumbers(const V& list) {
    std::vector<double> out;
    const int32_t n = Builtin("ds_list_size", {list}).Int();
    for (int32_t i = 0; i < n; ++i) out.push_back(Builtin("ds_list_find_value", {list, V(i)}).Num());
    return out;
  }
};

TEST_F(ArraysTest, CloneIsANewShallowArray) {
  V inner = Array({7});
  V source = Array({1, 2});
  RValue_ArraySet(qtx::Raw(source), qtx::Raw(inner), nullptr, 2);
  V copy = Script("array_clone", {source});
  ASSERT_EQ(Builtin("array_length", {copy}).Num(), 3);
  EXPECT_EQ(qtx::Raw(copy)->pArr == qtx::Raw(source)->pArr, false);
  EXPECT_EQ(qtx::Raw(V(copy[2]))->pArr, qtx::Raw(inner)->pArr);  // elements copied as references
  copy[0] = V(9.0);
  EXPECT_EQ(At(source, 0), 1);
  EXPECT_EQ(Builtin("array_length", {Script("array_clone", {Builtin("array_create", {V(0)})})}).Num(), 0);
  const V fromNumber = Script("array_clone", {V(5.0)});
  EXPECT_TRUE(static_cast<bool>(Builtin("is_array", {fromNumber})));
  EXPECT_EQ(Builtin("array_length", {fromNumber}).Num(), 0);
}

TEST_F(ArraysTest, DeleteEntryLeavesTheArgumentAlone) {
  const V source = Array({10, 11, 12, 13});
  const std::pair<double, std::vector<double>> cases[] = {
      {0, {11, 12, 13}}, {3, {10, 11, 12}}, {1, {10, 12, 13}}, {4, {10, 11, 12, 13}},
  };
  for (const auto& [index, expected] : cases)
    EXPECT_EQ(Numbers(Script("array_delete_entry", {source, V(index)})), expected) << index;
  EXPECT_EQ(Numbers(source), (std::vector<double>{10, 11, 12, 13}));
}

TEST_F(ArraysTest, OptionIterateWrapsAtBothEnds) {
  const V options = Array({3, 1, 2});
  struct Case {
    double value, step, expected;
  } const cases[] = {
      {1, 1, 2}, {1, -1, 3}, {2, 1, 3}, {3, -1, 2}, {1, 4, 2}, {1, -4, 3}, {1, 3, 1}, {1, -7, 3}, {1.000001, 1, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Script("array_option_iterate", {options, V(c.value), V(c.step)}).Num(), c.expected)
        << c.value << " step " << c.step;
  // The first of two equal options is the one found.
  EXPECT_EQ(Script("array_option_iterate", {Array({5, 6, 5, 7}), V(5.0), V(1.0)}).Num(), 6);
  V names;
  names[0] = V("a");
  names[1] = V("b");
  EXPECT_EQ(Text(Script("array_option_iterate", {names, V("a"), V(1)})), "b");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ArraysTest, AValueOutsideTheOptionsIsReportedAndTheFirstOptionTaken) {
  // A setting from an edited file: the game goes on with the first option.
  EXPECT_EQ(Script("array_option_iterate", {Array({3, 1, 2}), V(9.0), V(1.0)}).Num(), 3);
  EXPECT_NE(ConsoleText().find("array_option_iterate error - value 9 not found in array [ 3,1,2 ]"), std::string::npos)
      << ConsoleText();
  // Without options the value is kept.
  EXPECT_EQ(Script("array_option_iterate", {Builtin("array_create", {V(0)}), V(4.0), V(-1.0)}).Num(), 4);
  EXPECT_EQ(Script("array_option_iterate", {V(0.0), V(4.0), V(1.0)}).Num(), 4);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ArraysTest, ListsAreAppendedInOrder) {
  V destination = List({1, 2});
  Script("ds_list_add_to_list", {destination, List({})});
  EXPECT_EQ(ListNumbers(destination), (std::vector<double>{1, 2}));
  V source = List({3, 4, 5});
  Script("ds_list_add_to_list", {destination, source});
  EXPECT_EQ(ListNumbers(destination), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(ListNumbers(source), (std::vector<double>{3, 4, 5}));
}

TEST_F(ArraysTest, VectorsBecomeDirectionsHorizontalFirst) {
  struct Case {
    V dx, dy;
    double dir;
  } const cases[] = {
      {V(0.0), V(0.0), -1}, {V(0.000001), V(0.0), -1}, {V(2.0), V(-5.0), 1}, {V(0.0), V(-1.0), 2},
      {V(-1.0), V(1.0), 3}, {V(0.0), V(3), 0},          {V(), V(1.0), 0},     {V(), V(), -1},
  };
  int row = 0;
  for (const Case& c : cases) EXPECT_EQ(Script("dx_dy_to_dir", {c.dx, c.dy}).Num(), c.dir) << "row " << row++;
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
