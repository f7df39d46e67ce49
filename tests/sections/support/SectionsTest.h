/*
 * Builds the shell in which section and story screens are tested. SectionsFakes owns the
 * configuration, pictures, overlay, backend and desktop fakes and binds them in the container;
 * SectionScreens opens screens and finds their views and presenters again in the navigation
 * history; SectionsTest joins the two. A test first writes its data into the fakes, then opens a
 * screen, lets frames pass and reads what the fakes recorded. Members are declared in an order
 * that matters, since later ones are initialised from earlier ones.
 */
#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "app/config/AppConfig.h"
#include "backend/IAppApi.h"
#include "engine/core/Json.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "sections/IRemoteImageCache.h"
#include "sections/SectionsConfig.h"
#include "sections/StoryImagePrefetcher.h"
#include "settings_tools/ElementDisplay.h"
#include "support/CountingOverlay.h"
#include "support/RecordingOperatingSystem.h"
#include "ui/ShellTest.h"

namespace velmora::testing {

// Pictures by address: a texture, none, a failure, or a wait the test ends
// (Complete). Records every request.
class FakeImageCache final : public sections::IRemoteImageCache {
 public:
  // Reads a map of its own: Add does not fill it, so a picture counts as cached only when the test
  // puts it into cached. These lookups do not appear in requests.
  sections::TexturePtr TryGetCached(std::string_view address) override {
    auto found = cached.find(std::string(address));
    return found != cached.end() ? found->second : nullptr;
  }
  engine::Task<sections::TexturePtr> GetImageAsync(std::string address, engine::CancellationToken token) override {
    // Recorded before the token is checked, so a request that is cancelled at once is still
    // listed. After that a failure wins over a wait, and a wait over a picture: an address in both
    // failing and held throws.
    requests.push_back(address);
    token.ThrowIfCancellationRequested();
    if (failing.count(address)) throw std::runtime_error("download failed: " + address);
    if (held.count(address)) {
      // Each request gets its own source, so two requests for one held address both wait until
      // Complete ends them together.
      auto& source = waits[address].emplace_back();
      co_return co_await source.GetTask();
    }
    auto found = pictures.find(address);
    co_return found != pictures.end() ? found->second : nullptr;
  }
  // Ends every wait for the address with its picture (or none).
  void Complete(const std::string& address) {
    auto found = pictures.find(address);
    // The list is taken out before any wait is ended. Code resumed by TrySetResult may ask for the
    // same address again; as the address is still in held, that request starts a new list instead
    // of growing the one being walked.
    auto waiting = std::move(waits[address]);
    waits.erase(address);
    for (auto& source : waiting) source.TrySetResult(found != pictures.end() ? found->second : nullptr);
  }
  // The returned pointer is the one GetImageAsync later hands out, so a test can compare textures
  // by identity. Adding an address twice replaces its picture. For a held address the picture is
  // looked up in Complete, so it may be added after the request.
  sections::TexturePtr Add(const std::string& address) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2, address);
    pictures[address] = texture;
    return texture;
  }

  std::map<std::string, sections::TexturePtr> pictures;
  std::map<std::string, sections::TexturePtr> cached;
  std::set<std::string> failing;
  std::set<std::string> held;
  std::map<std::string, std::vector<engine::TaskCompletionSource<sections::TexturePtr>>> waits;
  std::vector<std::string> requests;
};

// Records the messages sent to the backend; answers success.
class RecordingAppApi final : public IAppApi {
 public:
  engine::Task<ApiResult<AppConfig>> GetRemoteConfigAsync(ConfigRequest, engine::CancellationToken) override {
    co_return ApiResult<AppConfig>::Failure("not used", 0, ApiErrorKind::Network);
  }
  engine::Task<ApiResult<ApiMessageResponse>> SendMessageAsync(std::shared_ptr<AppMessage> message,
                                                               engine::CancellationToken) override {
    // Stores a copy, so later changes to the shared message do not alter the record. The message
    // must not be null.
    messages.push_back(*message);
    co_return ApiResult<ApiMessageResponse>::Success(ApiMessageResponse{}, 200);
  }
  // Lists the messages of one event in sending order as subject and version: a Subject of "intro"
  // with Version 3 gives "intro#3". The event name is compared exactly.
  std::vector<std::string> Events(std::string_view event) const {
    std::vector<std::string> subjects;
    for (const auto& m : messages) {
      if (m.Event == event) subjects.push_back(m.Subject + "#" + std::to_string(m.Version));
    }
    return subjects;
  }
  std::vector<AppMessage> messages;
};

// Stand-ins for the screens the section and story screens leave to.
class RegistrationView : public ScreenView {};
class HomeScreenView : public ScreenView {};
using RegistrationPresenter = PresenterOf<RegistrationView>;
using HomeScreenPresenter = PresenterOf<HomeScreenView>;

// The sections' services as fakes the test drives: the configuration over a
// document the test writes, pictures, overlay, backend and desktop; and the
// stand-in screens they leave to.
struct SectionsFakes {
  explicit SectionsFakes(std::shared_ptr<ILogService> log)
      : config(std::make_shared<sections::SectionsConfig>(std::move(log))) {}

  void Bind(engine::Container& container, ScreenRegistry& registry) {
    // The configuration and the pictures are bound through a method that reads the member when the
    // container calls it. That is what lets a test replace configBinding or imageBinding after
    // Bind has run. The lambdas hold this, so the struct must stay at its address.
    container.Bind<sections::ISectionsConfig>().FromMethod([this](engine::Container&) { return configBinding; });
    container.Bind<sections::IRemoteImageCache>().FromMethod([this](engine::Container&) { return imageBinding; });
    container.Bind<sections::IStoryImagePrefetcher>().To<sections::StoryImagePrefetcher>().AsSingle();
    container.Bind<ILoadingOverlay>().FromInstance(overlay);
    container.Bind<IAppApi>().FromInstance(api);
    container.Bind<engine::IOperatingSystem>().FromInstance(os);
    registry.Add(ScreenRegistration::RegisterScreenPair<RegistrationView, RegistrationPresenter>("Test"));
    registry.Add(ScreenRegistration::RegisterScreenPair<HomeScreenView, HomeScreenPresenter>("Test"));
  }
  // Applies a configuration document given as JSON text.
  void Configure(std::string_view json) {
    AppConfig document;
    document.Document = engine::json::Parse(json);
    config->Apply(document);
  }

  std::shared_ptr<sections::SectionsConfig> config;
  // What the screens are given; a test may replace them before the first opening.
  std::shared_ptr<sections::ISectionsConfig> configBinding = config;
  // Must stand above imageBinding, which starts as a copy of this pointer; config and
  // configBinding depend on their order in the same way.
  std::shared_ptr<FakeImageCache> images = std::make_shared<FakeImageCache>();
  std::shared_ptr<sections::IRemoteImageCache> imageBinding = images;
  std::shared_ptr<CountingOverlay> overlay = std::make_shared<CountingOverlay>();
  std::shared_ptr<RecordingAppApi> api = std::make_shared<RecordingAppApi>();
  std::shared_ptr<RecordingOperatingSystem> os = std::make_shared<RecordingOperatingSystem>();
};

// Opens screen pairs (registering them under their layout key first) and
// finds them in the history.
template <class TBase>
class SectionScreens : public TBase {
 protected:
  using TBase::TBase;

  template <class TView, class TPresenter>
  std::shared_ptr<TView> Open(std::string key, ScreenArgs args = {}) {
    // A view type that is already registered keeps its registration, and the key given here is
    // then ignored. This lets a test open the same screen several times, or open one that the
    // fixture has registered.
    bool registered = false;
    for (const auto& entry : this->registry_->Entries()) registered = registered || entry->ViewType() == typeid(TView);
    if (!registered) this->registry_->Add(ScreenRegistration::RegisterScreenPair<TView, TPresenter>(std::move(key)));
    this->Navigation().template Open<TView>(std::move(args));
    this->Frames(2);
    // Searched from the newest entry back, so of several screens of one type the one opened last
    // is returned. The result is null when the history holds no such view, so a test should assert
    // it before use.
    for (auto it = History().rbegin(); it != History().rend(); ++it) {
      if (auto view = std::dynamic_pointer_cast<TView>(it->record.view)) return view;
    }
    return nullptr;
  }
  // The pointer is borrowed from the history record and is not to be kept once that screen has
  // left the history.
  template <class TPresenter>
  TPresenter* Presenter() {
    // Same newest-first search as in Open, by presenter type.
    for (auto it = History().rbegin(); it != History().rend(); ++it) {
      if (auto* presenter = dynamic_cast<TPresenter*>(it->record.presenter.get())) return presenter;
    }
    return nullptr;
  }
  const auto& History() {
    // The interface is cast down without a check, so INavigationService must be bound to a
    // NavigationService.
    return static_cast<NavigationService&>(*this->container_.template Resolve<INavigationService>()).History();
  }
  // Needs at least one screen in the history, since back() on an empty one is undefined.
  const std::string& TopName() { return History().back().record.registration->Name(); }

  // A null element and one that holds no text both give "<missing>", so a comparison fails with a
  // readable value instead of crashing.
  static std::string TextOf(const std::shared_ptr<engine::ui::VisualElement>& element) {
    auto text = std::dynamic_pointer_cast<engine::ui::TextElement>(element);
    return text ? text->Text() : std::string("<missing>");
  }
};

// The shell with the sections' fakes and the real layouts of the screens.
class SectionsTest : public SectionScreens<ShellTest> {
 protected:
  // The fakes are bound here, before the test body, so a test can still change their contents or
  // the two replaceable bindings before it opens a screen.
  SectionsTest() { fakes_.Bind(container_, *registry_); }

  void Configure(std::string_view json) { fakes_.Configure(json); }
  NavigationService& History() { return ShellTest::History(); }

  // Takes log_ from the shell, which is built first as a base, so the configuration logs where the
  // test reads.
  SectionsFakes fakes_{log_};
  // Aliases into fakes_: assigning to configBinding_ or imageBinding_ changes what the container's
  // methods return.
  std::shared_ptr<sections::SectionsConfig>& config_ = fakes_.config;
  std::shared_ptr<sections::ISectionsConfig>& configBinding_ = fakes_.configBinding;
  std::shared_ptr<FakeImageCache>& images_ = fakes_.images;
  std::shared_ptr<sections::IRemoteImageCache>& imageBinding_ = fakes_.imageBinding;
  std::shared_ptr<CountingOverlay>& overlay_ = fakes_.overlay;
  std::shared_ptr<RecordingAppApi>& api_ = fakes_.api;
  std::shared_ptr<RecordingOperatingSystem>& os_ = fakes_.os;
};

}  // namespace velmora::testing
