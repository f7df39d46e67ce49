/*
 * Fills the fixed texts of the main viewer's elements from the UI string table. Apply resolves an
 * element by name or layer row, takes the first text element in its branch, and writes the
 * translation there, with or without a capital first letter. Nothing is cached, so a later call to
 * Apply looks up elements and translations afresh.
 */
#include "main_viewer/ViewerElementTexts.h"

#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/VisualElement.h"
#include "main_viewer/LayerToggleRows.h"
#include "main_viewer/MainViewerElements.h"
#include "main_viewer/StructureInfoTexts.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

namespace {

struct TextKey {
  std::string_view element;
  std::string_view key;
};
// These translations are written as they come; "first text" refers to the first text element
// found, not to the first letter.
constexpr TextKey kFirstTextKeys[] = {{"gesture-done-button", "viewer.tutorial.done"},
                                      {"window-title", "app.title"}};
constexpr TextKey kCapitalizedKeys[] = {
    {MainViewerElements::Names::IsolateRow, "viewer.menu.isolate"},
    {MainViewerElements::Names::RefreshTools, "viewer.menu.linked"},
    {MainViewerElements::Names::PackARow, "viewer.menu.pack_a"},
    {MainViewerElements::Names::PackBRow, "viewer.menu.pack_b"},
    {LayerToggleRows::kAllLayersName, "viewer.layers.all"},
};
constexpr std::string_view kSearchHintKey = "viewer.search.hint";
constexpr std::string_view kLayerKeyPrefix = "viewer.layer.";

engine::ui::TextElement* FirstText(engine::ui::VisualElement* element) {
  if (!element) return nullptr;
  engine::ui::TextElement* found = nullptr;
  // The callback asks to go on only while nothing is found. A visit past the first hit would
  // overwrite found, possibly with null.
  element->VisitBranch([&](engine::ui::VisualElement& e) {
    found = dynamic_cast<engine::ui::TextElement*>(&e);
    return found == nullptr;
  });
  return found;
}

}  // namespace

std::string ViewerElementTexts::CapitalizeFirst(std::string_view text) {
  if (text.empty()) return {};
  std::size_t offset = 0;
  // DecodeNext moves offset past one whole code point, so a multi-byte first letter is replaced
  // complete: "ärzte" becomes "Ärzte", and the rest is copied unchanged.
  char32_t first = engine::text::DecodeNext(text, offset);
  std::string result;
  engine::text::AppendUtf8(result, engine::text::ToUpper(first));
  result.append(text.substr(offset));
  return result;
}

void ViewerElementTexts::Apply(engine::ui::VisualElement& root, const LayerToggleRows& layerRows,
                               engine::ui::TextElement* searchHint, ILocalizationService& localization) {
  auto apply = [&](engine::ui::TextElement* element, std::string_view key, bool capitalize) {
    if (!element) return;
    std::string text = localization.GetText(key, LocalizationNames::UiTable);
    // A blank result or the key itself counts as untranslated, and the element keeps its present
    // text.
    if (StructureInfoTexts::IsBlankOrKey(text, key)) return;
    element->SetText(capitalize ? CapitalizeFirst(text) : text);
  };
  apply(searchHint, kSearchHintKey, false);
  for (const auto& [name, key] : kFirstTextKeys) apply(FirstText(root.Q(name).get()), key, false);
  for (const auto& [name, key] : kCapitalizedKeys) apply(FirstText(root.Q(name).get()), key, true);
  for (auto layer : LayerToggleRows::kRowOrder) {
    std::string key = std::string(kLayerKeyPrefix) + std::string(AnatomyLayers::NameOf(layer));
    apply(FirstText(layerRows.Row(layer).get()), key, true);
  }
}

}  // namespace velmora
