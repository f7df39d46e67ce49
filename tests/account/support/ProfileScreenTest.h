/*
 * Runs the profile screen's real view and presenter inside the viewer shell test, while the
 * services they call are fakes the test can set up and read. The constructor binds the fakes in
 * the container and registers the profile together with the three screens it can lead to.
 * OpenProfile then navigates to the screen and keeps its view and presenter. The element helpers
 * read that kept view, so they may only be called after OpenProfile. The fixture holds a pointer
 * to each fake, which lets a test change an answer or look at recorded calls at any point.
 */
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/ProfilePresenter.h"
#include "account/ProfileView.h"
#include "account/support/AccountFakes.h"
#include "main_viewer/support/PresenterDoubles.h"
#include "main_viewer/support/ViewerViewTest.h"
#include "scene/regions/RegionKeyState.h"
#include "support/RecordingOperatingSystem.h"
#include "viewer/facade/SceneFacade.h"

namespace velmora::testing {

// Stand-ins for the screens the profile opens, under their names.
class SignInView : public ScreenView {};
class QuizResultsView : public ScreenView {};
class SettingsScreenView : public ScreenView {};

class FixedQuizResults final : public IProfileQuizResults {
 public:
  int CountResults() override { return count; }
  // The argument holds the count as an int, so a std::any_cast to another type, even to long,
  // would fail.
  ScreenArgs ResultsScreenArguments() override { return {std::any(count)}; }
  int count = 0;
};

class LinkTable final : public IAppConfigService {
 public:
  std::string GetLink(std::string_view key, std::string_view fallback) override {
    // The map compares std::string keys and has no lookup by string_view, hence the copy. A key
    // stored with an empty link gives that empty link; the fallback is used only when the key is
    // absent.
    auto found = links.find(std::string(key));
    return found == links.end() ? std::string(fallback) : found->second;
  }
  std::map<std::string, std::string> links;
};

// A picture chooser that answers with the path the test gives; without
// `canPick` the desktop has none.
class ChosenPicture final : public IAvatarImagePicker {
 public:
  bool CanPick() const override { return canPick; }
  void PickImage(std::string_view title, std::string_view, std::function<void(std::optional<std::string>)> done) override {
    titles.emplace_back(title);
    // The answer arrives before PickImage returns, so a test needs no frames for the callback
    // itself. An untouched path is nullopt and stands for a choice without a picture. canPick is
    // not consulted here.
    done(path);
  }
  std::optional<std::string> path;
  std::vector<std::string> titles;
  bool canPick = true;
};

// The profile screen in the application's shell with its real view, layout
// and presenter over recording stand-ins.
class ProfileScreenTest : public ViewerShellTest {
 protected:
  explicit ProfileScreenTest(bool realLocalization = false)
      : ViewerShellTest(realLocalization, std::make_shared<RecordingStatus>()) {
    // The status panel has to exist before the base constructor runs, when this class's members
    // are not yet built, so it is created in the base call and fetched back here. The cast is
    // unchecked and relies on the container holding that same RecordingStatus.
    status_ = std::static_pointer_cast<RecordingStatus>(container_.Resolve<IStatusPanel>());
    // Only the key state is real; the other parts are null, so these tests must not reach a facade
    // call that needs one of them. The arguments go by position, so keyState_ has to move along if
    // the constructor's parameters change.
    auto facade = std::make_shared<SceneFacade>(
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, keyState_, nullptr,
        nullptr);
    container_.Bind<ISceneFacade>().FromInstance(facade);
    container_.Bind<IUserStateService>().FromInstance(userState_);
    container_.Bind<IAuthService>().FromInstance(auth_);
    container_.Bind<ILoadingOverlay>().FromInstance(overlay_);
    container_.Bind<engine::IOperatingSystem>().FromInstance(links_);
    container_.Bind<IAppConfigService>().FromInstance(config_);
    container_.Bind<ISupportService>().FromInstance(support_);
    container_.Bind<IProfileQuizResults>().FromInstance(quiz_);
    container_.Bind<IAvatarImagePicker>().FromInstance(picker_);
    registry_->Add(ScreenRegistration::RegisterScreenPair<ProfileView, ProfilePresenter>("ProfileView"));
    // The layout names must equal the registration names below, as a layout is stored by name. The
    // three screens share one plain test layout because only the navigation to them matters here.
    for (auto* name : {"SignInView", "QuizResultsView", "SettingsScreenView"}) layouts_->layouts[name] = std::string(kTestLayout);
    registry_->Add(ScreenRegistration::RegisterScreenPair<SignInView, PresenterOf<SignInView>>("SignInView"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<QuizResultsView, PresenterOf<QuizResultsView>>("QuizResultsView"));
    registry_->Add(
        ScreenRegistration::RegisterScreenPair<SettingsScreenView, PresenterOf<SettingsScreenView>>("SettingsScreenView"));
  }

  // Takes the newest history entry, so the profile must be on top as soon as Open returns; the
  // casts do not check it. The view and presenter are stored before the frames run. Passing 0
  // frames lets a test look at the state before the first update.
  void OpenProfile(int frames = 3) {
    Navigation().Open<ProfileView>();
    auto& top = History().History().back().record;
    profile_ = std::static_pointer_cast<ProfileView>(top.view);
    presenter_ = std::static_pointer_cast<ProfilePresenter>(top.presenter);
    Frames(frames);
  }
  // Names run in history order with the newest screen last, the same end OpenProfile reads from.
  std::vector<std::string> Screens() {
    std::vector<std::string> names;
    for (const auto& entry : History().History()) names.push_back(entry.record.registration->Name());
    return names;
  }
  // Null while the view is hidden (its document has no tree then).
  std::shared_ptr<engine::ui::VisualElement> Q(std::string_view name) {
    auto root = profile_->DocumentRoot();
    return root ? root->Q(name) : nullptr;
  }
  // False covers three cases: the view is hidden, no element has the name, or the element's
  // display is None. A false answer alone therefore does not prove that the element exists. A
  // hidden parent is not looked at here.
  bool Shown(std::string_view name) {
    auto element = Q(name);
    return element && element->GetComputedStyle().display != engine::ui::DisplayStyle::None;
  }
  std::string TextAt(std::string_view name) {
    auto label = std::dynamic_pointer_cast<engine::ui::TextElement>(Q(name));
    // The marker keeps an absent element, or one that carries no text, apart from a label whose
    // text is empty.
    return label ? label->Text() : "<missing>";
  }
  // Needs a visible view, since the root is used without a check. The click event is invoked
  // directly, not through a pointer event, and two frames then let its effects settle. A failed
  // ASSERT leaves only this helper, so the calling test goes on.
  void ClickButton(std::string_view name) {
    auto button = profile_->DocumentRoot()->Q<engine::ui::Button>(name);
    ASSERT_TRUE(button) << name;
    button->Clicked().Invoke();
    Frames(2);
  }
  // Replaces the field's whole text and runs no frames; a test that depends on a later update must
  // call Frames itself.
  void Type(std::string text) {
    profile_->DocumentRoot()->Q<engine::ui::TextField>(ProfileView::Names::ConfirmationField)->SetValue(std::move(text));
  }

  // These are built after the base class but before the constructor body, which is why the body
  // can bind them.
  std::shared_ptr<RegionKeyState> keyState_ = std::make_shared<RegionKeyState>();
  std::shared_ptr<FakeUserState> userState_ = std::make_shared<FakeUserState>();
  std::shared_ptr<FakeAuthService> auth_ = std::make_shared<FakeAuthService>();
  std::shared_ptr<CountingOverlay> overlay_ = std::make_shared<CountingOverlay>();
  std::shared_ptr<RecordingOperatingSystem> links_ = std::make_shared<RecordingOperatingSystem>();
  std::shared_ptr<LinkTable> config_ = std::make_shared<LinkTable>();
  std::shared_ptr<CountingSupport> support_ = std::make_shared<CountingSupport>();
  std::shared_ptr<FixedQuizResults> quiz_ = std::make_shared<FixedQuizResults>();
  std::shared_ptr<ChosenPicture> picker_ = std::make_shared<ChosenPicture>();
  std::shared_ptr<RecordingStatus> status_;
  // The view and presenter stay null until OpenProfile has run.
  std::shared_ptr<ProfileView> profile_;
  std::shared_ptr<ProfilePresenter> presenter_;
};

}  // namespace velmora::testing
