/*
 * Puts translated texts into UI elements and remembers, per element, the key to translate from
 * again. On the first pass over an element, LocalizeTree derives a binding from its layout text,
 * by key prefix or key map; later passes go straight to the stored binding. BindText sets a
 * binding directly, while SetLocalizedText and the helpers built on it write a text without
 * recording one. The key map and bindings sit in one shared state, and the map is loaded on the
 * first LocalizeTree call that has a root and a localization.
 */
#include "ui/localization/TextLocalizer.h"

#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/Text.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/VisualElement.h"
#include "ui/localization/LocalizationNames.h"
#include "ui/localization/JsonDictionaryDocument.h"

namespace velmora {

using engine::ui::TextElement;
using engine::ui::VisualElement;

namespace {

struct TextBinding {
  std::string key;
  // What ShowBound falls back to when the key has no translation.
  std::string authoredText;
  // The table the key belongs to (the UI table for layout texts).
  std::string table = std::string(LocalizationNames::UiTable);
};

// The key map and the bindings of the current run.
struct TextLocalizerState {
  bool keyMapLoaded = false;
  std::unordered_map<std::string, std::string> keyMap;  // authored text -> key
  // Keyed by the element's ownership, so a binding never passes to another
  // element that happens to reuse an address; expired ones are pruned.
  std::map<std::weak_ptr<TextElement>, TextBinding, std::owner_less<std::weak_ptr<TextElement>>> bindings;
  std::size_t pruneAt = 256;

  // Runs before an insertion and scans the map only at the threshold, so the cost is spread over
  // many insertions. If 200 of 256 bindings survive, the next scan comes at 400; if 50 survive, it
  // stays at 256.
  void Prune() {
    if (bindings.size() < pruneAt) return;
    std::erase_if(bindings, [](const auto& entry) { return entry.first.expired(); });
    pruneAt = std::max<std::size_t>(256, bindings.size() * 2);
  }
};

TextLocalizerState& State() { return engine::RuntimeLocal<TextLocalizerState>::Get(); }

const std::unordered_map<std::string, std::string>& GetKeyMap() {
  auto& state = State();
  if (state.keyMapLoaded) return state.keyMap;
  // Set before loading, so a missing or unreadable map is tried once and not again on each pass;
  // the map then stays empty.
  state.keyMapLoaded = true;
  auto asset = engine::Resources::LoadText(LocalizationNames::TextKeyMapPath);
  if (!asset) return state.keyMap;
  std::string error;
  // The map has the dictionaries' shape: each entry a key and the layout text it stands for.
  auto document = engine::json::TryDeserialize<JsonDictionaryDocument>(asset->Text(), &error);
  if (!document) {
    engine::Debug::LogError("TextLocalizer: the text-key map " + std::string(LocalizationNames::TextKeyMapPath) +
                            " cannot be read (" + error + "); layout texts are matched by their keys only.");
    return state.keyMap;
  }
  for (const auto& entry : document->Entries) {
    if (engine::text::IsBlank(entry.Key) || engine::text::IsBlank(entry.Text)) continue;
    state.keyMap.emplace(entry.Text, entry.Key);  // the first entry of a text wins
  }
  return state.keyMap;
}

// A blank result or the key itself counts as no translation: "common.close" returned for the key
// "common.close" makes the callers use their fallback.
bool IsTranslation(const std::string& text, std::string_view key) {
  return !engine::text::IsBlank(text) && text != key;
}

// The bindings are looked up by ownership, so a raw pointer must first become a shared one. The
// element must already be owned by a shared_ptr, otherwise shared_from_this throws.
std::shared_ptr<TextElement> Shared(const TextElement* element) {
  return std::const_pointer_cast<TextElement>(std::static_pointer_cast<const TextElement>(element->shared_from_this()));
}

void ShowBound(TextElement* element, ILocalizationService* localization, const TextBinding& binding) {
  std::string text = localization->GetText(binding.key, binding.table);
  if (IsTranslation(text, binding.key)) {
    element->SetText(std::move(text));
  } else {
    element->SetText(binding.authoredText);  // empty for a "@key" layout text
  }
}

}  // namespace

void TextLocalizer::LocalizeTree(VisualElement* root, ILocalizationService* localization) {
  if (!root || !localization) return;
  const auto& keyMap = GetKeyMap();
  auto& state = State();
  for (const auto& element : root->Query<TextElement>()) {
    const std::string& text = element->Text();
    if (engine::text::IsBlank(text)) continue;
    std::weak_ptr<TextElement> weak = element;
    auto bound = state.bindings.find(weak);
    if (bound == state.bindings.end() || engine::text::IsBlank(bound->second.key)) {
      TextBinding binding;
      if (engine::text::StartsWith(text, LocalizationNames::KeyPrefix)) {
        binding.key = engine::text::Trim(std::string_view(text).substr(LocalizationNames::KeyPrefix.size()));
      } else {
        // The match is exact, so a layout text that differs in case or spacing from the map's
        // entry gets no binding.
        auto mapped = keyMap.find(text);
        if (mapped == keyMap.end()) continue;
        binding.key = mapped->second;
        // Copied now, because ShowBound is about to replace the element's text.
        binding.authoredText = text;
      }
      state.Prune();
      bound = state.bindings.insert_or_assign(weak, std::move(binding)).first;
    }
    ShowBound(element.get(), localization, bound->second);
  }
}

// Replaces an earlier binding but carries its authored text over. An element authored as "Close"
// that now shows "Fermer" goes back to "Close" if the new key has no translation. Without a
// localization the binding is still stored and the shown text stays.
void TextLocalizer::BindText(TextElement* element, ILocalizationService* localization, std::string_view key,
                             std::string_view table) {
  if (!element || engine::text::IsBlank(key)) return;
  auto& state = State();
  auto shared = Shared(element);
  auto bound = state.bindings.find(std::weak_ptr<TextElement>(shared));
  TextBinding binding;
  binding.key = std::string(key);
  binding.table = std::string(table);
  // The layout's own text stays the fallback, also when the element already
  // shows a translation from an earlier binding.
  binding.authoredText = bound != state.bindings.end() ? bound->second.authoredText : element->Text();
  // The element is held by `shared`, so its own entry cannot be expired and dropped here.
  state.Prune();
  bound = state.bindings.insert_or_assign(std::weak_ptr<TextElement>(shared), std::move(binding)).first;
  if (localization) ShowBound(element, localization, bound->second);
}

// Leaves the element's binding as it is, so for a bound element a later LocalizeTree pass can
// replace this text with that of the bound key.
void TextLocalizer::SetLocalizedText(TextElement* element, ILocalizationService* localization, std::string_view key,
                                     std::optional<std::string> fallback) {
  if (!element) return;
  if (localization) {
    std::string text = localization->GetText(key, LocalizationNames::UiTable);
    if (IsTranslation(text, key)) {
      element->SetText(std::move(text));
      return;
    }
  }
  if (fallback) element->SetText(std::move(*fallback));
}

std::string TextLocalizer::GetUiText(ILocalizationService* localization, std::string_view key,
                                     std::string_view fallback) {
  if (localization) {
    std::string text = localization->GetText(key, LocalizationNames::UiTable);
    if (IsTranslation(text, key)) return text;
  }
  return std::string(fallback);
}

// Names without a matching text element are skipped. No fallback is passed on, which is what keeps
// the present text when a translation is missing.
void TextLocalizer::LocalizeByNames(VisualElement* root, ILocalizationService* localization,
                                    const std::vector<std::pair<std::string, std::string>>& namesAndKeys) {
  if (!root) return;
  for (const auto& [name, key] : namesAndKeys) {
    if (auto element = root->Q<TextElement>(name)) SetLocalizedText(element.get(), localization, key);
  }
}

void TextLocalizer::SetFirstText(VisualElement* root, ILocalizationService* localization, std::string_view key,
                                 std::optional<std::string> fallback) {
  if (!root) return;
  if (auto label = root->Q<engine::ui::Label>()) SetLocalizedText(label.get(), localization, key, std::move(fallback));
}

// Only reads the bindings: an element that was never bound gives an empty string and no entry is
// added.
std::string TextLocalizer::BoundKey(const TextElement* element) {
  if (!element) return {};
  auto& bindings = State().bindings;
  auto found = bindings.find(std::weak_ptr<TextElement>(Shared(element)));
  return found == bindings.end() ? std::string() : found->second.key;
}

}  // namespace velmora
