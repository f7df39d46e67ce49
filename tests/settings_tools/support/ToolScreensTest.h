/*
 * Provides the common base for the search, settings and tutorial screen tests: bindings for real
 * settings and a replaceable input source, a way to open a screen, and lookups in its document. A
 * derived fixture calls OpenScreen and stores the result in view_ itself; until then Root is null
 * and the lookups find nothing. Bindings are made in the constructor, before a screen is opened.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "settings_tools/ElementDisplay.h"
#include "ui/ShellTest.h"
#include "viewer/input/IInputFrameSource.h"

namespace velmora::testing {

// Frames a test raises itself.
class RaisedFrames final : public IInputFrameSource {
 public:
  engine::Event<InputFrame>& InputFrameReady() override { return ready; }
  void Orbit(float x, float y) { ready.Invoke(InputFrame({x, y}, {}, 0, false, {})); }
  void Pan(float x, float y) { ready.Invoke(InputFrame({}, {x, y}, 0, false, {})); }
  void Zoom(float z) { ready.Invoke(InputFrame({}, {}, z, false, {})); }
  engine::Event<InputFrame> ready;
};

// The shell with the real settings service over the preferences, for the
// search, settings and tutorial screens with their layouts from the assets.
class ToolScreensTest : public ShellTest {
 protected:
  ToolScreensTest() {
    container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
    // Resolved when a tutorial is first built, so a test may replace it.
    container_.Bind<IInputFrameSource>().FromMethod([this](engine::Container&) { return inputSource_; });
  }

  template <class TView, class TPresenter>
  std::shared_ptr<TView> OpenScreen(std::string_view name, ScreenArgs args = {}) {
    bool registered = false;
    // A pair is added once per view type, so a test may open the same screen again.
    for (const auto& entry : registry_->Entries()) registered = registered || entry->ViewType() == typeid(TView);
    if (!registered) registry_->Add(ScreenRegistration::RegisterScreenPair<TView, TPresenter>(std::string(name)));
    // By type: the shell's test screens hold a tutorial of the same name.
    Navigation().Open<TView>(std::move(args));
    // Gives the opening time to finish before the top of the history is read. The cast yields null
    // if another kind of view is there, so callers assert the result.
    Frames(2);
    return std::dynamic_pointer_cast<TView>(History().History().back().record.view);
  }
  template <class TPresenter>
  TPresenter& TopPresenter() {
    // A reference cast throws when the top screen has another presenter.
    return dynamic_cast<TPresenter&>(*History().History().back().record.presenter);
  }

  engine::ui::VisualElement* Root() const { return view_ ? view_->DocumentRoot().get() : nullptr; }
  std::shared_ptr<engine::ui::VisualElement> Element(std::string_view name) const {
    return Root() ? Root()->Q(name) : nullptr;
  }
  void Click(std::string_view name) {
    auto button = Root() ? Root()->Q<engine::ui::Button>(name) : nullptr;
    ASSERT_TRUE(button) << name;
    // Raises the event directly, with no pointer or visibility check, so hidden buttons respond
    // too. The ASSERT above ends only this helper, and the calling test goes on.
    button->Clicked().Invoke();
  }
  void ClickClass(std::string_view className) {
    auto button = Root() ? Root()->Q<engine::ui::Button>({}, className) : nullptr;
    ASSERT_TRUE(button) << className;
    button->Clicked().Invoke();
  }
  std::string TextOf(std::string_view name) const {
    auto text = Root() ? Root()->Q<engine::ui::TextElement>(name) : nullptr;
    // A missing element yields a marker text, so a comparison fails readably instead of reaching
    // through null.
    return text ? text->Text() : std::string("<missing>");
  }
  bool Shown(std::string_view name) const { return ElementDisplay::IsShown(Element(name).get()); }
  bool Has(std::string_view name, std::string_view className) const {
    auto element = Element(name);
    return element && element->ClassListContains(className);
  }
  ISettingsService& Settings() { return *container_.Resolve<ISettingsService>(); }

  std::shared_ptr<RaisedFrames> frames_ = std::make_shared<RaisedFrames>();
  // Declared after frames_ because members are initialised in that order. A test that replaces it
  // must do so before the first tutorial is built.
  std::shared_ptr<IInputFrameSource> inputSource_ = frames_;
  std::shared_ptr<ScreenView> view_;
};

}  // namespace velmora::testing
