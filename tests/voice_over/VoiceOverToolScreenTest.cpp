/*
 * Drives the voice-over tool's real view, presenter, settings and speech client through the
 * shell's navigation, with the service played by a local HTTP server. A click or dropdown change
 * goes from the view to the presenter, on through the client to the server, and the reply comes
 * back as new item states, list and message. Tests prepare the backend and catalogue before
 * opening the screen, because opening loads the service state and the records. Results are read
 * from the presenter, from named elements and from the requests the server kept, after frames have
 * run until no operation is left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "backend/ApiHttpClient.h"
#include "backend/BackendRoutes.h"
#include "backend/support/BackendDoubles.h"
#include "backend/support/PinnedServerChoice.h"
#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/scene/AudioClip.h"
#include "engine/scene/AudioSource.h"
#include "engine/scene/ContentTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropdownField.h"
#include "engine/ui/TextField.h"
#include "engine/web/Url.h"
#include "support/WebTest.h"
#include "ui/ShellTest.h"
#include "voice_over/support/VoiceOverDoubles.h"
#include "voice_over/TextToSpeechClient.h"
#include "voice_over/VoiceOverToolPresenter.h"
#include "voice_over/VoiceOverToolView.h"

namespace velmora::testing {
namespace {

using Names = VoiceOverToolView::Names;
using engine::json::OrderedJson;

// The catalogue, clip loader and overlay are bound as instances the fixture also holds, so a test
// and the screen work on the same objects.
class VoiceOverToolScreenTest : public ShellTest {
 protected:
  VoiceOverToolScreenTest() {
    // The first key has a space in it, so requests for it show whether the client escapes keys.
    catalog_->items = {Item("bone a", "Alpha", "bone", "upperlimb"), Item("bone_b", "Beta", "bone", "lowerlimb"),
                       Item("muscle_c", "Gamma", "muscle", "upperlimb"), Item("muscle_d", "Delta", "muscle", "trunk")};
    container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
    container_.Bind<IApiHttpClient>().FromInstance(std::make_shared<ApiHttpClient>(log_, status_, localization_));
    container_.Bind<IAuthTokenProvider>().FromInstance(std::make_shared<FixedTokenProvider>("token-1"));
    container_.Bind<IServerChoice>().FromInstance(std::make_shared<PinnedServerChoice>(server_.BaseUrl()));
    container_.Bind<ITextToSpeechClient>().To<TextToSpeechClient>().AsSingle();
    container_.Bind<IVoiceOverKeyCatalog>().FromInstance(catalog_);
    container_.Bind<IAssetLoader>().FromInstance(clips_);
    container_.Bind<ILoadingOverlay>().FromInstance(overlay_);
    registry_->Add(ScreenRegistration::RegisterScreenPair<VoiceOverToolView, VoiceOverToolPresenter>("VoiceOverToolView"));
  }

  // Leaves view_ pointing at the newest history entry once its first load has ended; the helpers
  // that look up elements need this. An ASSERT here ends just this function, not the test that
  // called it.
  void Open() {
    Navigation().Open<VoiceOverToolView>({});
    Frames(2);
    view_ = std::dynamic_pointer_cast<VoiceOverToolView>(History().History().back().record.view);
    ASSERT_TRUE(view_);
    Settle();
  }
  VoiceOverToolPresenter& Presenter() {
    return dynamic_cast<VoiceOverToolPresenter&>(*History().History().back().record.presenter);
  }
  // Runs frames until every operation has ended.
  void Settle() {
    // Waits on the overlay's holders and the view's own busy flag together, so work reported
    // through just one of them is still waited for.
    ASSERT_TRUE(RunFramesUntil(Engine(), [&] { return overlay_->holders == 0 && !view_->IsBusy(); }));
  }
  engine::ui::VisualElement& Root() { return *view_->DocumentRoot(); }
  void Click(std::string_view name) {
    auto button = Root().Q<engine::ui::Button>(name);
    ASSERT_TRUE(button) << name;
    // Raises the click event directly. The frame before Settle gives the handler's work a chance
    // to start, or Settle could find nothing busy yet and return at once.
    button->Clicked().Invoke();
    Frames(1);
    Settle();
  }
  void Choose(std::string_view name, int index) {
    auto field = Root().Q<engine::ui::DropdownField>(name);
    ASSERT_TRUE(field) << name;
    field->SetIndex(index);
    Frames(1);
    Settle();
  }
  // The requests sent to a path as the client wrote it (escapes included).
  std::vector<ReceivedRequest> SentTo(std::string_view target) {
    std::vector<ReceivedRequest> found;
    for (auto& request : server_.Requests()) {
      // Compares the raw target, so a key with a space matches as bone%20a and not in its decoded
      // form.
      if (request.target == target) found.push_back(std::move(request));
    }
    return found;
  }
  std::string TextOf(std::string_view name) { return Root().Q<engine::ui::TextElement>(name)->Text(); }
  std::vector<std::string> ShownKeys() {
    std::vector<std::string> keys;
    for (const auto& item : Presenter().ShownItems()) keys.push_back(item.Key);
    return keys;
  }
  std::string SelectedKey() {
    auto* item = Presenter().SelectedItem();
    return item ? item->Key : "";
  }

  // Declared before backend_, whose constructor registers its routes on this server.
  LocalHttpServer server_;
  SpeechBackend backend_{server_};
  std::shared_ptr<RecordingStatusPanel> status_ = std::make_shared<RecordingStatusPanel>();
  std::shared_ptr<FixedCatalog> catalog_ = std::make_shared<FixedCatalog>();
  std::shared_ptr<BuiltInClips> clips_ = std::make_shared<BuiltInClips>();
  std::shared_ptr<CountingOverlay> overlay_ = std::make_shared<CountingOverlay>();
  std::shared_ptr<VoiceOverToolView> view_;
};

TEST_F(VoiceOverToolScreenTest, OpensOnTheFirstOpenItemWithTheServiceStateAndSummary) {
  backend_.Store("bone a", tts::kApproved);
  Open();
  // To do: the approved item is not shown.
  EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"bone_b", "muscle_c", "muscle_d"}));
  EXPECT_EQ(SelectedKey(), "bone_b");
  EXPECT_TRUE(Presenter().ServiceReady());
  EXPECT_EQ(TextOf(Names::Service), "Speech service ready, model espeak-ng.");
  // One approved of four gives 25%. The three without a record count as missing, and together with
  // the pending ones they make up to do: 3 + 0 = 3.
  EXPECT_EQ(TextOf(Names::Summary), "Approved 1 of 4 (25%), to do 3: missing 3, pending 0; rejected 0; shown 3");
  EXPECT_EQ(TextOf(Names::Position), "1 / 3");
  EXPECT_EQ(TextOf(Names::Title), "Beta");
  EXPECT_EQ(Root().Q<engine::ui::TextField>(Names::Text)->Text(), "Text of Beta");
  EXPECT_EQ(Root().Q<engine::ui::TextField>(Names::Model)->Text(), "espeak-ng");
  EXPECT_EQ(Root().Q<engine::ui::DropdownField>(Names::Item)->Choices().size(), 3u);
  EXPECT_EQ(overlay_->texts.front(), "vo-load");
}

TEST_F(VoiceOverToolScreenTest, GenerateSendsTheEditedTextPlaysTheDecodedSpeechAndApprovalMovesOn) {
  Open();
  ASSERT_EQ(SelectedKey(), "bone a");
  // The double space has to arrive unchanged in the request body, which shows that the text is
  // sent as typed.
  Root().Q<engine::ui::TextField>(Names::Text)->SetValue("Alpha  bone");
  Click(Names::Generate);
  auto request = SentTo("/api/tts/items/bone%20a/generate");
  ASSERT_EQ(request.size(), 1u);
  EXPECT_EQ(engine::json::Parse(request[0].body)[Name(tts::kText)], "Alpha  bone");
  EXPECT_EQ(Presenter().SelectedItem()->Status, tts::kPending);
  // The generated audio plays at once, decoded with its length.
  auto clip = view_->AudioSource()->Clip();
  ASSERT_TRUE(clip);
  // The served WAV has 33075 samples at 22050 per second: 33075 / 22050 = 1.5 s.
  EXPECT_NEAR(clip->LengthSeconds(), 1.5, 1e-6);
  EXPECT_EQ(TextOf(Names::Message), "Playing the generated speech.");

  Click(Names::Approve);
  // Under To do the approved item leaves the list; the selection lands on the next one.
  EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"bone_b", "muscle_c", "muscle_d"}));
  EXPECT_EQ(SelectedKey(), "bone_b");
}

TEST_F(VoiceOverToolScreenTest, AnItemIsSpokenInItsOwnLanguageUnlessItHasAVoiceOrNoLanguage) {
  // The service's default voice is "ru", the tool's language too.
  catalog_->items[0].Language = "en";
  catalog_->items[1].Language = "en";
  catalog_->items[1].VoiceId = "en-gb";
  Open();
  // A voice of the item's own wins over its language: bone_b has both and gets en-gb. The language
  // wins over the default, so bone a gets en. muscle_c is given neither and ends with ru.
  const std::pair<const char*, const char*> cases[] = {{"bone a", "en"}, {"bone_b", "en-gb"}, {"muscle_c", "ru"}};
  for (const auto& [key, voice] : cases) {
    SCOPED_TRACE(key);
    ASSERT_EQ(SelectedKey(), key);
    EXPECT_EQ(Root().Q<engine::ui::TextField>(Names::Voice)->Text(), voice);
    Click(Names::Generate);
    auto request = SentTo("/api/tts/items/" + engine::url::EscapeDataString(key) + "/generate");
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(engine::json::Parse(request[0].body)[Name(tts::kVoice)], voice);
    // The generated item is pending and stays in the To do list, so Next steps to the following
    // key instead of skipping one.
    Click(Names::Next);
  }
}

TEST_F(VoiceOverToolScreenTest, ReselectionAfterApprovalUnderEachFilter) {
  struct Case {
    int statusIndex;  // in the status table
    // Position in the item list after the status filter is applied, from 0.
    int pick;
    std::vector<std::string> shownAfter;
    std::string selectedAfter;
  };
  const std::vector<Case> cases = {
      // To do, approving the last item: it leaves and the new last item is selected.
      {0, 3, {"bone a", "bone_b", "muscle_c"}, "muscle_c"},
      // All: the item stays, the selection moves on.
      {5, 1, {"bone a", "bone_b", "muscle_c", "muscle_d"}, "muscle_c"},
      // Missing: approving the first moves to the item now at its place.
      {4, 0, {"bone_b", "muscle_c", "muscle_d"}, "bone_b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statusIndex);
    {
      // The request handlers take the same mutex, so the lock has to end before Open waits for
      // their replies.
      std::lock_guard lock(backend_.mutex);
      // Drops the approval made by the previous case; otherwise that item would be absent from the
      // next To do or Missing list.
      backend_.records.clear();
    }
    Open();
    Choose(Names::Status, c.statusIndex);
    Choose(Names::Item, c.pick);
    Click(Names::Approve);
    EXPECT_EQ(ShownKeys(), c.shownAfter);
    EXPECT_EQ(SelectedKey(), c.selectedAfter);
    Navigation().NavigateBack();
    Frames(2);
  }
}

TEST_F(VoiceOverToolScreenTest, FiltersNarrowTheListAndTheSummaryCountsTheCategoryAndGroupMatches) {
  backend_.Store("muscle_c", tts::kApproved);
  backend_.Store("muscle_d", tts::kRejected);
  Open();
  Choose(Names::Category, 2);  // muscles
  EXPECT_EQ(ShownKeys(), std::vector<std::string>{});
  EXPECT_EQ(TextOf(Names::Message), "No item to voice with these filters.");
  EXPECT_TRUE(Root().Q(Names::Panel)->ClassListContains(VoiceOverToolView::kHiddenClass));
  // The status filter does not reach these totals: both muscles are counted although none is
  // shown.
  EXPECT_EQ(TextOf(Names::Summary), "Approved 1 of 2 (50%), to do 0: missing 0, pending 0; rejected 1; shown 0");
  Choose(Names::Status, 5);  // all
  EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"muscle_c", "muscle_d"}));
  EXPECT_EQ(SelectedKey(), "muscle_d");  // the first one not approved
  Choose(Names::Group, 3);               // upper limb
  EXPECT_EQ(ShownKeys(), std::vector<std::string>{"muscle_c"});
  EXPECT_EQ(TextOf(Names::Summary), "Approved 1 of 1 (100%), to do 0: missing 0, pending 0; rejected 0; shown 1");
  // The group is still the upper limb and the status still all, so the filters combine. With a
  // total of zero the share is a dash, as there is nothing to divide by.
  Choose(Names::Category, 4);  // nerves: nothing
  EXPECT_EQ(TextOf(Names::Summary), "Approved 0 of 0 (-%), to do 0: missing 0, pending 0; rejected 0; shown 0");
}

TEST_F(VoiceOverToolScreenTest, FailuresAreReportedForTheirItemAndChangeNothing) {
  // The backend answers 502 for this key before it touches its record, so generate and approve
  // both fail while other keys work.
  backend_.failing.insert("bone a");
  Open();
  Click(Names::Generate);
  EXPECT_NE(TextOf(Names::Message).find("Speech could not be generated"), std::string::npos);
  EXPECT_EQ(Presenter().SelectedItem()->Status, tts::kMissing);
  Click(Names::Approve);
  EXPECT_NE(TextOf(Names::Message).find("The decision could not be saved"), std::string::npos);
  EXPECT_EQ(SelectedKey(), "bone a");
  // Another item still generates.
  Click(Names::Next);
  Click(Names::Generate);
  EXPECT_EQ(Presenter().SelectedItem()->Status, tts::kPending);
  EXPECT_EQ(Presenter().SelectedItem()->Key, "bone_b");
}

TEST_F(VoiceOverToolScreenTest, RegenerationReplacesTheSpokenTextAndResetKeepsTheSelection) {
  Open();
  Click(Names::Generate);
  Root().Q<engine::ui::TextField>(Names::Text)->SetValue("Second take");
  Click(Names::Generate);
  EXPECT_EQ(SentTo("/api/tts/items/bone%20a/generate").size(), 2u);
  EXPECT_EQ(Presenter().SelectedItem()->SpokenText, "Second take");
  Click(Names::Reset);
  // The backend double answers a reset with pending, so the item still passes the To do filter and
  // keeps its place.
  EXPECT_EQ(SelectedKey(), "bone a");
  EXPECT_EQ(TextOf(Names::Message), "The review was reset.");
}

TEST_F(VoiceOverToolScreenTest, WithoutTheServiceGenerateIsRefusedAndPlayFallsBackToTheBuiltInClip) {
  backend_.ready = false;
  Open();
  EXPECT_FALSE(Presenter().ServiceReady());
  EXPECT_FALSE(Root().Q<engine::ui::Button>(Names::Generate)->EnabledSelf());
  const auto before = server_.RequestCount();
  // The button is disabled, so the view's event is raised directly to reach the presenter's own
  // check.
  view_->GenerateClicked.Invoke();
  Frames(1);
  Settle();
  EXPECT_EQ(server_.RequestCount(), before);
  EXPECT_EQ(TextOf(Names::Message), "The speech service is not ready.");
  Click(Names::Play);
  // The whole list is compared, so a second load would fail the test too.
  EXPECT_EQ(clips_->asked, std::vector<std::string>{"bone a"});
  EXPECT_EQ(TextOf(Names::Message), "Playing the built-in narration.");
}

TEST_F(VoiceOverToolScreenTest, InsertPauseAddsTheMarkOnceAtTheCaret) {
  Open();
  auto field = Root().Q<engine::ui::TextField>(Names::Text);
  field->SetValue("Кость руки");
  // The caret counts characters, not bytes: Кость is 5 letters but 10 bytes in UTF-8, and the mark
  // is expected right after the word.
  field->SelectRange(5, 5);
  view_->InsertPauseMark();
  view_->InsertPauseMark();
  EXPECT_EQ(field->Text(), std::string("Кость") + std::string(VoiceOverToolView::kPauseMark) + " руки");
  // A single character of the mark before the caret is no doubled mark.
  field->SetValue("a.");
  field->SelectRange(2, 2);
  view_->InsertPauseMark();
  EXPECT_EQ(field->Text(), std::string("a.") + std::string(VoiceOverToolView::kPauseMark));
}

TEST_F(VoiceOverToolScreenTest, ExportSavesTheLanguageFile) {
  Open();
  Click(Names::Export);
  EXPECT_EQ(server_.LastRequest().path, "/api/tts/language-file/ru");
  // The message names the saved file, never the machine's folders.
  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Application::PersistentDataPath() /
                                                               std::string(TextToSpeechClient::kLanguageFolder))) {
    saved.push_back(entry.path());
  }
  // Needs a data folder with no earlier export in it, since any other file there changes the
  // count.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_GT(std::filesystem::file_size(saved[0]), 0u);
  EXPECT_EQ(TextOf(Names::Message), "Saved: " + saved[0].filename().string());
}

}  // namespace
}  // namespace velmora::testing
