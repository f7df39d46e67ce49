#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/analytics/IAnalyticsService.h"
#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/Screen.h"
#include "engine/ui/VisualTreeAsset.h"
#include "support/EngineTest.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/localization/LocalizationNames.h"
#include "ui/screens/IScreenLayoutProvider.h"
#include "ui/screens/ScreenLayoutProvider.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenView.h"

namespace velmora::testing {

// Every line written, with its level word and calling member.
class RecordingLog final : public ILogService {
 public:
  struct Line {
    std::string message;
    std::string level;
    std::string member;
  };
  void Write(std::string_view message, std::string_view levelWord, const LogCaller& caller) noexcept override {
    lines.push_back({std::string(message), std::string(levelWord), caller.member});
  }
  std::vector<Line> At(std::string_view level) const {
    std::vector<Line> found;
    for (const auto& line : lines) {
      if (line.level == level) found.push_back(line);
    }
    return found;
  }
  std::vector<Line> Errors() const { return At(LevelWords::Error); }
  std::vector<Line> Warnings() const { return At(LevelWords::Warning); }
  std::vector<Line> lines;
};

class RecordingAnalytics final : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view action) override { actions.emplace_back(action); }
  void ReportScreenShown(std::string_view screenName) override { screens.emplace_back(screenName); }
  std::vector<std::string> actions;
  std::vector<std::string> screens;
};

// A localization with texts per language; SetLanguage switches at once.
class FakeLocalization final : public ILocalizationService {
 public:
  std::string LanguageCode() const override { return code; }
  void SetLanguage(std::string_view language) override {
    if (language == code) return;
    code = std::string(language);
    changed.Invoke();
  }
  std::string PickLocalizedVariant(const LocalizedTextPair& pair) const override {
    return code == "ru" ? pair.Russian : pair.English;
  }
  std::string GetText(std::string_view key, std::string_view) override {
    auto language = texts.find(code);
    if (language != texts.end()) {
      auto text = language->second.find(std::string(key));
      if (text != language->second.end()) return text->second;
    }
    return std::string(key);
  }
  std::vector<std::pair<std::string, std::string>> EnumerateTexts(std::string_view) override { return {}; }
  std::vector<std::string> GetTextList(std::string_view) override { return {}; }
  engine::Event<>& LanguageChanged() override { return changed; }

  std::string code = "en";
  std::map<std::string, std::map<std::string, std::string>> texts;
  engine::Event<> changed;
};

// Layouts given as text, by layout key; other keys come from the assets.
class InlineLayouts final : public IScreenLayoutProvider {
 public:
  std::shared_ptr<engine::ui::VisualTreeAsset> GetLayout(const ScreenRegistration& registration,
                                                          bool landscape) override {
    const std::string& key = ScreenLayoutProvider::LayoutKeyFor(registration, landscape);
    requested.push_back(key);
    auto found = layouts.find(key);
    if (found == layouts.end()) return assets.GetLayout(registration, landscape);
    return engine::ui::VisualTreeAsset::Parse(found->second, key);
  }
  std::map<std::string, std::string> layouts;
  std::vector<std::string> requested;
  ScreenLayoutProvider assets;
};

// A plain screen for the navigation and view tests: a title label bound to
// a key, a button and a floating element.
inline constexpr std::string_view kTestLayout = R"(<ui:UXML xmlns:ui="velmora.ui">
  <ui:VisualElement name="content" class="content-root">
    <ui:Label name="title" text="@test.title" />
    <ui:Button name="action" text="Press" />
    <ui:VisualElement name="inner">
      <ui:VisualElement name="floating" class="layout-floating" />
    </ui:VisualElement>
  </ui:VisualElement>
</ui:UXML>)";

class TestView : public ScreenView {};
class OtherView : public ScreenView {};
class TutorialView : public ScreenView {};

// Records what the navigation asks of it; shows and hides its view.
class TestPresenterBase : public ScreenPresenter {
 public:
  TestPresenterBase(std::shared_ptr<INavigationService> navigation, std::shared_ptr<ScreenView> view,
                    std::shared_ptr<ILogService> log)
      : ScreenPresenter(std::move(navigation), std::move(log)), view(std::move(view)) {
    ++created;
  }
  void Open(const ScreenArgs& args) override {
    ++opens;
    lastArgs = args;
    view->ShowScreenView();
  }
  void Close() override {
    ++closes;
    view->HideScreenView();
  }
  void OnDispose() override { ++disposes; }

  std::shared_ptr<ScreenView> view;
  int opens = 0;
  int closes = 0;
  int disposes = 0;
  ScreenArgs lastArgs;
  static inline int created = 0;
};

template <class TView>
class PresenterOf : public TestPresenterBase {
 public:
  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<TView>>, ILogService>;
  PresenterOf(std::shared_ptr<INavigationService> navigation, std::shared_ptr<TView> view,
              std::shared_ptr<ILogService> log)
      : TestPresenterBase(std::move(navigation), std::move(view), std::move(log)) {}
};
using TestPresenter = PresenterOf<TestView>;
using OtherPresenter = PresenterOf<OtherView>;

// The tutorial's presenter goes by its class name in the navigation.
class TutorialFlow : public PresenterOf<TutorialView> {
 public:
  using PresenterOf<TutorialView>::PresenterOf;
};

}  // namespace velmora::testing
