/*
 * Checks that texts in a UI tree follow the language when it changes. An element is tied to a
 * translation key by an "@key" text, by a known authored text or by a BindText call, and a later
 * LocalizeTree translates it again from that remembered key. The authored text is remembered as
 * well, as the fallback for a missing translation. The last test covers a drop-down that listens
 * to the engine's selected locale instead of being walked by LocalizeTree.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Dropdown.h"
#include "engine/ui/localization/LocalizationSettings.h"
#include "ui/localization/LocalizedDropdown.h"
#include "ui/localization/TextLocalizer.h"

namespace velmora::testing {
namespace {

using engine::ui::Label;

// Holds a root element and a two-language fake with the same two keys in each language. Nothing is
// translated until a test calls the localizer, and a language switch is a plain change of the
// fake's code.
class TextLocalizerTest : public EngineTest {
 protected:
  TextLocalizerTest() {
    localization_.texts["en"] = {{"greeting", "Hello"}, {"common.close", "Close"}};
    localization_.texts["ru"] = {{"greeting", "Привет"}, {"common.close", "Закрыть"}};
  }
  // Adds the label to the root, so that LocalizeTree and LocalizeByNames can reach it, and returns
  // it for later checks.
  std::shared_ptr<Label> AddLabel(const std::string& name, const std::string& text) {
    auto label = std::make_shared<Label>(text);
    label->SetName(name);
    root_->Add(label);
    return label;
  }
  FakeLocalization localization_;
  std::shared_ptr<engine::ui::VisualElement> root_ = std::make_shared<engine::ui::VisualElement>("root");
};

TEST_F(TextLocalizerTest, ElementsAreBoundToTheirKeysOnceAndFollowTheLanguage) {
  // The spaces round the key are deliberate: the bound key must come out trimmed, as "greeting".
  auto byKey = AddLabel("by-key", "@ greeting ");
  auto byMap = AddLabel("by-map", "Close");  // the text-key map's entry for common.close
  auto unknown = AddLabel("unknown", "@no.such.key");
  auto plain = AddLabel("plain", "Plain text");
  auto button = std::make_shared<engine::ui::Button>();
  button->SetText("@greeting");
  root_->Add(button);

  TextLocalizer::LocalizeTree(root_.get(), &localization_);
  EXPECT_EQ(byKey->Text(), "Hello");
  EXPECT_EQ(byMap->Text(), "Close");
  EXPECT_EQ(unknown->Text(), "") << "a key without a translation leaves nothing to show";
  EXPECT_EQ(plain->Text(), "Plain text");
  EXPECT_EQ(button->Text(), "Hello");
  EXPECT_EQ(TextLocalizer::BoundKey(byKey.get()), "greeting");
  EXPECT_EQ(TextLocalizer::BoundKey(plain.get()), "");

  // The label now reads "Hello", which is no key, so a second pass that went by the visible text
  // could not find "Привет".
  localization_.code = "ru";
  TextLocalizer::LocalizeTree(root_.get(), &localization_);
  EXPECT_EQ(byKey->Text(), "Привет") << "the binding remembers the key behind the translation";
  EXPECT_EQ(byMap->Text(), "Закрыть");
  EXPECT_EQ(unknown->Text(), "");
  EXPECT_EQ(plain->Text(), "Plain text");

  // Without a translation the authored text comes back.
  localization_.texts["en"].erase("common.close");
  // The label shows "Закрыть" at this point. With the English entry erased, "Close" can come back
  // just from the authored text kept in the binding, not from the table or the current text.
  localization_.code = "en";
  TextLocalizer::LocalizeTree(root_.get(), &localization_);
  EXPECT_EQ(byMap->Text(), "Close");
}

// Answers only for the keys of one table, as the dictionaries do.
class OneTableLocalization final : public ILocalizationService {
 public:
  std::string LanguageCode() const override { return code; }
  void SetLanguage(std::string_view language) override { code = std::string(language); }
  std::string PickLocalizedVariant(const LocalizedTextPair& pair) const override { return pair.English; }
  std::string GetText(std::string_view key, std::string_view table) override {
    // A miss returns the key itself, not an empty string, so the localizer has to take an echoed
    // key as "no translation". Otherwise the label bound to "account.nothing" would show that key
    // to the user.
    if (table != "Account" || key != "account.signin.title") return std::string(key);
    return code == "ru" ? "Вход" : "Sign in";
  }
  std::vector<std::pair<std::string, std::string>> EnumerateTexts(std::string_view) override { return {}; }
  std::vector<std::string> GetTextList(std::string_view) override { return {}; }
  engine::Event<>& LanguageChanged() override { return changed; }
  std::string code = "en";
  engine::Event<> changed;
};

TEST_F(TextLocalizerTest, ATextBoundInCodeToAKeyOfAnyTableFollowsTheLanguageToo) {
  OneTableLocalization localization;
  auto title = AddLabel("title", "Sign-in title");
  auto missing = AddLabel("missing", "Layout text");
  // The key exists in the "Account" table alone, and LocalizeTree is given no table name, so the
  // binding has to keep the table together with the key.
  TextLocalizer::BindText(title.get(), &localization, "account.signin.title", "Account");
  TextLocalizer::BindText(missing.get(), &localization, "account.nothing", "Account");
  EXPECT_EQ(title->Text(), "Sign in");
  EXPECT_EQ(missing->Text(), "Layout text");
  localization.code = "ru";
  TextLocalizer::LocalizeTree(root_.get(), &localization);
  EXPECT_EQ(title->Text(), "Вход") << "translated again from its key, in its own table";
  EXPECT_EQ(missing->Text(), "Layout text");
  // The title reads "Вход" before this call. If binding again took the current text as the
  // fallback, the missing key would leave "Вход" instead of the layout's text.
  TextLocalizer::BindText(title.get(), &localization, "account.nothing", "Account");
  EXPECT_EQ(title->Text(), "Sign-in title") << "a binding made again keeps the layout's own text as fallback";
}

TEST_F(TextLocalizerTest, SingleTextsFallBackWhenTheKeyHasNoTranslation) {
  auto label = AddLabel("title", "Layout text");
  // Without a fallback argument a missing key leaves the label as it is. With one, the fallback
  // replaces the text, and the same holds when there is no service at all.
  TextLocalizer::SetLocalizedText(label.get(), &localization_, "missing");
  EXPECT_EQ(label->Text(), "Layout text");
  TextLocalizer::SetLocalizedText(label.get(), &localization_, "missing", std::string("Fallback"));
  EXPECT_EQ(label->Text(), "Fallback");
  TextLocalizer::SetLocalizedText(label.get(), nullptr, "greeting", std::string("No service"));
  EXPECT_EQ(label->Text(), "No service");
  // The pair is element name first, translation key second: the label named "title" gets the text
  // of "greeting".
  TextLocalizer::LocalizeByNames(root_.get(), &localization_, {{"title", "greeting"}});
  EXPECT_EQ(label->Text(), "Hello");

  EXPECT_EQ(TextLocalizer::GetUiText(&localization_, "greeting", "x"), "Hello");
  EXPECT_EQ(TextLocalizer::GetUiText(&localization_, "missing", "x"), "x");
  EXPECT_EQ(TextLocalizer::GetUiText(nullptr, "greeting"), "");
}

TEST_F(TextLocalizerTest, ALocalizedDropDownFollowsTheSelectedLocaleWhileEnabled) {
  namespace loc = engine::localization;
  // The culture is set before the localization settings are used, because the first check expects
  // the English tip whatever the machine's own locale is.
  engine::CultureInfo::SetLocaleOverride("en_GB.UTF-8");
  ASSERT_TRUE(loc::LocalizationSettings::InitializationOperation().IsCompleted());
  auto object = engine::GameObject::Create("tip-choice");
  // The object stays inactive until the options are set, so the drop-down is filled on activation
  // with the complete list. Nothing here calls a refresh by hand.
  object->SetActive(false);
  auto dropdown = object->AddComponent<engine::canvas::Dropdown>();
  auto localized = object->AddComponent<LocalizedDropdown>();
  localized->SetOptions({{"UI", "loading.tip.1"}, {"UI", "loading.tip.2"}});
  object->SetActive(true);
  ASSERT_EQ(dropdown->Options().size(), 2u);
  EXPECT_EQ(dropdown->Options()[1].text, "Use the mouse wheel to zoom in and out.");

  loc::LocalizationSettings::SetSelectedLocale(loc::LocalizationSettings::GetLocale("ru"));
  EXPECT_EQ(dropdown->Options()[1].text, "Колесо мыши приближает и отдаляет модель.");
  // Deactivating must stop the component from following the locale: the switch to English below
  // leaves the Russian text in place.
  object->SetActive(false);
  loc::LocalizationSettings::SetSelectedLocale(loc::LocalizationSettings::GetLocale("en"));
  EXPECT_EQ(dropdown->Options()[1].text, "Колесо мыши приближает и отдаляет модель.") << "not while disabled";
}

}  // namespace
}  // namespace velmora::testing
