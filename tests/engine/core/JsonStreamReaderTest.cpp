// Deserialize reads records straight from the text and leaves what it is not
// sure about to the tree reader: whatever the text, both roads give the same
// record, or the same error.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {

namespace json = engine::json;

enum class Shade { Light = 1, Dark = 2 };

struct Part {
  std::string Name;
  int Order = 7;
  std::optional<bool> Visible;
  std::vector<std::string> Tags;
};
VELMORA_JSON_RECORD(Part, Name, Order, Visible, Tags)

struct Sheet {
  std::string Title = "untitled";
  std::optional<std::string> Note;
  bool Enabled = true;
  std::int32_t Count = 3;
  std::uint16_t Small = 4;
  std::uint64_t Big = 5;
  std::int64_t Ticks = 6;
  double Scale = 1.5;
  float Weight = 2.5f;
  Shade Tone = Shade::Light;
  std::vector<Part> Parts;
  std::map<std::string, std::vector<double>> Series;
  std::optional<Part> Main;
  Part Fixed;
  std::vector<std::vector<int>> Grid;
  std::vector<bool> Flags;
  nlohmann::json Extra;
  std::string Kelvin;
};
VELMORA_JSON_RECORD(Sheet, Title, Note, Enabled, Count, Small, Big, Ticks, Scale, Weight, Tone, Parts, Series, Main,
                    Fixed, Grid, Flags, Extra, (Kelvin, "k"))

// Both roads, as text: the record written back, or the error.
template <typename T>
std::string ByStream(const std::string& text) {
  try {
    return json::Serialize(json::Deserialize<T>(text));
  } catch (const json::JsonParseError& e) {
    return std::string("error: ") + e.what();
  }
}

template <typename T>
std::string ByTree(const std::string& text) {
  try {
    return json::Serialize(json::FromJson<T>(json::Parse(text)));
  } catch (const json::JsonParseError& e) {
    return std::string("error: ") + e.what();
  }
}

std::string Nested(int depth, const std::string& inner) {
  return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonStreamReaderTest, BothRoadsAgreeOnEveryCase) {
  const std::vector<std::string> cases = {
      // Every member kind, in and out of the record's order.
      R"({"Title":"Bones","Note":"n","Enabled":false,"Count":-12,"Small":65535,"Big":18446744073709551615,
          "Ticks":-9223372036854775808,"Scale":0.1,"Weight":0.3,"Tone":2,
          "Parts":[{"Name":"a","Order":1,"Visible":true,"Tags":["x","y"]},{"Name":"b"}],
          "Series":{"b":[1,2.5],"a":[]},"Main":{"Name":"m"},"Fixed":{"Order":9},"Grid":[[1,2],[],[3]],
          "Flags":[true,false,true],"k":"K"})",
      R"({"Parts":[{"Tags":[],"Name":"late"}],"Title":"t","Count":1})",
      R"({})", R"([])", R"(  {"Title" : "spaced" }  )", "{\"Title\":\"line\\n\\u00e9\\ud83d\\ude00\\u0000end\"}",
      // Duplicates: the last one is read, whatever the first held.
      R"({"Count":1,"Count":2})", R"({"Count":"bad","Count":3})", R"({"Count":5,"Count":null})",
      R"({"Parts":[{"Name":"a"}],"Parts":[{"Name":"b"},{"Name":"c"}]})", R"({"Series":{"a":[1],"a":[2]}})",
      // Names ignoring case: an exact name wins; else the smallest such name.
      R"({"title":"lower"})", R"({"TITLE":"upper","Title":"exact"})", R"({"title":"l","TITLE":"u"})",
      R"({"TiTle":"a","title":"b","TITLE":"c","TITLE":"d"})", R"({"K":"upper k"})",
      "{\"\\u212A\":\"kelvin sign\"}", "{\"\\u0054itle\":\"escaped name\"}",
      // Null keeps numbers and bools, empties texts and lists, resets records.
      R"({"Title":null,"Note":null,"Enabled":null,"Count":null,"Scale":null,"Tone":null,"Parts":null,
          "Series":null,"Main":null,"Fixed":null,"Grid":null})",
      // Numbers at their edges and in other shapes.
      R"({"Count":-0,"Scale":-0,"Weight":-0.0})", R"({"Count":2147483647,"Small":0})", R"({"Count":2147483648})",
      R"({"Small":65536})", R"({"Small":-1})", R"({"Small":-0})", R"({"Big":18446744073709551616})",
      R"({"Ticks":-9223372036854775809})", R"({"Count":1e2,"Big":1E1})", R"({"Count":1.5})",
      R"({"Scale":1e400})", R"({"Scale":12345678901234567890123,"Weight":3.4e39})",
      R"({"Scale":4.9e-324,"Weight":1e-50})", R"({"Count":"12"})", R"({"Count":" "})", R"({"Scale":"1.5"})",
      R"({"Scale":"NaN"})", R"({"Count":"x"})", R"({"Count":true})",
      // Texts from other kinds.
      R"({"Title":12,"Note":-0})", R"({"Title":1.50,"Note":1e2})", R"({"Title":18446744073709551616})",
      R"({"Title":-9223372036854775809})", R"({"Title":true,"Note":false})", R"({"Title":{}})", R"({"Title":[]})",
      // Bools from other kinds.
      R"({"Enabled":0})", R"({"Enabled":2})", R"({"Enabled":0.0})", R"({"Enabled":-0.0})",
      R"({"Enabled":" TRUE "})", R"({"Enabled":"False"})", R"({"Enabled":""})", R"({"Enabled":"yes"})",
      // Values of the wrong shape, named by their path.
      R"({"Parts":{}})", R"({"Parts":[{"Tags":[1,{}]}]})", R"({"Series":{"a":{"b":1}}})", R"({"Main":[]})",
      R"({"Grid":[[1],[2.5]]})", R"({"Flags":[1,"x"]})", R"({"Fixed":3})",
      // Unknown members are walked, and must be well-formed.
      R"({"Other":{"deep":[1,{"x":null}]},"Title":"t"})", R"({"Other":tru,"Title":"t"})",
      R"({"Other":[1 2],"Title":"t"})", R"({"Other":[1,2},"Title":"t"})", R"({"Other":"\ud800","Title":"t"})",
      R"({"Other":01,"Title":"t"})", R"({"Other":nul})",
      // Raw JSON members and comments go to the tree.
      R"({"Extra":{"b":[1,2],"a":null},"Title":"t"})", "{/* note */\"Title\":\"t\"}", "{\"Title\":\"t\"} // end",
      "\xEF\xBB\xBF{\"Title\":\"bom\"}",
      // Malformed documents.
      "", "   ", "null", "1", "\"text\"", R"({"Title":"t",})", R"({"Title" "t"})", R"({"Title":"t"}x)",
      R"({"Title":"t"}})", R"({"Title":"t")", R"({"Title":"t"}{})", "{\"Title\":\"a\tb\"}",
      "{\"Title\":\"\xC3\x28\"}", R"({"Title":"\x"})",
      // Nesting up to the limit and past it.
      "{\"Other\":" + Nested(511, "1") + "}", "{\"Other\":" + Nested(512, "1") + "}",
      "{\"Grid\":[" + Nested(600, "") + "]}",
  };
  for (const auto& text : cases) EXPECT_EQ(ByStream<Sheet>(text), ByTree<Sheet>(text)) << text;
  // A list at the top.
  for (const std::string text : {R"([{"Name":"a"},{"name":"b","NAME":"c"}])", R"([{"Name":1},[]])", R"([1])"}) {
    EXPECT_EQ(ByStream<std::vector<Part>>(text), ByTree<std::vector<Part>>(text)) << text;
  }
}

TEST(JsonStreamReaderTest, EveryOneByteChangeOfADocumentReadsAlikeByBothRoads) {
  const std::string document =
      R"({"Title":"Bones","Note":null,"Count":-12,"Scale":0.25,"Parts":[{"Name":"a","Tags":["x"]},{"name":"b"}],)"
      R"("Series":{"a":[1,2e1]},"Flags":[true],"Main":{"Visible":false},"Unknown":[{"x":"\u00e9"}]})";
  const std::string replacements = "{}[]\",:0-1.eE\\ nt\x01";
  for (std::size_t at = 0; at < document.size(); ++at) {
    std::string removed = document;
    removed.erase(at, 1);
    EXPECT_EQ(ByStream<Sheet>(removed), ByTree<Sheet>(removed)) << removed;
    for (char c : replacements) {
      std::string changed = document;
      changed[at] = c;
      EXPECT_EQ(ByStream<Sheet>(changed), ByTree<Sheet>(changed)) << changed;
    }
  }
}

}  // namespace
