// JSON documents read into records, as catalogues and stored state are.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace {

struct Item {
  std::string Id;
  int Order = 0;
  std::optional<bool> Visible;
  std::vector<std::string> Tags;
};
VELMORA_JSON_RECORD(Item, Id, Order, Visible, Tags)

struct Document {
  std::string Version;
  double Scale = 1.0;
  float Weight = 0.0f;
  std::int64_t Ticks = 0;
  std::vector<Item> Items;
  std::map<std::string, std::vector<double>> Series;
  std::optional<Item> Main;
  nlohmann::json Extra;
};
VELMORA_JSON_RECORD(Document, Version, Scale, Weight, Ticks, Items, Series, Main, Extra)

}  // namespace

// The record read straight from the text (or the error) and the one read
// through the tree must be the same.
template <typename T>
std::string ReadBy(bool stream, std::string_view text) {
  try {
    return engine::json::Serialize(stream ? engine::json::Deserialize<T>(text)
                                          : engine::json::FromJson<T>(engine::json::Parse(text)));
  } catch (const engine::json::JsonParseError& e) {
    return std::string("error: ") + e.what();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (ReadBy<Document>(true, text) != ReadBy<Document>(false, text)) __builtin_trap();
  if (ReadBy<std::vector<Item>>(true, text) != ReadBy<std::vector<Item>>(false, text)) __builtin_trap();
  if (auto document = engine::json::TryDeserialize<Document>(text)) {
    // What is read can be written and read back.
    if (!engine::json::TryDeserialize<Document>(engine::json::Serialize(*document))) __builtin_trap();
  }
  if (auto value = engine::json::TryParse(text)) (void)engine::json::Dump(*value);
  return 0;
}
