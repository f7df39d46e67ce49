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
#include "engine/ui/Button.h"
#include "engine/ui/DropdownField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelRegistry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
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

void Visit(ui::VisualElement& element, float opacity, Rect clip, const Rect& window, const std::string& path,
           Walk& walk) {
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
      item.shownBox = shown;
      item.element = &element;
      item.path = here;
      if (auto* parent = element.Parent()) {
        item.parentBox = parent->WorldBound();
        item.parentClips = parent->GetComputedStyle().overflow == ui::Overflow::Hidden;
      } else {
        item.parentBox = world;
      }
      item.fitsOwnBox = FitsOwnBox(element, text);
      item.insideWindow = Covers(window, world);
      walk.texts.push_back(std::move(item));
    }
  }
  if (style.overflow == ui::Overflow::Hidden) clip = Intersection(clip, world);
  if (clip.width <= 0 || clip.height <= 0) return;
  for (const auto& child : element.HierarchyChildren()) Visit(*child, opacity, clip, window, here, walk);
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


// ---- controls --------------------------------------------------------------

bool IsControl(const ui::VisualElement& element) {
  return dynamic_cast<const ui::Button*>(&element) || dynamic_cast<const ui::TextField*>(&element) ||
         dynamic_cast<const ui::Toggle*>(&element) || dynamic_cast<const ui::Slider*>(&element) ||
         dynamic_cast<const ui::DropdownField*>(&element);
}

// An element of the panels in drawing order (panel after panel, each tree
// in pre-order), with what the audit of the controls asks of it.
struct Drawn {
  ui::VisualElement* element;
  ui::Panel* panel;
  std::string path;
  bool control;  // shown, pickable: the user can act on it
  bool face;     // draws a face of its own (a background or a picture)
  bool dims;     // draws a see-through shade (a scrim, a tour's dimming)
};

bool HasFace(const ui::VisualElement& element, float opacity) {
  const auto& style = element.GetComputedStyle();
  if (style.visibility != ui::Visibility::Visible) return false;
  return style.backgroundColor.a * opacity >= 0.5f || (!style.backgroundImage.IsEmpty() && opacity >= 0.5f);
}

void CollectDrawn(ui::VisualElement& element, ui::Panel& panel, float opacity, const std::string& path,
                  std::vector<Drawn>& drawn) {
  const auto& style = element.GetComputedStyle();
  if (style.display == ui::DisplayStyle::None) return;
  const Rect world = element.WorldBound();
  if (!Finite(world)) return;
  opacity *= std::clamp(style.opacity, 0.0f, 1.0f);
  if (opacity <= 0.01f) return;
  const std::string here = path + "/" + (element.Name().empty() ? std::string(element.TypeName()) : element.Name());
  const bool control = IsControl(element) && style.visibility == ui::Visibility::Visible &&
                       element.GetPickingMode() == ui::PickingMode::Position;
  const float shade = style.backgroundColor.a * opacity;
  const bool dims = style.visibility == ui::Visibility::Visible && style.backgroundImage.IsEmpty() && shade > 0.2f &&
                    shade < 0.9f;
  drawn.push_back({&element, &panel, here, control, HasFace(element, opacity), dims});
  for (const auto& child : element.HierarchyChildren()) CollectDrawn(*child, panel, opacity, here, drawn);
}

// The part of an element's box that is drawn: inside every ancestor that
// clips and inside its panel. `cutBy` names the first box that takes some
// of it away.
Rect VisiblePart(const ui::VisualElement& element, const ui::Panel& panel, std::string* cutBy = nullptr) {
  Rect visible = element.WorldBound();
  const float area = visible.width * visible.height;
  auto cut = [&](const Rect& by, const std::string& name) {
    visible = Intersection(visible, by);
    if (cutBy && cutBy->empty() && visible.width * visible.height < area - kTolerance * std::max(visible.width, visible.height)) {
      *cutBy = name + " " + Describe(by);
    }
  };
  for (auto* e = element.Parent(); e; e = e->Parent()) {
    if (e->GetComputedStyle().overflow != ui::Overflow::Hidden) continue;
    std::string name = e->Name().empty() ? std::string(e->TypeName()) : e->Name();
    // A scroll view's viewport clips on behalf of its scroll view.
    if (e->ClassListContains("velmora-scroll-view__content-viewport") && e->Parent()) {
      name = e->Parent()->Name().empty() ? "a scroll view" : e->Parent()->Name();
    }
    cut(e->WorldBound(), name);
  }
  cut(Rect(0, 0, panel.Size().x, panel.Size().y), "the window");
  return visible;
}

bool Overlap(const Rect& a, const Rect& b) {
  const Rect common = Intersection(a, b);
  return common.width > kTolerance && common.height > kTolerance;
}

// Whether the element covers its whole panel: a screen's page, a dialog's
// scrim, a layer over everything.
bool CoversPanel(const ui::VisualElement& element, const ui::Panel& panel) {
  return Covers(element.WorldBound(), Rect(0, 0, panel.Size().x, panel.Size().y));
}

// A band from the window's left edge to its right one (a page's header).
bool SpansPanelWidth(const ui::VisualElement& element, const ui::Panel& panel) {
  const Rect box = element.WorldBound();
  return box.x <= kTolerance && box.x + box.width >= panel.Size().x - kTolerance;
}

// The scroll views that hold an element, innermost first.
std::vector<ui::ScrollView*> ScrollViewsAround(const ui::VisualElement& element) {
  std::vector<ui::ScrollView*> scrolls;
  for (auto* e = element.Parent(); e; e = e->Parent()) {
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(e)) scrolls.push_back(scroll);
  }
  return scrolls;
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
    Visit(panel->VisualTree(), 1.0f, Rect(0, 0, size.x, size.y), Rect(0, 0, size.x, size.y), "", walk);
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
constexpr std::string_view kWindowButtonClass = "window-button";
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
    if (!item.insideWindow) findings.push_back("the text box " + Describe(item.box) + " leaves the window: \"" + text + "\"" + where);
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
      const Rect common = Intersection(a.shownBox, b.shownBox);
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

std::vector<std::string> ScreenTextAudit::ControlFindings() {
  std::vector<Drawn> drawn;
  for (auto* panel : ui::PanelRegistry::Panels()) CollectDrawn(panel->VisualTree(), *panel, 1.0f, "", drawn);
  // What lies over the whole window, later than an element, hides it from
  // the user for now (a dialog over a screen, a screen over another).
  std::vector<std::size_t> layers;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const auto& d = drawn[i];
    const bool catches = d.element->GetPickingMode() == ui::PickingMode::Position &&
                         d.element->GetComputedStyle().visibility == ui::Visibility::Visible;
    if ((d.face || catches) && CoversPanel(*d.element, *d.panel)) layers.push_back(i);
  }
  auto behindLayer = [&](std::size_t i) {
    return std::any_of(layers.begin(), layers.end(), [&](std::size_t layer) {
      return layer > i && !IsAncestorOf(drawn[layer].element, drawn[i].element) &&
             !IsAncestorOf(drawn[i].element, drawn[layer].element);
    });
  };
  auto related = [&](const Drawn& a, const Drawn& b) {
    return a.element == b.element || IsAncestorOf(a.element, b.element) || IsAncestorOf(b.element, a.element);
  };

  std::vector<std::string> findings;
  std::set<std::pair<const ui::VisualElement*, const ui::VisualElement*>> overlapping;
  std::set<const ui::VisualElement*> shadedControls;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& control = drawn[i];
    if (!control.control || behindLayer(i)) continue;
    if (const Rect box = control.element->WorldBound(); box.width < 2 || box.height < 2) {
      findings.push_back("the control " + Describe(box) + " is squeezed to nothing (" + control.path + ")");
      continue;
    }
    // Scrolled into view, as the user would scroll to it; put back after.
    const auto scrolls = ScrollViewsAround(*control.element);
    std::vector<engine::Vector2> offsets;
    for (auto* scroll : scrolls) offsets.push_back(scroll->ScrollOffset());
    for (auto* scroll : scrolls) scroll->ScrollTo(*control.element);

    const Rect box = control.element->WorldBound();
    std::string cutBy;
    const Rect visible = VisiblePart(*control.element, *control.panel, &cutBy);
    if (!cutBy.empty()) {
      findings.push_back("the control " + Describe(box) + " is cut off by " + cutBy + (scrolls.empty() ? "" : ", even scrolled") +
                         " (" + control.path + ")");
    } else {
      // Nothing drawn later lies over it, and the pointer reaches it. A
      // shade drawn over it (the tour's dimming round its spotlight) takes
      // it out of the user's reach for now, on purpose.
      bool shaded = false;
      std::string over;
      for (std::size_t j = i + 1; j < drawn.size() && !shaded; ++j) {
        const Drawn& other = drawn[j];
        if (!(other.face || other.control || other.dims) || related(control, other)) continue;
        const Rect part = VisiblePart(*other.element, *other.panel);
        if (!Overlap(visible, part)) continue;
        if (other.dims) {
          shaded = true;
        } else if (over.empty()) {
          over = other.control ? "two controls overlap: " + Describe(visible) + " and " + Describe(part) + " (" +
                                     control.path + " / " + other.path + ")"
                               : "the control " + Describe(visible) + " lies under " + Describe(part) + " (" +
                                     control.path + " under " + other.path + ")";
          if (other.control) overlapping.insert({control.element, other.element});
        }
      }
      if (shaded) {
        shadedControls.insert(control.element);
      } else {
        if (!over.empty()) findings.push_back(over);
        const engine::Vector2 centre(visible.x + visible.width / 2, visible.y + visible.height / 2);
        ui::VisualElement* hit = ui::PanelRegistry::PickTopmost(control.panel->PanelToScreen(centre));
        const bool reaches = hit && (hit == control.element || IsAncestorOf(control.element, hit));
        if (!reaches) {
          std::string by = "nothing";
          for (const auto& d : drawn) {
            if (d.element == hit) by = d.path;
          }
          findings.push_back("the pointer does not reach the control " + Describe(visible) + " (" + control.path +
                             "): it lands on " + by);
        }
      }
    }
    for (std::size_t k = scrolls.size(); k-- > 0;) scrolls[k]->SetScrollOffset(offsets[k]);
  }
  // The window's buttons sit on the screen's page or its header band across
  // the window: no card of the screen is drawn under them.
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& button = drawn[i];
    if (!button.control || !button.element->ClassListContains(kWindowButtonClass) || behindLayer(i)) continue;
    const Rect box = VisiblePart(*button.element, *button.panel);
    for (std::size_t j = 0; j < i; ++j) {
      const Drawn& under = drawn[j];
      if (!under.face || under.panel != button.panel || IsAncestorOf(under.element, button.element)) continue;
      if (SpansPanelWidth(*under.element, *under.panel) || !Overlap(box, VisiblePart(*under.element, *under.panel))) continue;
      // A card of a screen that another page drawn later covers is not seen.
      const bool hidden = std::any_of(layers.begin(), layers.end(), [&](std::size_t layer) {
        return layer > j && layer < i && !IsAncestorOf(drawn[layer].element, under.element) &&
               !IsAncestorOf(drawn[layer].element, button.element);
      });
      if (hidden) continue;
      findings.push_back("the window button " + Describe(box) + " lies on " + Describe(under.element->WorldBound()) +
                         " (" + button.path + " on " + under.path + ")");
      break;
    }
  }
  // Two controls side by side at rest as well (each one scrolled into view
  // above only meets the others where they are then).
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (!drawn[i].control || behindLayer(i) || shadedControls.contains(drawn[i].element)) continue;
    if (const Rect box = drawn[i].element->WorldBound(); box.width < 2 || box.height < 2) continue;
    const Rect a = VisiblePart(*drawn[i].element, *drawn[i].panel);
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      if (!drawn[j].control || related(drawn[i], drawn[j]) || behindLayer(j) ||
          shadedControls.contains(drawn[j].element)) {
        continue;
      }
      if (overlapping.contains({drawn[i].element, drawn[j].element})) continue;
      const Rect b = VisiblePart(*drawn[j].element, *drawn[j].panel);
      if (!Overlap(a, b)) continue;
      overlapping.insert({drawn[i].element, drawn[j].element});
      findings.push_back("two controls overlap: " + Describe(a) + " and " + Describe(b) + " (" + drawn[i].path + " / " +
                         drawn[j].path + ")");
    }
  }
  return findings;
}

}  // namespace velmora::testing
