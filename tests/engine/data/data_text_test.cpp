// JSON text <-> DataValue: comments, pointers, repeated keys, depth, malformed text.
#include "engine/data/data_text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Expects the text to be refused and hands back the errors, so callers can check their number,
// place and wording.
std::vector<DataError> ParseErrors(const std::string& text) {
  std::vector<DataError> errors;
  EXPECT_FALSE(ParseDataText(text, "f.json", errors).has_value()) << text;
  return errors;
}

TEST(DataTextTest, ReadsCommentsAndRecordsPointers) {
  std::vector<DataError> errors;
  auto doc = ParseDataText(R"(// a scene
    {"objects": [ /* first */ {"name": "A", "a/b": {"~x": 1}}, 2.5, true, null ]})",
                           "f.json", errors);
  ASSERT_TRUE(doc) << (errors.empty() ? "" : errors[0].ToString());
  const DataValue& objects = *doc->Find("objects");
  ASSERT_EQ(objects.size(), 4u);
  // Each value remembers its place as a JSON Pointer, where array elements are named by index from
  // 0. A slash within a key is written ~1 and a tilde ~0, so the keys "a/b" and "~x" become a~1b
  // and ~0x.
  EXPECT_EQ(objects.pointer(), "/objects");
  EXPECT_EQ(objects.items()[0].Find("name")->pointer(), "/objects/0/name");
  EXPECT_EQ(objects.items()[0].Find("a/b")->Find("~x")->pointer(), "/objects/0/a~1b/~0x");
  EXPECT_TRUE(objects.items()[0].Find("a/b")->Find("~x")->isInt());
  EXPECT_EQ(objects.items()[1].asNumber(), 2.5);
  EXPECT_TRUE(objects.items()[2].asBool());
  EXPECT_TRUE(objects.items()[3].isNull());
  // The pointer of the whole document is the empty string.
  EXPECT_EQ(doc->pointer(), "");
}

TEST(DataTextTest, KeepsMemberOrder) {
  std::vector<DataError> errors;
  auto doc = ParseDataText(R"({"z": 1, "a": 2, "m": 3})", "f.json", errors);
  ASSERT_TRUE(doc);
  std::string order;
  for (const auto& [k, v] : doc->members()) order += k;
  // Keys come back as written; a sorted map would give "amz".
  EXPECT_EQ(order, "zam");
}

TEST(DataTextTest, RefusesKeysGivenTwice) {
  // The repeated key need not follow the first directly: "tag" stands between the two.
  auto errors = ParseErrors(R"({"objects": [{"name": "A", "tag": "x", "name": "B"}]})");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(), "f.json: /objects/0/name: the key \"name\" is given twice");
}

TEST(DataTextTest, MalformedTextNamesWhereItBroke) {
  struct Case {
    const char* text;
    const char* pointer;
  };
  // The pointer names the innermost value being read when parsing broke, or the root if there is
  // none. Besides cut or trailing text, the rows cover a byte that is not valid UTF-8 and a number
  // too large for a double.
  const Case cases[] = {
      {"", ""},        {"{\"objects\": [1, 2,", "/objects"}, {"{\"a\": {\"b\": tru}}", "/a/b"},
      {"[1] [2]", ""}, {"{\"a\": \"\xff\"}", "/a"},          {"{\"a\": 1e999999}", "/a"},
  };
  for (const Case& c : cases) {
    auto errors = ParseErrors(c.text);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0].file, "f.json");
    EXPECT_EQ(errors[0].pointer, c.pointer) << c.text;
    EXPECT_NE(errors[0].message.find("not valid JSON"), std::string::npos) << errors[0].message;
    // The JSON library's own exception name must not show in messages meant for people who edit
    // data files.
    EXPECT_EQ(errors[0].message.find("json.exception"), std::string::npos) << errors[0].message;
  }
}

TEST(DataTextTest, RefusesDeepNesting) {
  // A reader that recurses once per bracket could run out of stack here. The depth limit must be
  // reported first, ahead of the missing closing brackets, and as the single error.
  const std::string deep(100000, '[');
  auto errors = ParseErrors(deep);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("nested deeper than"), std::string::npos);
}

TEST(DataTextTest, MissingFileIsAnError) {
  std::vector<DataError> errors;
  // The first argument is the path to open, the second the name used in errors. An empty pointer
  // is printed as "/".
  EXPECT_FALSE(ReadDataFile("/nonexistent/ragbrawl/x.json", "x.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(), "x.json: /: cannot open the file");
}

TEST(DataTextTest, WritesWhatItReads) {
  const std::string text = R"({"a":[1,-2,0.5,"x",true,null],"b":{"c":{}}})";
  std::vector<DataError> errors;
  auto doc = ParseDataText(text, "f.json", errors);
  ASSERT_TRUE(doc);
  // An indent of -1 writes everything on one line without blanks, so the text can be compared
  // character by character.
  EXPECT_EQ(WriteDataText(*doc, -1), text);
}

TEST(DataTextTest, FloatsAreWrittenShort) {
  DataValue a = DataValue::Array();
  // Float32 keeps the short text of the float; widened to a double, 0.1f would print as
  // 0.10000000149011612.
  a.Push(DataValue::Float32(0.1f));
  a.Push(DataValue::Float32(-2.75f));
  a.Push(DataValue::Float32(1e-7f));
  EXPECT_EQ(WriteDataText(a, -1), "[0.1,-2.75,1e-07]");
}

TEST(DataTextTest, InvalidUtf8IsReplacedWhenWriting) {
  DataValue s = DataValue::String("ok\xff");
  // The stray byte becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD, so the
  // output stays valid.
  EXPECT_EQ(WriteDataText(s, -1), "\"ok\xEF\xBF\xBD\"");
}

}  // namespace
