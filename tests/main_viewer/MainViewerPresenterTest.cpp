/*
 * Runs the viewer's presenter with its view and the screen navigation, over doubles for services
 * around it. Tests act in three ways: through events of the view, clicks on named elements, and
 * events raised by a service double. They then read element texts and classes, the top screen with
 * its arguments, and a shared journal in which calls are noted in order. What the screen reads
 * when it is shown, such as a pending record, has to be set before that show. After a test opens
 * the viewer through Navigation() itself, view_ must be fetched again from the history before it
 * is used.
 */
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "home/QuizStartOptions.h"
#include "home/ViewerReturnFlag.h"
#include "main_viewer/ViewerSettingFlags.h"
#include "main_viewer/support/PresenterTest.h"
#include "settings_tools/search/SearchRules.h"
#include "ui/loading/LoadingScreenView.h"
#include "viewer/OverlayModeFlag.h"

namespace velmora::testing {
namespace {

using Names = MainViewerView::Names;
using Classes = MainViewerView::Classes;

// The loading screen's arguments that reopen a content id.
void ExpectReopenArguments(const ScreenArgs& args, const std::string& contentId) {
  // Seven positions are passed although two are empty, so Size counts places and Has tells whether
  // one holds a value. The size comes first as a fatal check, because the reads below index by
  // position.
  ASSERT_EQ(args.Size(), 7u);
  EXPECT_EQ(args.GetOr<std::string>(0, ""), contentId);
  EXPECT_FALSE(args.Has(1));
  EXPECT_EQ(args.Get<bool>(2), false);
  EXPECT_EQ(args.Get<bool>(3), true);
  EXPECT_EQ(args.Get<bool>(4), true);
  EXPECT_FALSE(args.Has(5));
  EXPECT_EQ(args.Get<bool>(6), false);
}

class MainViewerPresenterTest : public PresenterTest {
 protected:
  // A row's element name is its result key, which is why a key can be passed to Click later.
  std::vector<std::string> ResultKeys() {
    std::vector<std::string> keys;
    for (const auto& row : Element(Names::SearchResults)->Query<engine::ui::Button>()) keys.push_back(row->Name());
    return keys;
  }
  std::vector<std::string> ResultLabels() {
    std::vector<std::string> labels;
    for (const auto& row : Element(Names::SearchResults)->Query<engine::ui::Button>()) labels.push_back(row->Text());
    return labels;
  }
  std::vector<std::string> CallsStartingWith(std::string_view prefix) {
    std::vector<std::string> calls;
    for (const auto& call : *journal_) {
      if (call.starts_with(prefix)) calls.push_back(call);
    }
    return calls;
  }
  // The row keys the search must give: the first 30 name hits of the
  // index, then those that some group of the configuration lists.
  std::vector<std::string> ExpectedKeys(const std::vector<SearchIndexEntry>& index, const std::string& query) {
    // Config must be present here; the search test skips itself when it is not.
    const auto groups = search_rules::GroupsBySize(&*presenter_->Search().Config());
    std::vector<std::string> keys;
    int hits = 0;
    for (const auto& entry : index) {
      if (hits == 30) break;
      if (!engine::text::Contains(entry.Name, query, engine::text::StringComparison::OrdinalIgnoreCase)) continue;
      // The hit counts before its owner is known, so names without a group use up places: 30 hits
      // with 12 ownerless ones give 18 keys, not 30.
      ++hits;
      if (const auto* owner = search_rules::FindGroup(groups, entry.Key)) {
        keys.push_back(search_rules::JoinResultKey(owner->GroupKey, entry.Key));
      }
    }
    return keys;
  }
};

TEST_F(MainViewerPresenterTest, TheSearchTakesThirtyHitsBeforeTheOwnerFilterHighlightsLiterallyAndFollowsTheScript) {
  OpenViewer();
  const auto& english = presenter_->Search().EnglishIndex();
  const auto& russian = presenter_->Search().RussianIndex();
  if (english.empty() || russian.empty() || !presenter_->Search().Config()) GTEST_SKIP() << "no built-in search data";

  auto bone = AddStructure("Femur.lt");
  Pick(bone);
  view_->SearchOpened.Invoke();
  EXPECT_TRUE(selected_->items.empty()) << "opening the search clears the selection";
  EXPECT_TRUE(view_->IsSearchOpen());

  // A one-letter query hits far more than 30 names.
  view_->SearchQueryChanged.Invoke("a");
  const auto keys = ResultKeys();
  EXPECT_EQ(keys, ExpectedKeys(english, "a"));
  EXPECT_LE(keys.size(), 30u);
  // The highlight keeps the letter case of the name, so both forms are possible for one query.
  for (const auto& label : ResultLabels()) {
    EXPECT_TRUE(engine::text::Contains(label, "<b>a</b>") || engine::text::Contains(label, "<b>A</b>")) << label;
  }

  // Regular-expression characters are taken literally.
  view_->SearchQueryChanged.Invoke("a.(");
  // As a pattern the open bracket would be malformed; as plain text it just matches no name.
  EXPECT_TRUE(ResultKeys().empty());

  // A Cyrillic query searches the Russian index.
  const std::string cyrillic = engine::text::Substring(russian.front().Name, 0, 2);
  // The query is the start of the first Russian name, so it has at least one hit, and its script
  // is what selects the index.
  ASSERT_TRUE(engine::text::ContainsCyrillic(cyrillic));
  view_->SearchQueryChanged.Invoke(cyrillic);
  EXPECT_EQ(ResultKeys(), ExpectedKeys(russian, cyrillic));
  EXPECT_FALSE(ResultKeys().empty());

  view_->SearchQueryChanged.Invoke("");
  // An empty text is contained in every name, so it has to be treated as no query.
  EXPECT_TRUE(ResultKeys().empty());

  // Choosing a row opens its content through the loading screen.
  view_->SearchQueryChanged.Invoke(cyrillic);
  // Copied before the click, which closes the search; ResultKeys also returns a temporary, so a
  // reference into it would dangle.
  const std::string chosen = ResultKeys().front();
  Click(chosen);
  EXPECT_FALSE(view_->IsSearchOpen());
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  auto expected = StructureSearch::LoadingArgumentsFor(chosen);
  ASSERT_TRUE(expected);
  ASSERT_EQ(TopArgs().Size(), expected->Size());
  // The fallbacks differ, so two missing values would not compare as equal.
  EXPECT_EQ(TopArgs().GetOr<std::string>(0, ""), expected->GetOr<std::string>(0, "?"));
}

TEST_F(MainViewerPresenterTest, ASelectionFillsTheInformationPanelTheLabelAndTheButtons) {
  localization_->texts["en"]["Femur.lt"] = "Femur (left)";
  auto femur = AddStructure("Femur.lt");
  auto tibia = AddStructure("Tibia.lt");
  // The buttons depend on these answers: the femur can be opened and has related structures, the
  // tibia has neither.
  returns_->openable = {"Femur.lt"};
  regionActions_->related = {"Femur.lt"};
  OpenViewer();
  EXPECT_TRUE(Has(Names::Quiz, Classes::Dimmed)) << "nothing selected";

  Pick(femur);
  EXPECT_EQ(TextOf(Names::InfoTitle), "Femur (left)");
  // The identifier line drops the side suffix, while the title uses the localised name.
  EXPECT_EQ(TextOf(Names::InfoId), "Femur");
  EXPECT_TRUE(view_->IsInfoPanelOpen());
  EXPECT_EQ(view_->Label().NameText(), "Femur (left)");
  EXPECT_EQ(view_->Label().Target(), femur);
  EXPECT_FALSE(Has(Names::Quiz, Classes::Dimmed));
  EXPECT_FALSE(Has(Names::OpenSelected, Classes::Dimmed)) << "the femur opens as content";
  EXPECT_FALSE(Has(Names::Options, Classes::Dimmed)) << "the femur has related structures";
  EXPECT_TRUE(Journaled("steps refresh"));
  EXPECT_EQ(focus_->offset.x, view_->GetSideColumnRight()) << "the side column stays free of the target";
  EXPECT_GT(focus_->offset.x, 0.0f);

  Pick(tibia);
  EXPECT_TRUE(Has(Names::OpenSelected, Classes::Dimmed));
  EXPECT_TRUE(Has(Names::Options, Classes::Dimmed));

  selection_->ClearSelection();
  // The test does not rely on the clearing to notify: it raises the event itself, with null for an
  // empty selection.
  selection_->selectionChanged.Invoke(nullptr);
  EXPECT_TRUE(Has(Names::Quiz, Classes::Dimmed));
  EXPECT_EQ(view_->Label().Target(), nullptr);

  // A show with a structure name selects it and frames it.
  ViewerSettingFlags::SetGestureTutorialSeen(Settings(), true);
  // The tutorial is marked as seen first, because this show is not a return and would otherwise
  // start it.
  Navigation().ResetAndOpen<MainViewerView>({std::string("Tibia.lt")});
  Frames(2);
  EXPECT_TRUE(Journaled("finder select Tibia.lt focus"));
  EXPECT_EQ(selected_->items, (std::vector<std::shared_ptr<engine::GameObject>>{tibia}));
}

// A change of language while the viewer is shown reaches the texts the
// presenter set: the model's title, the selected structure's panel and
// label, and the panel's empty state.
TEST_F(MainViewerPresenterTest, TheTitleAndTheInformationPanelFollowAChangeOfLanguage) {
  localization_->texts["en"]["Femur.lt"] = "Femur (left)";
  localization_->texts["ru"]["Femur.lt"] = "Бедренная кость (слева)";
  localization_->texts["ru"]["viewer.info.empty_title"] = "Выберите структуру";
  // Lower case here, while the title is expected with a capital: the first letter is raised,
  // Cyrillic included.
  localization_->texts["ru"]["viewer.model.title"] = "анатомия человека";
  auto femur = AddStructure("Femur.lt");
  OpenViewer();
  // Read from the screen before any selection, so the last check compares with what the empty
  // panel really showed.
  const std::string englishEmpty = TextOf(Names::InfoTitle);
  Pick(femur);
  ASSERT_EQ(TextOf(Names::InfoTitle), "Femur (left)");

  localization_->SetLanguage("ru");
  EXPECT_EQ(TextOf(Names::ModelTitle), "Анатомия человека");
  EXPECT_EQ(TextOf(Names::InfoTitle), "Бедренная кость (слева)");
  EXPECT_EQ(view_->Label().NameText(), "Бедренная кость (слева)");

  selection_->ClearSelection();
  selection_->selectionChanged.Invoke(nullptr);
  // The language is already Russian, so it goes to English and back to cause real changes while
  // nothing is selected.
  localization_->SetLanguage("en");
  localization_->SetLanguage("ru");
  EXPECT_EQ(TextOf(Names::InfoTitle), "Выберите структуру");
  localization_->SetLanguage("en");
  EXPECT_EQ(TextOf(Names::InfoTitle), englishEmpty);
}

TEST_F(MainViewerPresenterTest, LayerTogglesHideTheirStructuresDropAHiddenSelectionAndTheAllLayersCheckFollows) {
  keyState_->SetContentId("skin_organ_body");
  auto skin = AddStructure("Skin", "skin");
  auto heart = AddStructure("Heart", "organ");
  auto breast = AddStructure("Breast", "gland, skin");
  OpenViewer();
  const auto skinIndex = AnatomyLayers::IndexOf(AnatomyLayer::Skin);
  const auto organIndex = AnatomyLayers::IndexOf(AnatomyLayer::Organs);
  EXPECT_TRUE(Has(LayerToggleRows::kAllLayersCheckName, Classes::Checked)) << "both usable layers are shown";

  Pick(skin);
  view_->LayerToggled[skinIndex].Invoke(false);
  Until([&] { return !skin->ActiveSelf(); });
  EXPECT_FALSE(breast->ActiveSelf());
  EXPECT_TRUE(heart->ActiveSelf());
  EXPECT_TRUE(selected_->items.empty()) << "a selection that went out of sight is cleared";
  EXPECT_FALSE(Has(LayerToggleRows::CheckName(AnatomyLayer::Skin), Classes::Checked));
  EXPECT_TRUE(Has(LayerToggleRows::CheckName(AnatomyLayer::Organs), Classes::Checked));
  EXPECT_FALSE(Has(LayerToggleRows::kAllLayersCheckName, Classes::Checked));
  EXPECT_TRUE(presenter_->Layers().GetLayerStatus(AnatomyLayer::Organs).Shown) << "the heart is exclusive";

  view_->LayerToggled[organIndex].Invoke(false);
  Frames(1);
  // Skin brings back the breast, which also counts as an organ, but the heart stays hidden.
  view_->LayerToggled[skinIndex].Invoke(true);
  Frames(1);
  EXPECT_FALSE(presenter_->Layers().GetLayerStatus(AnatomyLayer::Organs).Shown)
      << "only the shared structure of the organs is active";

  view_->AllLayersToggled.Invoke(true);
  Frames(2);
  EXPECT_TRUE(heart->ActiveSelf() && skin->ActiveSelf() && breast->ActiveSelf());
  EXPECT_TRUE(Has(LayerToggleRows::kAllLayersCheckName, Classes::Checked));
  view_->AllLayersToggled.Invoke(false);
  Frames(2);
  EXPECT_FALSE(heart->ActiveSelf() || skin->ActiveSelf() || breast->ActiveSelf());

  // A region load shows the busy panel and keeps the layer rows still.
  navigator_->busy.Invoke(true);
  EXPECT_TRUE(view_->IsBusy());
  EXPECT_FALSE(view_->LayerTogglesEnabled());
  EXPECT_EQ(TextOf(Names::BusyLabel), "0% \u00B7 Loading...");
  // 12.5 percent is shown as 12, and the blanks around the name are cut.
  navigator_->progress.Invoke(0.125f, "  Arm  ");
  EXPECT_EQ(TextOf(Names::BusyLabel), "12% \u00B7 Arm");
  navigator_->busy.Invoke(false);
  EXPECT_FALSE(view_->IsBusy());
  EXPECT_TRUE(view_->LayerTogglesEnabled());
}

TEST_F(MainViewerPresenterTest, TheTutorialStartsOnTheFirstOrdinaryShowOnlyAndCountsGesturesByStep) {
  ASSERT_FALSE(ViewerSettingFlags::GestureTutorialSeen(Settings()));
  OpenViewer({});
  ASSERT_TRUE(presenter_->Tutorial().Active());
  // The flag is stored when the tutorial starts, so one that is broken off does not come back by
  // itself.
  EXPECT_TRUE(ViewerSettingFlags::GestureTutorialSeen(Settings()));
  EXPECT_TRUE(OverlayModeFlag::Value());
  EXPECT_TRUE(view_->IsOverlayMode());

  struct Frame {
    InputFrame frame;
    int stepAfter;
  };
  const std::vector<Frame> frames = {
      {InputFrame({0, 0}, {300, 0}, 0, false, {}), 0},   // panning does not rotate
      {InputFrame({300, 399}, {}, 0, false, {}), 0},     // 499 of 500
      {InputFrame({1, 0}, {}, 0, false, {}), 1},         // 500
      {InputFrame({600, 0}, {}, 0, false, {}), 1},       // orbiting does not pan
      {InputFrame({}, {30, 40}, 0, false, {}), 2},       // 2 x 50 = 100
      {InputFrame({}, {}, -6, false, {}), 2},            // 60
      {InputFrame({}, {}, 4, false, {}), 3},             // zooming out counts too: 100
      {InputFrame({1000, 0}, {1000, 0}, 100, false, {}), 3},
  };
  // Progress carries over from row to row, so the order matters. The second row has a length of
  // about 499.2, and one more unit passes 500. The last row is sent after the end and must not
  // move the step beyond 3.
  for (const auto& [frame, stepAfter] : frames) {
    input_->Raise(frame);
    EXPECT_EQ(presenter_->Tutorial().Step(), stepAfter);
  }
  EXPECT_TRUE(presenter_->Tutorial().Finished());
  EXPECT_TRUE(Displayed(Names::GestureDone));
  Click(Names::GestureDone);
  EXPECT_FALSE(presenter_->Tutorial().Active());
  EXPECT_FALSE(OverlayModeFlag::Value());

  // Shown again (after another screen), ordinary or not: no tutorial.
  Click("section-profile");
  Navigation().NavigateBack();
  Frames(2);
  EXPECT_FALSE(presenter_->Tutorial().Active());
  // The tutorial row of the more menu starts it on request; hiding ends it.
  view_->TutorialStartClicked.Invoke();
  // A start on request ignores the seen flag.
  EXPECT_EQ(presenter_->Tutorial().Step(), 0);
  Click("section-profile");
  EXPECT_FALSE(presenter_->Tutorial().Active());
  EXPECT_FALSE(OverlayModeFlag::Value());
}

TEST_F(MainViewerPresenterTest, AReturnShowNeverStartsTheTutorial) {
  OpenViewer({true});
  EXPECT_FALSE(presenter_->Tutorial().Active());
  // The flag stays unset, so the tutorial is still due on a later ordinary show.
  EXPECT_FALSE(ViewerSettingFlags::GestureTutorialSeen(Settings()));
}

TEST_F(MainViewerPresenterTest, SectionBarItemsAndToolButtonsActOncePerClickAfterSeveralShows) {
  OpenViewer();
  // Each round hides and shows the screen again. Handlers added on a show without being removed on
  // hiding would pile up, and the clicks below would then act several times.
  for (int round = 0; round < 3; ++round) {
    Click("section-profile");
    ASSERT_EQ(TopScreen(), "ProfileView");
    Navigation().NavigateBack();
    Frames(2);
    ASSERT_EQ(TopScreen(), "MainViewerView");
  }
  const auto depth = History().History().size();
  journal_->clear();
  Click(Names::ResetCamera);
  Click(Names::Isolate);
  Click(Names::PackA);
  Click(Names::StepB);
  // The whole journal is compared, so a repeated call fails as well as a missing one.
  EXPECT_EQ(*journal_, (std::vector<std::string>{"tools reset camera", "tools isolate", "packs A", "steps B"}));

  Click("section-profile");
  EXPECT_EQ(History().History().size(), depth + 1) << "one profile screen for one click";
  Navigation().NavigateBack();
  Frames(2);

  Click("section-catalogue");
  EXPECT_EQ(TopScreen(), "SectionPanelView") << "the catalogue item opens the section panel";
  EXPECT_EQ(History().History().size(), depth + 1);
  Navigation().NavigateBack();
  Frames(2);

  Click("section-search");
  EXPECT_EQ(TopScreen(), "SearchScreenView");
}

TEST_F(MainViewerPresenterTest, BackAndHomeReopenTheReturnContentOrSaveAndGoHome) {
  struct Case {
    const char* button;
    const char* returnId;
  };
  for (const auto& [button, returnId] : {Case{Names::Back.data(), "bone_head"}, Case{"section-home", "muscle_neck"},
                                          Case{Names::Back.data(), ""}, Case{"section-home", ""}}) {
    SCOPED_TRACE(std::string(button) + " with '" + returnId + "'");
    // Each round adds its femur again; without the clearing, the saved record would hold the same
    // id more than once.
    objects_->structures.clear();
    AddStructure("Femur.lt")->SetActive(false);
    OpenViewer();
    // Set after the screen is shown, so the value has to be read at the click.
    returns_->returnId = returnId;
    Click(button);
    if (*returnId) {
      EXPECT_EQ(TopScreen(), "LoadingScreenView");
      ExpectReopenArguments(TopArgs(), returnId);
      // Just the beginning is compared, because later calls do not matter here. The return id has
      // to be cleared before the preload starts.
      EXPECT_EQ(std::vector<std::string>(journal_->begin(), journal_->begin() + 3),
                (std::vector<std::string>{"clear return id", "preload", "tools pins flag"}));
    } else {
      EXPECT_EQ(TopScreen(), "HomeScreenView");
      EXPECT_EQ(std::vector<std::string>(journal_->begin(), journal_->begin() + 2),
                (std::vector<std::string>{"preload", "tools pins flag"}));
    }
    auto saved = container_.Resolve<IJsonRecordStore>()->Load<HiddenStructureRecord>("body");
    ASSERT_TRUE(saved) << "leaving the screen saves the hidden structures";
    // The id is built from type and name, as the structure has none of its own.
    EXPECT_EQ(saved->HiddenIds, (std::vector<std::string>{"bone_Femur.lt"}));
    Navigation().ResetAndOpen<HomeScreenView>();
  }
}

TEST_F(MainViewerPresenterTest, ContentKeysIgnoreCaseOrderAndSides) {
  struct Case {
    const char* contentId;
    const char* key;
  };
  // Parts are split at the plus, lose the text before the underscore and the side, and are
  // lower-cased, merged and sorted. So muscle_Neck+bone_head gives neck and head, then head+neck,
  // and two sides of the upper limb give one upperlimb. Blank parts are skipped, and a name
  // without an underscore stays whole.
  for (const auto& [contentId, key] : {Case{"", ""}, Case{"  ", ""}, Case{"bone_body", "body"},
                                       Case{"bone_upperlimb.lt+muscle_upperlimb.rt", "upperlimb"},
                                       Case{"muscle_Neck+bone_head", "head+neck"},
                                       Case{"bone_HEAD + + skin_neck", "head+neck"}, Case{"trunk", "trunk"}}) {
    EXPECT_EQ(HiddenStructures::NormalizeContentKey(contentId), key) << contentId;
  }
}

TEST_F(MainViewerPresenterTest, HiddenStructuresAreSavedByContentKeyAndHiddenAgainFromAPendingRecord) {
  keyState_->SetContentId("bone_head+muscle_neck");
  auto skull = AddStructure("Skull");
  auto jaw = AddStructure("Mandible");
  auto hyoid = AddStructure("Hyoid");
  auto store = container_.Resolve<IJsonRecordStore>();
  OpenViewer();

  jaw->SetActive(false);
  hyoid->SetActive(false);
  // Pausing the app saves at once, with no change of screen.
  view_->AppPausing.Invoke();
  auto saved = store->Load<HiddenStructureRecord>("head+neck");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->ContentId, "bone_head+muscle_neck");
  EXPECT_EQ(saved->ContentKey, "head+neck");
  EXPECT_EQ(saved->HiddenIds, (std::vector<std::string>{"bone_Mandible", "bone_Hyoid"}));
  EXPECT_FALSE(saved->SavedAt.empty());

  // The same content in another order and case, with a pending record.
  Click("section-profile");
  // Shown again after the screen was left, so leaving cannot save this state, and a structure
  // found hidden later was hidden by the record.
  for (const auto& object : {skull, jaw, hyoid}) object->SetActive(true);
  keyState_->SetContentId("MUSCLE_NECK+bone_Head");
  HiddenStructureRecord pending = *saved;
  // The pending record differs from the saved one: it omits the jaw and names a structure that
  // does not exist, which must be passed over.
  pending.HiddenIds = {"bone_Hyoid", "bone_Missing"};
  store->SetPendingRecord(pending);
  Navigation().NavigateBack();
  EXPECT_TRUE(skull->ActiveSelf());
  EXPECT_TRUE(jaw->ActiveSelf());
  EXPECT_FALSE(hyoid->ActiveSelf()) << "exactly the saved ids are hidden again";
  EXPECT_EQ(presenter_->LastContentKey(), "head+neck");

  // Nothing hidden any more: the record of the key goes.
  hyoid->SetActive(true);
  Click("section-profile");
  // With nothing hidden the record is deleted instead of being stored empty, so an old list cannot
  // come back.
  EXPECT_FALSE(store->Load<HiddenStructureRecord>("head+neck"));
}

// A record saved when the structures' ids were filled in from their names
// still hides them once they carry ids of their own.
TEST_F(MainViewerPresenterTest, HiddenStructuresSavedUnderTheFilledInIdsAreHiddenAgain) {
  keyState_->SetContentId("bone_pelvis");
  auto left = engine::GameObject::Create("Hip bone.lt");
  // Built by hand because the record needs an id that differs from type and name: bone_Hip bone
  // (L) against bone_Hip bone.lt.
  left->AddComponent<StructureInfoComponent>(
      std::make_shared<StructureRecord>(testing::WithId(testing::Record("Hip bone.lt", "bone"), "bone_Hip bone (L)")));
  objects_->structures.push_back(left);
  auto right = AddStructure("Hip bone.rt");
  OpenViewer();
  Click("section-profile");
  HiddenStructureRecord pending{"bone_pelvis", "pelvis", {"bone_Hip bone.lt"}, ""};
  // Put in place while the viewer is hidden, because the next show takes it up.
  container_.Resolve<IJsonRecordStore>()->SetPendingRecord(pending);
  Navigation().NavigateBack();
  EXPECT_FALSE(left->ActiveSelf());
  // The comparison includes the side, so the right bone is left alone.
  EXPECT_TRUE(right->ActiveSelf());
}

TEST_F(MainViewerPresenterTest, StepBackReopensTheContentOrOnAHandheldLoadsTheStartContentInPlace) {
  keyState_->SetContentId("bone_upperlimb.lt");
  OpenViewer();
  view_->StepBackClicked.Invoke();
  EXPECT_EQ(TopScreen(), "LoadingScreenView");
  ExpectReopenArguments(TopArgs(), "bone_upperlimb.lt");

  // The viewer reopened in place ignores the structure name of its
  // arguments once.
  auto femur = AddStructure("Femur.lt");
  ViewerSettingFlags::SetGestureTutorialSeen(Settings(), true);
  Navigation().ResetAndOpen<MainViewerView>({std::string("Femur.lt")});
  Frames(2);
  ASSERT_EQ(CallsStartingWith("finder select").size(), 1u);
  // The reset made a new screen, so the old view_ would raise its event on the previous one.
  view_ = std::static_pointer_cast<MainViewerView>(History().History().back().record.view);
  view_->StepBackClicked.Invoke();
  // Coming back hands the viewer the same arguments, and the name in them is passed over this
  // once; the next return applies it again.
  Navigation().NavigateBack();
  EXPECT_EQ(CallsStartingWith("finder select").size(), 1u) << "skipped once";
  Click("section-profile");
  Navigation().NavigateBack();
  EXPECT_EQ(CallsStartingWith("finder select").size(), 2u);

  Navigation().ResetAndOpen<HomeScreenView>();
  OpenViewer();
  device_->handheld = true;
  colours_->enabled = true;
  // Selection and colour coding are set so that the load has something to undo.
  Pick(femur);
  view_->StepBackClicked.Invoke();
  // The load runs as a task; the steps update is taken as the sign that it is through.
  Until([&] { return Journaled("steps update"); });
  EXPECT_EQ(TopScreen(), "MainViewerView") << "loaded in place";
  EXPECT_TRUE(Journaled("load " + std::string(MainViewerPresenter::kDefaultStartContentId)));
  EXPECT_TRUE(Journaled("recent pick off"));
  EXPECT_TRUE(Journaled("colour coding off"));
  EXPECT_TRUE(selected_->items.empty());

  // A failing load is logged with the operation's name.
  loader_->failWith = "no such content";
  view_->StepBackClicked.Invoke();
  Frames(2);
  ASSERT_FALSE(log_->Errors().empty());
  EXPECT_TRUE(engine::text::Contains(log_->Errors().back().message, "ResetToDefaultContent"));
}

TEST_F(MainViewerPresenterTest, TheQuizStartsOnTheDistinctSelectionOrAsksForOne) {
  auto femur = AddStructure("Femur.lt");
  auto tibia = AddStructure("Tibia.lt");
  OpenViewer();
  view_->QuizClicked.Invoke();
  EXPECT_EQ(status_->notices, (std::vector<std::string>{"Select a structure first."}));
  EXPECT_EQ(TopScreen(), "MainViewerView");

  // The femur is given twice; the targets keep the first of each in selection order.
  selected_->Set({femur, tibia, femur});
  view_->QuizClicked.Invoke();
  EXPECT_EQ(TopScreen(), "QuizScreenView");
  ASSERT_EQ(TopArgs().Size(), 1u);
  auto options = TopArgs().Get<QuizStartOptions>(0);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->Targets, (std::vector<std::shared_ptr<engine::GameObject>>{femur, tibia}));
  EXPECT_EQ(options->Language, "ru") << "no language chosen yet";
  EXPECT_FALSE(options->QuestionSet);
  EXPECT_FALSE(options->KeepOrder);
  EXPECT_TRUE(OverlayModeFlag::Value()) << "the quiz owns the viewer";
  EXPECT_EQ(viewerAnalytics_->tools.back(), "quiz_start:Femur.lt");
}

TEST_F(MainViewerPresenterTest, OptionsAddTheMissingRelatedStructuresOrHideThemAllWhenEveryOneShows) {
  auto femur = AddStructure("Femur.lt");
  auto tibia = AddStructure("Tibia.lt");
  auto patella = AddStructure("Patella");
  regionActions_->related = {"Femur.lt", "Tibia.lt"};
  OpenViewer();

  // Of the two related structures just the femur is selected, so the first click brings in that
  // one alone.
  selected_->Set({femur});
  view_->OptionsClicked.Invoke();
  Frames(2);
  EXPECT_EQ(presenter_->RelatedShown(), (std::vector<std::shared_ptr<engine::GameObject>>{femur}));
  EXPECT_TRUE(Has(Names::Options, Classes::Active));

  // The femur is already shown and the patella is not related, so the tibia is the one left to
  // add.
  selected_->Set({femur, tibia, patella});
  journal_->clear();
  view_->OptionsClicked.Invoke();
  Frames(3);
  EXPECT_EQ(CallsStartingWith("related"), (std::vector<std::string>{"related show Tibia.lt"}));

  // Now each selected related structure is shown, so the same click hides them.
  selected_->Set({femur, tibia});
  journal_->clear();
  view_->OptionsClicked.Invoke();
  Frames(3);
  EXPECT_TRUE(Journaled("related hide Femur.lt") && Journaled("related hide Tibia.lt"));
  EXPECT_TRUE(presenter_->RelatedShown().empty());
  EXPECT_FALSE(Has(Names::Options, Classes::Active));

  // Nothing is shown after the hiding, so this click tries to show again and meets the failure.
  regionActions_->failWith = "no packages";
  view_->OptionsClicked.Invoke();
  Frames(2);
  EXPECT_TRUE(Displayed(Names::MessageBar)) << "a failure is shown";
  EXPECT_FALSE(log_->Errors().empty());
}

TEST_F(MainViewerPresenterTest, ServiceEventsReachTheViewAndHidingEndsTheScreensWork) {
  OpenViewer();
  // Flags that are not set stay false, which lets the multi-select check prove that a button does
  // not light up for another tool's flag.
  SceneToolState state;
  state.PinsShown = true;
  state.Isolated = true;
  state.LinkedVisibilityActive = true;
  tools_->stateChanged.Invoke(state);
  EXPECT_TRUE(Has(Names::Pins, Classes::Active));
  EXPECT_TRUE(Has(Names::Isolate, Classes::Active));
  EXPECT_FALSE(Has(Names::MultiSelect, Classes::Active));
  EXPECT_TRUE(Has(Names::RefreshTools, Classes::Checked));
  EXPECT_TRUE(Has(Names::PickTracker, Classes::Dimmed)) << "nothing selected";

  tools_->notice.Invoke();
  packages_->failed.Invoke();
  EXPECT_EQ(status_->notices, (std::vector<std::string>{"Select a structure to use this tool.",
                                                        "The download failed. Please try again later."}));
  // The first flag belongs to pack A, the second to pack B.
  packages_->flagsChanged.Invoke(PackageFlags{true, false});
  EXPECT_TRUE(Has(Names::PackARow, Classes::Checked));
  EXPECT_FALSE(Has(Names::PackBRow, Classes::Checked));
  packages_->started.Invoke();
  EXPECT_EQ(TextOf(Names::DownloadLabel), "Downloading...");
  packages_->progress.Invoke(PackageProgress{0.5f, "Half"});
  EXPECT_EQ(TextOf(Names::DownloadPercent), "50 %");

  journal_->clear();
  tools_->toolsChanged.Invoke();
  steps_->updated.Invoke();
  EXPECT_EQ(*journal_, (std::vector<std::string>{"steps refresh", "tools pins flag"}));

  journal_->clear();
  Click("section-profile");
  EXPECT_TRUE(Journaled("finder disable"));
  EXPECT_TRUE(Journaled("packs stop"));
  EXPECT_EQ(focus_->offset, engine::Vector2(0, 0)) << "the camera has the whole screen again";
  EXPECT_EQ(focus_->insets, engine::Vector2(0, 0));

  // Disposed with the screen: no handler is left behind.
  Navigation().ResetAndOpen<HomeScreenView>();
  // A handler left on a service that outlives the screen would call into a presenter that is gone.
  EXPECT_TRUE(selected_->changed.Empty());
  EXPECT_TRUE(tools_->stateChanged.Empty());
  EXPECT_TRUE(navigator_->busy.Empty());
  EXPECT_TRUE(input_->ready.Empty());
}

TEST_F(MainViewerPresenterTest, TheViewportFollowsTheLayoutForAFewFramesUntilTheScreenIsHidden) {
  // Opened directly, so the test decides how many frames pass before the screen is hidden.
  Navigation().Open<MainViewerView>({true});
  view_ = std::static_pointer_cast<MainViewerView>(History().History().back().record.view);
  Frames(1);
  EXPECT_GT(focus_->offset.x, 0.0f) << "the side column keeps its part of the screen";
  Click("section-profile");
  ASSERT_EQ(focus_->offset, engine::Vector2(0, 0));
  // Gives updates still queued a chance to run; one that ignored the hiding would set the offset
  // again.
  Frames(6);
  EXPECT_EQ(focus_->offset, engine::Vector2(0, 0)) << "a hidden screen's pending updates stop";
}

TEST_F(MainViewerPresenterTest, AReturnFromTheLoadingFlowFramesTheSelectionTwoFramesLater) {
  // Set before the screen is opened, since the show reads it.
  ViewerReturnFlag::Set(true);
  OpenViewer();
  ASSERT_EQ(focus_->frames.size(), 1u);
  bool logged = false;
  for (const auto& line : log_->lines) logged = logged || engine::text::Contains(line.message, "[viewer] return");
  EXPECT_TRUE(logged);
}

// The built-in assets with a search configuration that is no JSON.
class BrokenSearchDataTest : public PresenterTest {
 protected:
  // The bad data has to be written and the path set before the restart, because the restarted
  // engine takes its assets from there.
  BrokenSearchDataTest() {
    const auto assets = DataDir() / "broken-assets";
    std::filesystem::create_directories(assets / "search");
    engine::files::WriteAtomically(assets / "search" / "config.json", "{ \"entries\": [ not json");
    options_.assetsPath = assets;
    RestartEngine();
  }
};

TEST_F(BrokenSearchDataTest, AMalformedSearchFileIsLoggedAndTheSearchStartsEmpty) {
  // Declared outside the macro, because the assertion puts its statement in a block of its own.
  std::shared_ptr<MainViewerPresenter> presenter;
  // Built without a view: reading the search data belongs to construction and has to survive a
  // missing view as well as bad data.
  ASSERT_NO_THROW(presenter = container_.Instantiate<MainViewerPresenter>(std::shared_ptr<MainViewerView>()));
  EXPECT_FALSE(presenter->Search().Config());
  EXPECT_TRUE(presenter->Search().Search("a").empty());
  ASSERT_FALSE(log_->Errors().empty());
  EXPECT_TRUE(engine::text::Contains(log_->Errors().front().message, "search configuration"));
  // No screen owns this presenter, so the test disposes of it itself.
  presenter->Dispose();
}

}  // namespace
}  // namespace velmora::testing
