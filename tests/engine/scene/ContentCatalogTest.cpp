#include "engine/scene/content/ContentCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/TextAsset.h"
#include "engine/scene/AudioClip.h"
#include "engine/scene/Texture2D.h"
#include "support/EngineTest.h"

namespace {

using engine::ContentCatalog;
using engine::ResourceLocation;

class ContentCatalogTest : public velmora::testing::EngineTest {
 protected:
  std::vector<ResourceLocation> Locate(const ContentCatalog& catalog, std::string_view key,
                                       std::optional<std::type_index> type = std::nullopt) {
    std::vector<ResourceLocation> found;
    catalog.Locate(key, type, found);
    return found;
  }
};

const char* const kHash = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

TEST_F(ContentCatalogTest, EntriesAreFoundByAddressAndLabelWithTheirPackages) {
  auto catalog = ContentCatalog::Parse(std::string(R"({
    "version": "7",
    "packages": [
      {"name": "voice_en.ogg", "url": "https://cdn.example/v/voice_en.ogg", "size": 1200, "hash": ")") +
                                           std::string(kHash) + R"("},
      {"name": "shared.bin", "url": "http://cdn.example/shared.bin", "size": 30}
    ],
    "entries": [
      {"address": "notes/intro", "labels": ["notes", "notes", " "], "type": "Text", "internalId": "content/intro.txt"},
      {"address": "voice/hello", "labels": ["notes"], "type": "audio", "provider": "Remote",
       "internalId": "voice_en.ogg", "dependencies": ["shared.bin", "voice_en.ogg"]}
    ]
  })",
                                       "builtin");
  EXPECT_EQ(catalog->Version(), "7");
  EXPECT_EQ(catalog->Keys(), (std::vector<std::string>{"notes/intro", "notes", "voice/hello"}));

  auto notes = Locate(*catalog, "notes");
  ASSERT_EQ(notes.size(), 2u);
  const auto& text = notes[0];
  EXPECT_EQ(text.PrimaryKey, "notes/intro");
  EXPECT_EQ(text.InternalId, "content/intro.txt");
  EXPECT_EQ(text.ProviderId, "local");
  EXPECT_EQ(text.ResourceType, "text");
  EXPECT_EQ(text.Labels, std::vector<std::string>{"notes"});
  EXPECT_EQ(text.LocatorId, "builtin");
  EXPECT_TRUE(text.Dependencies.empty());

  // A remote entry's own package comes first, once.
  const auto& voice = notes[1];
  EXPECT_EQ(voice.ProviderId, "remote");
  ASSERT_EQ(voice.Dependencies.size(), 2u);
  EXPECT_EQ(voice.Dependencies[0].Name, "voice_en.ogg");
  EXPECT_EQ(voice.Dependencies[0].Size, 1200);
  EXPECT_EQ(voice.Dependencies[0].Hash, kHash);
  EXPECT_EQ(voice.Dependencies[1].Name, "shared.bin");

  // Types filter by the engine type their loader makes.
  EXPECT_EQ(Locate(*catalog, "notes", std::type_index(typeid(engine::AudioClip))).size(), 1u);
  EXPECT_EQ(Locate(*catalog, "notes", std::type_index(typeid(engine::Object))).size(), 2u);
  EXPECT_TRUE(Locate(*catalog, "notes", std::type_index(typeid(engine::Texture2D))).empty());
  EXPECT_TRUE(Locate(*catalog, "Notes").empty());  // keys compare exactly
  EXPECT_TRUE(Console().Warnings().empty());
}

// Catalogues may come from a server: names that would reach the file system
// or the network are checked, and a bad entry is left out alone.
TEST_F(ContentCatalogTest, UnusableEntriesAndPackagesAreLeftOutWithAWarning) {
  struct Case {
    const char* what;
    std::string package;  // a package listed besides a good one named "ok.bin"
    std::string entry;
  };
  const std::string good = R"({"name": "ok.bin", "url": "https://cdn.example/ok.bin", "size": 1})";
  const std::vector<Case> cases = {
      {"package name with a path", R"({"name": "../evil", "url": "https://cdn.example/e"})",
       R"({"address": "a", "type": "text", "provider": "remote", "internalId": "../evil"})"},
      {"package name starting with a dot", R"({"name": ".hidden", "url": "https://cdn.example/e"})",
       R"({"address": "a", "type": "text", "provider": "remote", "internalId": ".hidden"})"},
      {"package not over http", R"({"name": "f.bin", "url": "file:///etc/passwd"})",
       R"({"address": "a", "type": "text", "provider": "remote", "internalId": "f.bin"})"},
      {"package hash not hex", R"({"name": "h.bin", "url": "https://cdn.example/h", "hash": "../../x"})",
       R"({"address": "a", "type": "text", "provider": "remote", "internalId": "h.bin"})"},
      {"local path climbing out", "", R"({"address": "a", "type": "text", "internalId": "../secret.txt"})"},
      {"absolute local path", "", R"({"address": "a", "type": "text", "internalId": "/etc/passwd"})"},
      {"unknown provider", "", R"({"address": "a", "type": "text", "provider": "ftp", "internalId": "x.txt"})"},
      {"unlisted dependency", "", R"({"address": "a", "type": "text", "internalId": "x.txt", "dependencies": ["nope"]})"},
      {"no address", "", R"({"address": " ", "type": "text", "internalId": "x.txt"})"},
      {"no type", "", R"({"address": "a", "internalId": "x.txt"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Console().Clear();
    std::string packages = good + (c.package.empty() ? "" : ", " + c.package);
    auto catalog = ContentCatalog::Parse(
        R"({"packages": [)" + packages + R"(], "entries": [)" + c.entry +
            R"(, {"address": "b", "type": "text", "provider": "remote", "internalId": "ok.bin"}]})",
        "remote");
    EXPECT_TRUE(Locate(*catalog, "a").empty());
    EXPECT_EQ(Locate(*catalog, "b").size(), 1u);
    EXPECT_FALSE(Console().Warnings().empty());
  }
}

TEST_F(ContentCatalogTest, DocumentsThatAreNoCatalogueThrow) {
  for (const char* document : {"", "{", "[]", R"({"entries": {"address": "a"}})", R"({"entries": [1]})"}) {
    SCOPED_TRACE(document);
    EXPECT_THROW(ContentCatalog::Parse(document, "builtin"), engine::json::JsonParseError);
  }
}

}  // namespace
