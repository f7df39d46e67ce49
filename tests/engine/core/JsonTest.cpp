/*
 * Checks how records are read from JSON text and written back. The records declared first list
 * their members through a macro, and the tests send them through Deserialize, Read and Serialize,
 * comparing whole records or exact text. Reading is lenient about name case, null and numbers held
 * in strings, but a value of the wrong shape raises an error that names its path. Writing follows
 * the listed member order, and what is written must read back to an equal record. Malformed text
 * and nesting past 512 levels are refused before any record is filled.
 */
#include "engine/core/Json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace jsontest {

// The values have gaps, so a test can tell an enum read by its integer from one read by its
// position in the list.
enum class Kind { None = 0, Organ = 3, Vessel = 7 };

// Several defaults differ from zero or empty, so a member that was left alone can be told from one
// that was reset.
struct Scalars {
  bool B = false;
  std::uint8_t Small = 5;
  std::int64_t Big = 0;
  std::uint64_t Huge = 0;
  float F = 0;
  double D = 0;
  std::string S = "default";
  Kind K = Kind::None;
  // Starts with a value, so that reading null visibly empties it.
  std::optional<int> Maybe = 1;
  friend bool operator==(const Scalars&, const Scalars&) = default;
};
// The order listed here is also the order in which Serialize writes the members.
VELMORA_JSON_RECORD(Scalars, B, Small, Big, Huge, F, D, S, K, Maybe)

struct Section {
  std::string Id;
  std::string Title;
  int Order = 0;
  std::optional<bool> Visible;
  friend bool operator==(const Section&, const Section&) = default;
};
VELMORA_JSON_RECORD(Section, Id, Title, Order, Visible)

struct Entry {
  int Index = 0;
  std::string Id;
  std::vector<std::string> ContentIds;
  friend bool operator==(const Entry&, const Entry&) = default;
};
VELMORA_JSON_RECORD(Entry, Index, Id, ContentIds)

struct Document {
  std::string Version;
  std::optional<std::string> Info;
  std::vector<Section> Sections;
  std::vector<Entry> Entries;
  std::optional<Section> Featured;
  // This default differs from an empty Section, which lets a test tell a null that resets the
  // record from a member that was not named at all.
  Section Main{"main", "Main", 1, true};
  std::map<std::string, int> Counts;
  std::unordered_map<std::string, std::vector<double>> Series;
  nlohmann::json Extra;
  friend bool operator==(const Document&, const Document&) = default;
};
VELMORA_JSON_RECORD(Document, Version, Info, Sections, Entries, Featured, Main, Counts, Series, Extra)

// A stored format with snake_case names.
struct Session {
  std::string AccessToken;
  std::string RefreshToken;
  bool Flag = false;
};
// A pair gives the member's name in JSON; a plain entry such as Flag uses the C++ name.
VELMORA_JSON_RECORD(Session, (AccessToken, "access_token"), (RefreshToken, "refresh_token"), Flag)

// A type with its own JSON form: an array of three numbers.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};
// Goes through a list of floats, so each element gets the same leniency as any number, such as
// "0.25" in quotes. A list that does not hold exactly three numbers leaves the target unchanged.
void JsonRead(const nlohmann::json& value, Vec3& target) {
  std::vector<float> parts;
  engine::json::Read(value, parts);
  if (parts.size() == 3) target = {parts[0], parts[1], parts[2]};
}
nlohmann::ordered_json JsonWrite(const Vec3& value) { return {value.x, value.y, value.z}; }

// Nests a type with its own JSON form inside a listed record, to show that the record's reader and
// writer use that form.
struct Pin {
  std::string Name;
  Vec3 Position;
};
VELMORA_JSON_RECORD(Pin, Name, Position)

}  // namespace jsontest

namespace engine::json {
namespace {

using namespace jsontest;
using ::testing::HasSubstr;

struct LenientCase {
  std::string json;
  Scalars expected;
};

TEST(JsonRead, ReadsRecordsWithTheMappersLeniency) {
  const Scalars defaults;
  // Builds an expected record from the defaults plus one change, so the comparison also proves
  // that each member a case does not mention kept its default.
  auto with = [&](auto change) {
    Scalars s = defaults;
    change(s);
    return s;
  };
  // The integers at the ends of their ranges must arrive exactly. 18446744073709551615 has no
  // exact double, so a reader that went through floating point would lose it.
  const std::vector<LenientCase> cases = {
      {R"({})", defaults},
      {R"({"Unknown": [1, {"x": 2}], "Other": null})", defaults},
      {R"({"b": true, "SMALL": 200, "big": -9223372036854775808})",
       with([](Scalars& s) { s.B = true; s.Small = 200; s.Big = std::numeric_limits<std::int64_t>::min(); })},
      {R"({"Huge": 18446744073709551615})",
       with([](Scalars& s) { s.Huge = std::numeric_limits<std::uint64_t>::max(); })},
      // numbers from numeric strings and integral floats
      {R"({"Small": "17", "Big": " -4 ", "F": "0.1", "D": "1e3", "Huge": 12.0})",
       with([](Scalars& s) { s.Small = 17; s.Big = -4; s.F = 0.1f; s.D = 1000; s.Huge = 12; })},
      // strings from numbers and bools, as invariant text
      {R"({"S": 12})", with([](Scalars& s) { s.S = "12"; })},
      {R"({"S": 0.5})", with([](Scalars& s) { s.S = "0.5"; })},
      {R"({"S": false})", with([](Scalars& s) { s.S = "false"; })},
      // bools from text and numbers
      {R"({"B": " TRUE "})", with([](Scalars& s) { s.B = true; })},
      {R"({"B": 2})", with([](Scalars& s) { s.B = true; })},
      // null keeps value types, empties a string and an optional; a blank
      // string counts as null for numbers
      {R"({"B": null, "Small": null, "F": null, "K": null, "S": null, "Maybe": null, "Big": ""})",
       with([](Scalars& s) { s.S.clear(); s.Maybe.reset(); })},
      // enums as their integer, in either form
      {R"({"K": 3})", with([](Scalars& s) { s.K = Kind::Organ; })},
      {R"({"K": "7", "Maybe": 4})", with([](Scalars& s) { s.K = Kind::Vessel; s.Maybe = 4; })},
      // an exact name wins over a name that differs in case only
      {R"({"s": "lower", "S": "exact"})", with([](Scalars& s) { s.S = "exact"; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(Deserialize<Scalars>(c.json), c.expected);
  }
}

TEST(JsonRead, ReadIntoAnExistingRecordKeepsWhatTheJsonDoesNotName) {
  Section section{"s1", "Kept", 4, false};
  Read(Parse(R"({"title": "New", "visible": null})"), section);
  // Only title and visible are named, so Id and Order keep the values the record had before the
  // read.
  EXPECT_EQ(section, (Section{"s1", "New", 4, std::nullopt}));

  auto doc = Deserialize<Document>(R"({"Main": null, "Featured": {"Id": "f"}, "Sections": null})");
  // The result is an empty Section, not the "main" default that Document gives this member.
  EXPECT_EQ(doc.Main, Section{});  // null resets a nested record
  ASSERT_TRUE(doc.Featured.has_value());
  EXPECT_EQ(doc.Featured->Id, "f");
  EXPECT_TRUE(doc.Sections.empty());
  // A null document leaves a fresh record with its own defaults, Main included, whereas a null
  // member above resets Main.
  EXPECT_EQ(Deserialize<Document>("null"), Document{});
}

TEST(JsonRead, NamedMembersUseTheirJsonNames) {
  auto session = Deserialize<Session>(R"({"ACCESS_TOKEN": "a", "refresh_token": "r", "AccessToken": "x"})");
  // ACCESS_TOKEN matches access_token when case is ignored. AccessToken is only the C++ name here,
  // so it counts as an unknown member and its "x" is ignored.
  EXPECT_EQ(session.AccessToken, "a");
  EXPECT_EQ(session.RefreshToken, "r");
  EXPECT_EQ(Serialize(session), R"({"access_token":"a","refresh_token":"r","Flag":false})");
}

// The path and the problem are looked for as parts of the error text, so the wording around them
// may change.
struct ShapeCase {
  std::string json;
  std::string path;
  std::string problem;
};

// A path joins members with dots, list positions as [1] and map keys as ["heart"], counting
// positions from 0. A wrong value at the top has no path and is called the document. In the
// out-of-range case, 3000000000 is past 2147483647, the largest 32-bit int.
TEST(JsonRead, ValuesOfTheWrongShapeNameTheMemberPath) {
  const std::vector<ShapeCase> cases = {
      {R"({"Entries": [{"Id": "a"}, {"ContentIds": {"x": 1}}]})", "'Entries[1].ContentIds'",
       "expected an array, found object"},
      {R"({"Sections": [1]})", "'Sections[0]'", "expected an object, found number 1"},
      {R"({"Main": {"Order": "first"}})", "'Main.Order'", "expected an integer, found string \"first\""},
      {R"({"Main": {"Order": 1.5}})", "'Main.Order'", "expected an integer"},
      {R"({"Main": {"Order": 3000000000}})", "'Main.Order'", "out of range"},
      {R"({"Counts": {"heart": [1]}})", "'Counts[\"heart\"]'", "expected an integer, found array"},
      {R"({"Version": {"major": 1}})", "'Version'", "expected a string, found object"},
      {R"({"Main": {"Visible": "yes"}})", "'Main.Visible'", "expected a boolean"},
      {R"({"Series": {"a": [1, "x"]}})", "'Series[\"a\"][1]'", "expected a number"},
      {R"([1, 2])", "the document", "expected an object, found array"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Deserialize<Document>(c.json);
      // Reached only if nothing was thrown; without it, a case that is wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const JsonParseError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.path));
      EXPECT_THAT(e.what(), HasSubstr(c.problem));
    }
  }
  std::string error;
  // 256 is one past what eight unsigned bits hold. The Try form returns an empty optional and puts
  // the message in error instead of throwing.
  EXPECT_FALSE(TryDeserialize<Scalars>(R"({"Small": 256})", &error).has_value());
  EXPECT_THAT(error, HasSubstr("'Small'"));
  // A negative number for an unsigned member is an error; it does not wrap around to a huge value.
  EXPECT_THROW(Deserialize<Scalars>(R"({"Huge": -1})"), JsonParseError);
}

TEST(JsonParse, MalformedDocumentsAreJsonParseErrors) {
  // The first nested text is 513 levels deep, one past the limit. The later ones put brackets or a
  // quote in comments, where a depth count that did not skip comments would be misled.
  const std::vector<std::string> malformed = {
      "", "   ", "{", R"({"a":})", "[1,2", "tru", R"({"a" 1})", "{\"a\":\"\xFF\"}", "{} {}",
      std::string(513, '[') + std::string(513, ']'),
      // Brackets and quotes inside comments do not hide the nesting.
      "/* \" */" + std::string(600, '[') + std::string(600, ']'),
      "// ]]]]\n" + std::string(600, '[') + std::string(600, ']'),
      "{\"a\": /* [[[ */ " + std::string(600, '[') + std::string(600, ']') + "}",
  };
  for (const auto& text : malformed) {
    // The nested texts run to over a thousand characters, so the trace shows only the start.
    SCOPED_TRACE(text.substr(0, 20));
    // The same text goes through all three entry points, which must agree that it is malformed.
    EXPECT_THROW(Parse(text), JsonParseError);
    std::string error;
    EXPECT_FALSE(TryParse(text, &error).has_value());
    EXPECT_THAT(error, HasSubstr("Malformed JSON"));
    EXPECT_THROW(Deserialize<Section>(text), JsonParseError);
  }
  // Comments and a byte-order mark are accepted; 512 levels are fine.
  EXPECT_EQ(Parse("\xEF\xBB\xBF{\"a\": 1 /* one */} // end")["a"], 1);
  EXPECT_NO_THROW(Parse(std::string(512, '[') + std::string(512, ']')));
  EXPECT_NO_THROW(Parse(R"({"text": "[[[[ not nesting ]]]] \" {{{{"})"));
}

TEST(JsonWrite, MembersAreWrittenInListedOrderAndReadBack) {
  Document doc;
  doc.Version = "3";
  doc.Sections = {{"z", "Zeta", 2, std::nullopt}, {"a", "Alpha", 0, true}};
  doc.Entries = {{1, "e1", {"part_a", "part_b"}}};
  // Added as b, a but written as a, b. The unordered Series is expected sorted as well, which
  // keeps the output the same from run to run.
  doc.Counts = {{"b", 2}, {"a", 1}};
  doc.Series = {{"y", {0.1, 1e300}}, {"x", {}}};
  doc.Extra = nlohmann::json::parse(R"({"raw": [1, "two", null]})");

  EXPECT_EQ(Serialize(doc.Sections[0]), R"({"Id":"z","Title":"Zeta","Order":2,"Visible":null})");
  const std::string text = Serialize(doc);
  // Empty optionals are written as null rather than left out, as Info and Featured show.
  EXPECT_EQ(text,
            R"({"Version":"3","Info":null,"Sections":[{"Id":"z","Title":"Zeta","Order":2,"Visible":null},)"
            R"({"Id":"a","Title":"Alpha","Order":0,"Visible":true}],"Entries":[{"Index":1,"Id":"e1",)"
            R"("ContentIds":["part_a","part_b"]}],"Featured":null,"Main":{"Id":"main","Title":"Main",)"
            R"("Order":1,"Visible":true},"Counts":{"a":1,"b":2},"Series":{"x":[],"y":[0.1,1e+300]},)"
            R"("Extra":{"raw":[1,"two",null]}})");
  EXPECT_EQ(Deserialize<Document>(text), doc);
  // The second argument is the indent width. Text outside ASCII is written as it is, not as
  // escapes.
  EXPECT_EQ(Serialize(Section{"s", "Сердце ❤", 0, false}, 2),
            "{\n  \"Id\": \"s\",\n  \"Title\": \"Сердце ❤\",\n  \"Order\": 0,\n  \"Visible\": false\n}");
}

TEST(JsonWrite, FloatingPointValuesReadBackExactly) {
  Scalars s;
  // The values sit at the edges of float: 16777217 is rounded to 16777216 as a float, 3.4028235e38
  // is the largest finite value and 1e-45 becomes the smallest one above zero.
  for (float f : {0.1f, 1.0f / 3.0f, 16777217.0f, 3.4028235e38f, 1e-45f, -0.0f}) {
    s.F = f;
    // Dividing as a double gives D digits that a float could not hold, so writing D with float
    // precision would fail the comparison.
    s.D = static_cast<double>(f) / 7.0;
    Scalars back = Deserialize<Scalars>(Serialize(s));
    EXPECT_EQ(back.F, s.F) << f;
    EXPECT_EQ(back.D, s.D) << f;
  }
  s.F = 0.1f;
  // Widened to double, 0.1f is about 0.10000000149; the writer must use the short text that still
  // reads back to the same float.
  EXPECT_THAT(Serialize(s), HasSubstr(R"("F":0.1,)"));
  s.F = std::numeric_limits<float>::infinity();
  s.D = std::numeric_limits<double>::quiet_NaN();
  const std::string text = Serialize(s);
  // JSON has no numbers for infinity and NaN, so they are written as strings, which the reader
  // turns back into the same values.
  EXPECT_THAT(text, HasSubstr(R"("F":"Infinity","D":"NaN")"));
  Scalars back = Deserialize<Scalars>(text);
  EXPECT_TRUE(std::isinf(back.F));
  // NaN is not equal to itself, so an equality check could not be used here.
  EXPECT_TRUE(std::isnan(back.D));
}

TEST(JsonWrite, TypesWithTheirOwnJsonFormTakePart) {
  Pin pin{"apex", {1.5f, -2.0f, 0.25f}};
  EXPECT_EQ(Serialize(pin), R"({"Name":"apex","Position":[1.5,-2.0,0.25]})");
  // Position is found ignoring case, and its quoted third element is read as a number by the list
  // that JsonRead goes through.
  EXPECT_EQ(Deserialize<Pin>(R"({"name": "apex", "position": [1.5, -2, "0.25"]})").Position, pin.Position);
  EXPECT_EQ(Serialize(std::vector<std::optional<int>>{1, std::nullopt}), "[1,null]");
  // A null element keeps the new int's value of 0 and still takes its place in the list.
  EXPECT_EQ(Deserialize<std::vector<int>>("[1, \"2\", null]"), (std::vector<int>{1, 2, 0}));
}

}  // namespace
}  // namespace engine::json
