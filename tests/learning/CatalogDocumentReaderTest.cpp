// The catalogue's own reader walks each entry once; whatever the text, it must
// give the document, or the error, that the tree reader gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "learning/CatalogDocumentReader.h"

namespace velmora::learning {
namespace {

namespace json = engine::json;

std::string ByCatalogReader(const std::string& text) {
  try {
    return json::Serialize(CatalogDocumentReader::Read(text));
  } catch (const json::JsonParseError& e) {
    return std::string("error: ") + e.what();
  }
}

std::string ByTree(const std::string& text) {
  try {
    return json::Serialize(json::FromJson<CatalogDocument>(json::Parse(text)));
  } catch (const json::JsonParseError& e) {
    return std::string("error: ") + e.what();
  }
}

TEST(CatalogDocumentReaderTest, ReadsEveryDocumentAsTheTreeReaderDoes) {
  const std::vector<std::string> cases = {
      // A whole document, every entry member set, and members out of order.
      R"j({"version":"v7","info":"i","language":"ru","sections":[{"id":"organ","title":"O","text":"t","order":2,
          "visible":false}],"entries":[{"index":-1,"id":"organ-2","section_id":"organ","order":4,"enabled":true,
          "link_revision":"r","extra1":"e1","content_ids":["organ_trunk"],"extra_items":["Heart","Aorta"],
          "title":"Сердце","subtitle":"s","link_url":"u","link_name":"n","alt_link_url":"a","link_path":"/p",
          "extra2":"e2","body":"[b](Heart)","extra3":"e3"},{"body":"first","id":"bone-1","index":3}],
          "structure_info":{"items":[{"name":"Heart"}]}})j",
      R"({"entries":[]})", R"({"entries":null})", R"({"entries":[null,{"id":"a"}]})", R"({})",
      // Duplicates: the last one is read, whatever the first held.
      R"({"entries":[{"id":"a","id":"b"}]})", R"({"entries":[{"index":5,"index":null}]})",
      R"({"entries":[{"order":"bad","order":2}]})", R"({"entries":[{"order":3,"order":null}]})",
      R"({"entries":[{"content_ids":["x","y"],"content_ids":["z"]}]})", R"({"entries":[{"enabled":false,"enabled":" "}]})",
      R"({"entries":[{"id":"a"}],"entries":[{"id":"b"},{"id":"c"}]})",
      // Names ignoring case: an exact name wins, before or after; else the
      // smallest such name, the last of equal ones.
      R"({"Entries":[{"Id":"upper"}]})", R"({"entries":[{"ID":"u","id":"exact","Id":"later"}]})",
      R"({"entries":[{"id":"exact","ID":"u"}]})", R"({"entries":[{"Index":7,"INDEX":null}]})",
      R"({"entries":[{"SUBTITLE":"c","SubTitle":"a","SUBTITLE":"d","Subtitle":"b"}]})",
      R"({"entries":[{"BODY":"u","Body":"m","BODY":"v"}]})", "{\"entries\":[{\"\\u0069d\":\"escaped name\"}]}",
      // Members of other kinds, as the general rules take them.
      R"({"entries":[{"index":"7"}]})", R"({"entries":[{"index":" ","id":12,"title":true,"body":-0}]})",
      R"({"entries":[{"index":2147483648}]})", R"({"entries":[{"index":1.5}]})", R"({"entries":[{"enabled":0}]})",
      // Values of the wrong shape, named by their path.
      R"({"entries":{"id":"a"}})", R"({"entries":[{"id":"a"},3]})", R"({"entries":[{"content_ids":[1,{}]}]})",
      R"({"entries":[{"id":"a"},{"title":{}}]})", R"({"entries":[[]]})", R"({"sections":[{"order":"x"}]})",
      R"([{"id":"a"}])",
      // Unknown members are walked, and must be well-formed.
      R"({"entries":[{"other":{"deep":[1,{"x":null}]},"id":"a"}]})", R"({"entries":[{"other":tru,"id":"a"}]})",
      // Malformed documents, a byte-order mark and comments.
      "", "null", R"({"entries":[{"id":"a"}],})", R"({"entries":[{"id":"a"})", R"({"entries":[]}x)",
      "\xEF\xBB\xBF{\"entries\":[{\"id\":\"bom\"}]}", "{\"entries\":[{/* c */\"id\":\"a\"}]}",
  };
  for (const auto& text : cases) EXPECT_EQ(ByCatalogReader(text), ByTree(text)) << text;
}

TEST(CatalogDocumentReaderTest, EveryOneByteChangeOfADocumentReadsAsTheTreeReaderDoes) {
  const std::string document =
      R"({"version":"v","entries":[{"id":"a","index":2,"Title":"t","title":"T","content_ids":["x"],)"
      R"("enabled":null},{"ID":"b","order":3,"body":"\u00e9"}],"sections":[{"id":"s"}]})";
  const std::string replacements = "{}[]\",:0-1.eE\\ nt\x01";
  for (std::size_t at = 0; at < document.size(); ++at) {
    std::string removed = document;
    removed.erase(at, 1);
    EXPECT_EQ(ByCatalogReader(removed), ByTree(removed)) << removed;
    for (char c : replacements) {
      std::string changed = document;
      changed[at] = c;
      EXPECT_EQ(ByCatalogReader(changed), ByTree(changed)) << changed;
    }
  }
}

}  // namespace
}  // namespace velmora::learning
