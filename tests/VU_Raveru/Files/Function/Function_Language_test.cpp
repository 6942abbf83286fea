// The registration table of the language builtins: every name with its
// argument count, in the order that fixes builtin indices, the alias pairs
// on one routine, and the registered count as a function object's length.
#include <sstream>
#include <string>
#include <vector>

#include "tests/VU_Raveru/Files/Function/BuiltinFixture.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Function/Function_Language.h"
#include "VU_Raveru/Files/Function/Function_Method.h"

namespace {

using namespace testvalues;

// Name and registered argument count of every row, in registration order.
const char* const kRows =
    "is_bool 1 is_real 1 is_numeric 1 is_string 1 is_array 1 is_undefined 1 is_int32 1 is_int64 1 is_ptr "
    "1 is_struct 1 is_callable 1 is_handle 1 method 2 method_get_index 1 method_get_self 1 method_call -1 "
    "is_method 1 is_nan 1 is_infinity 1 typeof 1 instanceof 1 is_instanceof 2 array_length 1 "
    "array_length_1d 1 array_length_2d 2 array_height_2d 1 @@array_get@@ 2 array_get 2 array_set 3 "
    "array_set_pre 3 array_set_post 3 @@array_get_2D@@ 2 array_set_2D 3 array_set_2D_pre 3 "
    "array_set_2D_post 3 array_equals 2 array_create -1 array_copy 5 array_resize 2 array_push -1 "
    "array_pop 1 array_shift 1 array_insert -1 array_delete 3 array_sort 2 array_shuffle -1 "
    "array_shuffle_ext -1 array_first 1 array_last 1 array_create_ext 2 array_find_index -1 "
    "array_get_index -1 array_contains -1 array_contains_ext -1 array_any -1 array_all -1 array_foreach "
    "-1 array_reduce -1 array_filter -1 array_filter_ext -1 array_map -1 array_map_ext -1 "
    "array_copy_while -1 array_unique -1 array_unique_ext -1 array_reverse -1 array_reverse_ext -1 "
    "array_concat -1 array_union -1 array_intersection -1 @@array_set_owner@@ 1 random 1 random_range 2 "
    "irandom 1 irandom_range 2 random_set_seed 1 random_get_seed 0 randomize 0 randomise 0 abs 1 round 1 "
    "floor 1 ceil 1 sign 1 frac 1 sqrt 1 sqr 1 exp 1 ln 1 log2 1 log10 1 sin 1 cos 1 tan 1 arcsin 1 "
    "arccos 1 arctan 1 arctan2 2 dsin 1 dcos 1 dtan 1 darcsin 1 darccos 1 darctan 1 darctan2 2 degtorad 1 "
    "radtodeg 1 power 2 logn 2 min -1 max -1 mean -1 median -1 choose -1 clamp 3 lerp 3 real 1 bool 1 "
    "string -1 @@string@@ -1 int64 1 ptr 1 handle_parse 1 string_format 3 chr 1 ansi_char 1 ord 1 "
    "string_length 1 string_pos 2 string_pos_ext 3 string_last_pos 2 string_last_pos_ext 3 string_copy 3 "
    "string_char_at 2 string_ord_at 2 string_byte_length 1 string_byte_at 2 string_set_byte_at 3 "
    "string_delete 3 string_insert 3 string_lower 1 string_upper 1 string_repeat 2 string_letters 1 "
    "string_digits 1 string_lettersdigits 1 string_replace 3 string_replace_all 3 string_count 2 "
    "string_hash_to_newline 1 string_ext 2 string_trim_start 1 string_trim_end 1 string_trim 1 "
    "string_starts_with 2 string_ends_with 2 string_split -1 string_split_ext -1 string_join -1 "
    "string_join_ext -1 string_concat -1 string_concat_ext -1 string_foreach -1 point_distance 4 "
    "point_direction 4 lengthdir_x 2 lengthdir_y 2 point_distance_3d 6 dot_product 4 "
    "dot_product_normalised 4 dot_product_normalized 4 dot_product_3d 6 dot_product_3d_normalised 6 "
    "dot_product_3d_normalized 6 math_set_epsilon 1 math_get_epsilon 0 angle_difference 1 weak_ref_create "
    "1 weak_ref_alive 1 weak_ref_any_alive -1 ";

class LanguageTableTest : public BuiltinTest {
 protected:
  void TearDown() override {
    Method_ForgetCache();
    BuiltinTest::TearDown();
  }
};

TEST_F(LanguageTableTest, RowsTakeConsecutiveIndicesInTheListedOrder) {
  Function_Add("before", nullptr, 0);
  Language_AddBuiltins();
  std::istringstream in(kRows);
  std::string name;
  int32_t count;
  int32_t row = 1;
  while (in >> name >> count) {
    ASSERT_LT(row, g_BuiltinFunctionCount) << name;
    EXPECT_STREQ(g_pBuiltinFunctions[row].m_pName, name.c_str()) << "row " << row;
    EXPECT_EQ(g_pBuiltinFunctions[row].m_argumentCount, count) << name;
    EXPECT_NE(g_pBuiltinFunctions[row].m_pFunction, nullptr) << name;
    EXPECT_EQ(Function_FindBuiltin(name.c_str()), row) << name;
    ++row;
  }
  EXPECT_EQ(row - 1, 180);
  EXPECT_EQ(g_BuiltinFunctionCount, 181);
  EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(LanguageTableTest, AliasPairsShareTheirRoutine) {
  Language_AddBuiltins();
  auto routine = [](const char* name) { return g_pBuiltinFunctions[Function_FindBuiltin(name)].m_pFunction; };
  const char* const pairs[][2] = {{"array_length", "array_length_1d"},
                                  {"randomize", "randomise"},
                                  {"dot_product_normalised", "dot_product_normalized"},
                                  {"dot_product_3d_normalised", "dot_product_3d_normalized"}};
  for (const auto& pair : pairs) EXPECT_EQ(routine(pair[0]), routine(pair[1])) << pair[0];
  EXPECT_NE(routine("dot_product_normalised"), routine("dot_product_3d_normalised"));
  EXPECT_NE(routine("string"), routine("@@string@@"));
}

// A builtin's function object carries its registered count as "length",
// also where the routine reads more arguments than registered.
TEST_F(LanguageTableTest, FunctionObjectOfABuiltinHasTheRegisteredLength) {
  Language_AddBuiltins();
  Value method;
  CallBuiltin(&method.v, "method", {Undef(), Real(Function_FindBuiltin("angle_difference"))});
  ASSERT_EQ(RValue_Kind(&method.v), VALUE_OBJECT);
  const RValue* length = method.v.pObj->FindMember("length");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(RValue_ToReal(length), 1.0);
  Value difference;
  CallBuiltin(&difference.v, "angle_difference", {Real(350), Real(10)});
  EXPECT_FLOAT_EQ(difference.v.val, -20.0f);
}

}  // namespace
