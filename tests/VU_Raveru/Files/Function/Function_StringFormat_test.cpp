// String builtins that convert and format values, split, join and
// concatenate, walk characters with a script function and turn "#" into
// line breaks.
#include <string>
#include <utility>
#include <vector>

#include "StringFixture.h"

namespace {

using namespace testvalues;

struct TextCase {
  const char* name;
  std::vector<StringBuiltinTest::Arg> args;
  const char* expected;
};

TEST_F(StringBuiltinTest, ConversionAndPlaceholdersTable) {
  const TextCase cases[] = {
      {"string", {5.0}, "5"},
      {"string", {2.5}, "2.50"},
      {"string", {-3.0}, "-3"},
      {"string", {"a{0}b{1}", 1.0, "x"}, "a1bx"},
      {"string", {"{{0}}", 7.0}, "{0}"},
      {"@@string@@", {"{{0}}", 7.0}, "{7}"},
      {"string", {"x{{y"}, "x{{y"},
      {"string", {"x{{y", 1.0}, "x{y"},
      {"string", {"{0}{0}", "q"}, "qq"},
      {"string", {"{2}", "a"}, "{2}"},
      {"string", {"{1}{0}", "{1}", "b"}, "b{1}"},
      {"string", {"é{0}é", "x"}, "éxé"},
      {"string", {7.0, "ignored"}, "7"},
      {"string", {}, ""},
      {"string_format", {3.14159, 5.0, 2.0}, "    3.14"},
      {"string_format", {7.0, 3.0, 0.0}, "  7"},
      {"string_format", {"abc", 9.0, 9.0}, "abc"},
      {"string_format", {2.5, -4.0, -1.0}, "2"},
      {"string_format", {-1.5, 0.0, 1.0}, "-1.5"},
      {"string_hash_to_newline", {"a#b\\#c"}, "a\r\nb#c"},
      {"string_hash_to_newline", {"#"}, "\r\n"},
      {"string_join", {", ", 1.0, "a"}, "1, a"},
      {"string_join", {", "}, ""},
      {"string_join", {"-", "only"}, "only"},
      {"string_concat", {1.0, 2.0}, "12"},
      {"string_concat", {"a", 2.5, "é"}, "a2.50é"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TextOf(c.name, c.args), c.expected) << c.name;
  EXPECT_TRUE(Reports().empty());
}

// The one-argument forms hand back the same string record.
TEST_F(StringBuiltinTest, SingleStringArgumentComesBackAsTheSameValue) {
  RValue text = Text("x{{y");
  for (const char* name : {"string", "@@string@@", "string_concat", "string_format"}) {
    Value r;
    if (std::string(name) == "string_format")
      CallBuiltin(&r.v, name, {text, Real(3), Real(1)});
    else
      CallBuiltin(&r.v, name, {text});
    ASSERT_EQ(RValue_Kind(&r.v), VALUE_STRING) << name;
    EXPECT_EQ(r.v.pStr, text.pStr) << name;
  }
}

// Widths and precisions that no fixed buffer holds still give their whole
// text.
TEST_F(StringBuiltinTest, FormatOfLargeWidthsIsNotCutOrOverrun) {
  std::string wide = TextOf("string_format", {1.0, 300.0, 0.0});
  ASSERT_EQ(wide.size(), 300u);
  EXPECT_EQ(wide.back(), '1');
  EXPECT_EQ(wide.find_first_not_of(' '), 299u);
  std::string precise = TextOf("string_format", {0.5, 1.0, 400.0});
  ASSERT_EQ(precise.size(), 402u);
  EXPECT_EQ(precise.substr(0, 4), "0.50");
  std::string huge = TextOf("string_format", {1e300, 5.0, 2.0});
  EXPECT_EQ(huge.size(), 304u);
  EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
}

TEST_F(StringBuiltinTest, StringExtFormatsAnArrayWithEscapes) {
  Value items;
  MakeTexts(items, {"a", "b"});
  Value r;
  CallBuiltin(&r.v, "string_ext", {Text("{1}-{0} {{x}}"), items.v});
  EXPECT_EQ(Show(r.v), "b-a {x}");

  CallBuiltin(&r.v, "string_ext", {Real(1), items.v});
  CallBuiltin(&r.v, "string_ext", {Text("{0}"), Real(2)});
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0], "string_ext :: argument 0 is not a string");
  EXPECT_EQ(Reports()[1], "string_ext :: argument 1 is not an array");
}

struct SplitCase {
  const char* name;
  std::vector<StringBuiltinTest::Arg> args;
  std::vector<std::string> pieces;
};

TEST_F(StringBuiltinTest, SplitTable) {
  const SplitCase cases[] = {
      {"string_split", {"a,,b", ","}, {"a", "", "b"}},
      {"string_split", {"a,,b", ",", 1.0}, {"a", "b"}},
      {"string_split", {"a,b,c", ",", 0.0, 1.0}, {"a", "b,c"}},
      {"string_split", {",a,", ","}, {"", "a", ""}},
      {"string_split", {",a,", ",", 1.0}, {"a"}},
      {"string_split", {"abc", ""}, {"abc"}},
      {"string_split", {"abc", ",", 0.0, 0.0}, {"abc"}},
      {"string_split", {"aé--bé", "--"}, {"aé", "bé"}},
      {"string_split", {"", ","}, {""}},
      {"string_split", {"", ",", 1.0}, {}},
  };
  for (const SplitCase& c : cases) {
    Value r;
    CallBuiltin(&r.v, c.name, Values(c.args));
    EXPECT_EQ(Texts(r.v), c.pieces) << std::get<const char*>(c.args[0]);
  }
  // A number given with no usable delimiter stays a number.
  Value r;
  CallBuiltin(&r.v, "string_split", {Real(12), Text("")});
  ASSERT_EQ(RValue_Kind(&r.v), VALUE_ARRAY);
  ASSERT_EQ(r.v.pArr->m_length, 1);
  EXPECT_EQ(RValue_Kind(&r.v.pArr->m_pItems[0]), VALUE_REAL);
  EXPECT_EQ(r.v.pArr->m_pItems[0].val, 12.0);
}

TEST_F(StringBuiltinTest, SplitExtTriesTheDelimitersInOrder) {
  auto split = [&](const char* text, const std::vector<const char*>& delimiters, std::vector<RValue> more = {}) {
    Value list, r;
    MakeTexts(list, delimiters);
    std::vector<RValue> args{Text(text), list.v};
    for (const RValue& m : more) args.push_back(m);
    CallBuiltin(&r.v, "string_split_ext", args);
    return Texts(r.v);
  };
  EXPECT_EQ(split("a-b_c", {"-", "_"}), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(split("a--b", {"-", "--"}), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(split("a--b", {"--", "-"}), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(split("a-b_c", {"-", "_"}, {Bool(false), Real(1)}), (std::vector<std::string>{"a", "b_c"}));
  EXPECT_EQ(split("a-b", {"", ""}), (std::vector<std::string>{"a-b"}));
  EXPECT_EQ(split("ab", {"abc"}), (std::vector<std::string>{"ab"}));
  EXPECT_TRUE(Reports().empty());

  Value r;
  CallBuiltin(&r.v, "string_split_ext", {Text("a"), Text("-")});
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "string_split_ext :: argument 1 is not an array");
  ASSERT_EQ(RValue_Kind(&r.v), VALUE_ARRAY);
  EXPECT_EQ(r.v.pArr->m_length, 0);
}

TEST_F(StringBuiltinTest, JoinAndConcatOverArrayRanges) {
  Value items;
  MakeReals(items, {1, 2, 3, 4});
  auto call = [&](const char* name, std::vector<RValue> args) {
    Value r;
    CallBuiltin(&r.v, name, args);
    return Show(r.v);
  };
  EXPECT_EQ(call("string_join_ext", {Text(","), items.v}), "1,2,3,4");
  EXPECT_EQ(call("string_join_ext", {Text(","), items.v, Real(-1), Real(-2)}), "4,3");
  EXPECT_EQ(call("string_join_ext", {Text(","), items.v, Real(1), Real(2)}), "2,3");
  EXPECT_EQ(call("string_join_ext", {Text(",")}), "");
  EXPECT_EQ(call("string_concat_ext", {items.v}), "1234");
  EXPECT_EQ(call("string_concat_ext", {items.v, Real(2)}), "34");
  Value empty;
  RValue_MakeArray(&empty.v, 0);
  EXPECT_EQ(call("string_concat_ext", {empty.v}), "");
  EXPECT_TRUE(Console().empty());

  EXPECT_EQ(call("string_join_ext", {Text(","), items.v, Real(9)}), "<kind 5>");
  EXPECT_EQ(call("string_concat_ext", {items.v, Real(-9)}), "<kind 5>");
  EXPECT_EQ(Console(),
            "string_join_ext :: index is not within the array bounds.\n"
            "string_concat_ext :: index is not within the array bounds.\n");
  EXPECT_TRUE(Reports().empty());

  call("string_join_ext", {Text(","), Real(1)});
  call("string_concat_ext", {Real(1)});
  call("string_concat", {});
  ASSERT_EQ(Reports().size(), 3u);
  EXPECT_EQ(Reports()[0], "string_join_ext :: argument 1 is not an array");
  EXPECT_EQ(Reports()[1], "string_concat_ext :: argument 0 is not an array");
  EXPECT_EQ(Reports()[2], "string_concat :: needs at least 1 argument to operate on");
}

std::vector<std::pair<std::string, double>> s_visits;

void Visit(RValue*, CInstance*, CInstance*, int argc, RValue* args) {
  ASSERT_EQ(argc, 2);
  s_visits.emplace_back(RValue_GetStringOrEmpty(&args[0]), static_cast<double>(args[1].val));
}

TEST_F(StringBuiltinTest, ForeachWalksCharactersInEitherDirection) {
  Value visit;
  RValue_InitMethod(&visit.v, Visit, nullptr);
  using Visits = std::vector<std::pair<std::string, double>>;
  auto walk = [&](const char* text, std::vector<RValue> more) {
    s_visits.clear();
    std::vector<RValue> args{Text(text), visit.v};
    for (const RValue& m : more) args.push_back(m);
    Value r;
    CallBuiltin(&r.v, "string_foreach", args);
    EXPECT_EQ(RValue_Kind(&r.v), VALUE_UNDEFINED);
    return s_visits;
  };
  EXPECT_EQ(walk("aé😀", {}), (Visits{{"a", 1}, {"é", 2}, {"😀", 3}}));
  EXPECT_EQ(walk("abc", {Real(-1), Real(-3)}), (Visits{{"c", 3}, {"b", 2}, {"a", 1}}));
  EXPECT_EQ(walk("aéc", {Real(2), Real(-5)}), (Visits{{"é", 2}, {"a", 1}}));
  EXPECT_EQ(walk("abcd", {Real(2), Real(2)}), (Visits{{"b", 2}, {"c", 3}}));
  EXPECT_TRUE(Console().empty());
  EXPECT_EQ(walk("", {}), Visits{});
  EXPECT_EQ(walk("abc", {Real(4)}), Visits{});
  EXPECT_EQ(Console(),
            "string_foreach :: index is not within the string bounds.\n"
            "string_foreach :: index is not within the string bounds.\n");
}

}  // namespace
