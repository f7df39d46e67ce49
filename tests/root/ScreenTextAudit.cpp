#include "root/ScreenTextAudit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelRegistry.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VisualElement.h"
#include "lesson_screen/LessonScreenView.h"

namespace velmora::testing {

namespace fs = std::filesystem;
namespace ui = engine::ui;
using engine::Rect;

namespace {

constexpr float kTolerance = 1.0f;

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return nlohmann::json::parse(buffer.str(), nullptr, false);
}

std::string Text(const nlohmann::json& object, const char* name) {
  auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void AddText(std::set<std::string>& texts, const std::string& text) {
  std::string trimmed = engine::text::Trim(text);
  if (!trimmed.empty()) texts.insert(std::move(trimmed));
}

fs::path AssetsFolder() {
  auto located = engine::Resources::Locate("localization/text-keys", {".json"});
  return located ? located->parent_path().parent_path() : fs::path();
}

// Dictionary tables: { "entries": [ { "key", "text" } ] }; the search name
// indexes ({ "name", "key" }) are structure names, content in two languages.
void ReadDictionaries(const fs::path& folder, ScreenTextAudit::Vocabulary& vocabulary) {
  for (const auto& table : fs::directory_iterator(folder)) {
    if (!table.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(table.path())) {
      if (file.path().extension() != ".json") continue;
      const std::string code = file.path().stem().string();
      auto document = ReadJson(file.path());
      if (!document.is_object() || !document.contains("entries")) continue;
      for (const auto& entry : document["entries"]) {
        const std::string key = Text(entry, "key");
        if (!key.empty()) vocabulary.keys.insert(key);
        if (entry.contains("text")) {
          AddText(vocabulary.dictionaryTexts[code], Text(entry, "text"));
        } else {
          AddText(vocabulary.contentTexts[code], Text(entry, "name"));
        }
      }
    }
  }
}

// Engine string tables: { "entries": [ { "key", "value" } ] }. The UI table
// is a dictionary; the structure names are content.
void ReadStringTable(const fs::path& folder, bool content, ScreenTextAudit::Vocabulary& vocabulary) {
  if (!fs::is_directory(folder)) return;
  for (const auto& file : fs::directory_iterator(folder)) {
    if (file.path().extension() != ".json") continue;
    const std::string code = file.path().stem().string();
    auto document = ReadJson(file.path());
    if (!document.is_object() || !document.contains("entries")) continue;
    auto& texts = content ? vocabulary.contentTexts[code] : vocabulary.dictionaryTexts[code];
    for (const auto& entry : document["entries"]) {
      const std::string key = Text(entry, "key");
      if (!key.empty()) vocabulary.keys.insert(key);
      AddText(texts, Text(entry, "value"));
    }
  }
}

void ReadCatalogue(const fs::path& file, const std::string& code, ScreenTextAudit::Vocabulary& vocabulary) {
  auto document = ReadJson(file);
  if (!document.is_object() || !document.contains("entries")) return;
  for (const auto& entry : document["entries"]) {
    AddText(vocabulary.contentTexts[code], Text(entry, "title"));
    AddText(vocabulary.contentTexts[code], Text(entry, "subtitle"));
  }
}

// Stories and announcements carry a Russian and an English variant.
void ReadCards(const nlohmann::json& node, ScreenTextAudit::Vocabulary& vocabulary) {
  if (node.is_array()) {
    for (const auto& item : node) ReadCards(item, vocabulary);
    return;
  }
  if (!node.is_object()) return;
  for (const auto& [name, value] : node.items()) {
    if ((name == "ru" || name == "en") && value.is_object()) {
      for (const char* field : {"title", "subtitle", "body", "buttonText"}) {
        AddText(vocabulary.contentTexts[name], Text(value, field));
      }
    } else {
      ReadCards(value, vocabulary);
    }
  }
}

ScreenTextAudit::Vocabulary ReadVocabulary() {
  ScreenTextAudit::Vocabulary vocabulary;
  const fs::path assets = AssetsFolder();
  if (assets.empty()) return vocabulary;
  ReadDictionaries(assets / "localization" / "dictionaries", vocabulary);
  ReadStringTable(assets / "localization" / "UI", false, vocabulary);
  ReadStringTable(assets / "localization" / "Structures", true, vocabulary);
  ReadCatalogue(assets / "learning" / "catalog.json", "ru", vocabulary);
  ReadCatalogue(assets / "learning" / "catalog_en.json", "en", vocabulary);
  ReadCards(ReadJson(assets / "sections" / "cards.json"), vocabulary);
  return vocabulary;
}

bool HasCyrillic(std::string_view text) { return engine::text::ContainsCyrillic(text); }

bool HasLetters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) ||
         HasCyrillic(text);
}

Rect Intersection(const Rect& a, const Rect& b) {
  float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
  float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  if (x1 <= x0 || y1 <= y0) return {};
  return Rect::MinMax(x0, y0, x1, y1);
}

bool Covers(const Rect& outer, const Rect& inner) {
  return inner.XMin() >= outer.XMin() - kTolerance && inner.XMax() <= outer.XMax() + kTolerance &&
         inner.YMin() >= outer.YMin() - kTolerance && inner.YMax() <= outer.YMax() + kTolerance;
}

bool Finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

std::string Describe(const Rect& r) {
  std::ostringstream out;
  out << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x"
      << std::lround(r.height) << "]";
  return out.str();
}

// An element drawn with an opaque face: a text under it does not show.
bool IsOpaque(const ui::VisualElement& element) {
  const auto& style = element.GetComputedStyle();
  return style.backgroundColor.a >= 0.9f && style.opacity >= 0.9f;
}

struct Walk {
  std::vector<ScreenTextAudit::ShownText> texts;
  // Opaque boxes in drawing order, with the element, to tell which texts a
  // later box hides.
  struct Face {
    Rect box;
    const ui::VisualElement* element;
    std::size_t drawnAfter;  // number of texts drawn before it
  };
  std::vector<Face> faces;
};

// The text an element draws: a field shows its value or its placeholder.
std::string DrawnText(const ui::VisualElement& element) {
  if (const auto* field = dynamic_cast<const ui::TextField*>(&element)) {
    return field->ShowsPlaceholder() ? field->Placeholder() : field->Text();
  }
  if (const auto* text = dynamic_cast<const ui::TextElement*>(&element)) return text->PlainText();
  return {};
}

bool FitsOwnBox(ui::VisualElement& element, const std::string& text) {
  const Rect content = element.ContentRect();
  if (!(content.width > 0) || !(content.height > 0)) return false;
  const auto params = ui::TextElement::LayoutParamsOf(element);
  auto& measurer = ui::TextElement::MeasurerOf(element);
  const bool wraps = params.whiteSpace == ui::WhiteSpace::Normal;
  const engine::Vector2 size = measurer.Measure(text, params, wraps ? content.width : NAN);
  return size.y <= content.height + kTolerance && (wraps || size.x <= content.width + kTolerance);
}

void Visit(ui::VisualElement& element, float opacity, Rect clip, const std::string& path, Walk& walk) {
  const auto& style = element.GetComputedStyle();
  if (style.display == ui::DisplayStyle::None) return;
  const Rect world = element.WorldBound();
  if (!Finite(world)) return;
  opacity *= std::clamp(style.opacity, 0.0f, 1.0f);
  if (opacity <= 0.01f) return;
  const std::string here = path + "/" + (element.Name().empty() ? std::string(element.TypeName()) : element.Name());
  const bool visible = style.visibility == ui::Visibility::Visible;
  const Rect shown = Intersection(world, clip);
  if (visible && shown.width > 0 && shown.height > 0) {
    if (IsOpaque(element)) walk.faces.push_back({world, &element, walk.texts.size()});
    std::string text = engine::text::Trim(DrawnText(element));
    if (!text.empty() && element.ContentRect().width > 0) {
      ScreenTextAudit::ShownText item;
      item.text = text;
      item.box = world;
      item.element = &element;
      item.path = here;
      if (auto* parent = element.Parent()) {
        item.parentBox = parent->WorldBound();
        item.parentClips = parent->GetComputedStyle().overflow == ui::Overflow::Hidden;
      } else {
        item.parentBox = world;
      }
      item.fitsOwnBox = FitsOwnBox(element, text);
      walk.texts.push_back(std::move(item));
    }
  }
  if (style.overflow == ui::Overflow::Hidden) clip = Intersection(clip, world);
  if (clip.width <= 0 || clip.height <= 0) return;
  for (const auto& child : element.HierarchyChildren()) Visit(*child, opacity, clip, here, walk);
}

bool IsAncestorOf(const ui::VisualElement* ancestor, const ui::VisualElement* element) {
  for (auto* e = element ? element->Parent() : nullptr; e; e = e->Parent()) {
    if (e == ancestor) return true;
  }
  return false;
}

// Whether an opaque ancestor of `later` that is not one of `earlier`'s
// covers the area: it is drawn after `earlier` and hides it there.
bool HiddenUnder(const ui::VisualElement* earlier, const ui::VisualElement* later, const Rect& area) {
  for (auto* e = later ? later->Parent() : nullptr; e; e = e->Parent()) {
    if (IsAncestorOf(e, earlier)) return false;
    if (IsOpaque(*e) && Covers(e->WorldBound(), area)) return true;
  }
  return false;
}

const std::regex& KeyPattern() {
  // "home.search.group", "status.no_connection.title", "@section.home".
  static const std::regex pattern(R"(^@?[a-z][a-z0-9_-]*(\.[a-z0-9_-]+)+$)");
  return pattern;
}

const std::regex& PlaceholderPattern() {
  static const std::regex pattern(R"(\{[0-9A-Za-z_]*\}|\{\{|\}\}|%[sd])");
  return pattern;
}

const std::regex& StructureKeyPattern() {
  static const std::regex pattern(R"([A-Za-z)]\.(lt|rt)\b)");
  return pattern;
}

}  // namespace

const ScreenTextAudit::Vocabulary& ScreenTextAudit::Texts() {
  static const Vocabulary vocabulary = ReadVocabulary();
  return vocabulary;
}

bool ScreenTextAudit::LooksLikeKey(std::string_view text) {
  const std::string value(text);
  if (std::regex_match(value, KeyPattern())) {
    // Addresses and file names are not keys.
    return !engine::text::Contains(value, "www.") && !engine::text::EndsWith(value, ".app") &&
           !engine::text::EndsWith(value, ".com") && !engine::text::EndsWith(value, ".png");
  }
  return Texts().keys.contains(value);
}

bool ScreenTextAudit::HasStructureKey(std::string_view text) {
  return std::regex_search(std::string(text), StructureKeyPattern());
}

bool ScreenTextAudit::HasPlaceholder(std::string_view text) {
  return std::regex_search(std::string(text), PlaceholderPattern());
}

bool ScreenTextAudit::HasRawMarkup(std::string_view text) {
  for (std::string_view marker : {"**", "__", "~~"}) {
    if (text.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

std::vector<ScreenTextAudit::ShownText> ScreenTextAudit::VisibleTexts() {
  Walk walk;
  for (auto* panel : ui::PanelRegistry::Panels()) {
    const auto size = panel->Size();
    Visit(panel->VisualTree(), 1.0f, Rect(0, 0, size.x, size.y), "", walk);
  }
  // A text under an opaque box drawn later is hidden (a dialog over a
  // screen, a card over the screen behind it).
  std::vector<ShownText> visible;
  for (std::size_t i = 0; i < walk.texts.size(); ++i) {
    const auto& text = walk.texts[i];
    bool hidden = false;
    for (const auto& face : walk.faces) {
      if (face.drawnAfter <= i || face.element == text.element || IsAncestorOf(face.element, text.element)) continue;
      if (Covers(face.box, text.box)) {
        hidden = true;
        break;
      }
    }
    if (!hidden) visible.push_back(text);
  }
  return visible;
}

constexpr std::string_view kIdentifierClass = "mv-info-id";
constexpr std::string_view kVoiceOverKeyName = "vo-key";
// The lesson's structure card shows the same identifier under the name.
constexpr std::string_view kLessonIdentifierName = LessonScreenView::kCueCaptionTextLabel;

std::vector<std::string> ScreenTextAudit::Findings(const std::vector<ShownText>& shown, std::string_view language) {
  const auto& vocabulary = Texts();
  const std::string code(language);
  static const std::set<std::string> kNone;
  auto textsOf = [&](const auto& map, const std::string& lang) -> const std::set<std::string>& {
    auto found = map.find(lang);
    return found == map.end() ? kNone : found->second;
  };
  const auto& own = textsOf(vocabulary.dictionaryTexts, code);
  const auto& ownContent = textsOf(vocabulary.contentTexts, code);
  // Content exists in Russian and English; every other language shows the
  // English content.
  const auto& fallbackContent = textsOf(vocabulary.contentTexts, code == "ru" ? "ru" : "en");

  std::vector<std::string> findings;
  for (const auto& item : shown) {
    const std::string& text = item.text;
    const std::string where = " (" + item.path + ")";
    const bool known = own.contains(text) || ownContent.contains(text) || fallbackContent.contains(text);
    // The information panel's identifier line and the lesson's structure
    // card show the model's own name of a structure, which is the name key
    // of a structure without a side ("Cranium"); a side's key is caught
    // below.
    const bool identifier = item.element && (item.element->ClassListContains(kIdentifierClass) ||
                                             item.element->Name() == kLessonIdentifierName);
    // The voice-over tool names each text by its clip key
    // ("artery_Aorta__info__en"), which is written as it stands.
    const bool clipKey = item.element && item.element->Name() == kVoiceOverKeyName;
    if (!known && !identifier && LooksLikeKey(text)) {
      findings.push_back("a raw key is shown: \"" + text + "\"" + where);
    }
    if (HasStructureKey(text)) findings.push_back("a structure key is shown: \"" + text + "\"" + where);
    if (HasPlaceholder(text)) findings.push_back("an unresolved placeholder: \"" + text + "\"" + where);
    if (!clipKey && HasRawMarkup(text)) findings.push_back("inline markup is shown as written: \"" + text + "\"" + where);
    // The identifier is in no interface language.
    if (!known && !identifier && HasLetters(text)) {
      for (const auto& [other, texts] : vocabulary.dictionaryTexts) {
        if (other == code || !texts.contains(text)) continue;
        findings.push_back("a text of the '" + other + "' dictionaries: \"" + text + "\"" + where);
        break;
      }
      for (const auto& [other, texts] : vocabulary.contentTexts) {
        if (other == code || !texts.contains(text)) continue;
        if (code != "ru" && other == "en") continue;
        findings.push_back("a text of the '" + other + "' content: \"" + text + "\"" + where);
        break;
      }
    }
    if (code != "ru" && HasCyrillic(text)) findings.push_back("Russian text in '" + code + "': \"" + text + "\"" + where);
    if (!item.fitsOwnBox) {
      findings.push_back("the text does not fit its box " + Describe(item.box) + ": \"" + text + "\"" + where);
    }
    if (!Covers(item.parentBox, item.box)) {
      findings.push_back("the text box " + Describe(item.box) + " leaves its parent " + Describe(item.parentBox) +
                         ": \"" + text + "\"" + where);
    }
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const auto& a = shown[i];
      const auto& b = shown[j];
      if (IsAncestorOf(a.element, b.element) || IsAncestorOf(b.element, a.element)) continue;
      const Rect common = Intersection(a.box, b.box);
      if (common.width <= kTolerance || common.height <= kTolerance) continue;
      // The later text sits on an opaque card that hides the earlier one
      // there (a dialog over a screen).
      if (HiddenUnder(a.element, b.element, common)) continue;
      findings.push_back("two texts overlap: \"" + a.text + "\" " + Describe(a.box) + " and \"" + b.text + "\" " +
                         Describe(b.box) + " (" + a.path + " / " + b.path + ")");
    }
  }
  return findings;
}

}  // namespace velmora::testing
