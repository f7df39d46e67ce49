/*
 * Tests the set that holds the selection and the service that changes it. The service's
 * collaborators are doubles that write into one shared journal, as do the handlers for the set's
 * and the service's events, so a single list shows the order of effects across all of them. Most
 * tests make a call and compare the lines written since the last Take. Order matters here: the
 * previous selection has to be undone before the new one is highlighted and announced.
 */
#include "viewer/selection/SelectionService.h"

#include <gtest/gtest.h>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "support/EngineTest.h"
#include "viewer/selection/MultiSelectMode.h"
#include "viewer/selection/SelectedSet.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora {
namespace {

using testing::Journal;
using Lines = std::vector<std::string>;

class SelectedSetTest : public testing::EngineTest {};

TEST_F(SelectedSetTest, ItemsKeepTheirOrderWithoutRepeatsAndTheMarkerStaysApart) {
  SelectedSet set;
  int changes = 0;
  set.Changed().Add([&] { ++changes; });
  auto a = engine::GameObject::Create("A");
  auto b = engine::GameObject::Create("B");
  auto pin1 = testing::MakeMarker("Pin 1", a->transform());
  auto pin2 = testing::MakeMarker("Pin 2", a->transform());

  set.Add(a);
  set.Add(b);
  set.Add(a);
  set.Add(nullptr);
  EXPECT_EQ(testing::NamesOf(set.Items()), "A,B");
  // One change each for A and B; the repeat and the null raise nothing.
  EXPECT_EQ(changes, 2);

  set.Add(pin1);
  set.Add(pin1);
  set.Add(pin2);
  EXPECT_EQ(set.Marker(), pin2) << "the second marker replaces the first";
  EXPECT_EQ(testing::NamesOf(set.Items()), "A,B");
  // Two more: the first marker and its replacement, not the repeat.
  EXPECT_EQ(changes, 4);

  // Removing raises nothing; null, destroyed and the marker answer true.
  EXPECT_TRUE(set.Remove(b));
  EXPECT_FALSE(set.Remove(b));
  // Answers true yet leaves the marker in place, as the check below shows; Clear is what drops it.
  EXPECT_TRUE(set.Remove(pin2));
  EXPECT_TRUE(set.Remove(nullptr));
  EXPECT_EQ(set.Marker(), pin2);
  EXPECT_EQ(testing::NamesOf(set.Items()), "A");
  EXPECT_EQ(changes, 4);

  set.Clear();
  EXPECT_TRUE(set.Items().empty());
  EXPECT_EQ(set.Marker(), nullptr);
  set.Clear();
  // Items and marker went together in one change, 4 + 1 = 5.
  EXPECT_EQ(changes, 5) << "clearing an empty set changes nothing";
}

class SelectionServiceTest : public testing::EngineTest {
 protected:
  SelectionServiceTest() {
    // Humerus and Radius have information with pins, Ulna has none, so the journal shows which
    // structures are passed over when information is shown.
    info_->withPins = {{"Humerus", true}, {"Radius", true}};
    service_ = std::make_shared<SelectionService>(set_, std::make_shared<testing::JournalOrbitCamera>(journal_),
                                                  std::make_shared<testing::JournalMaterials>(journal_),
                                                  std::make_shared<testing::JournalInfoState>(journal_), info_,
                                                  settings_, std::make_shared<testing::JournalPivotService>(journal_));
    set_->Changed().Add([this] { journal_->push_back("set changed"); });
    service_->SelectionChanged().Add(
        [this](std::shared_ptr<engine::GameObject> object) { journal_->push_back("changed " + testing::NameOf(object)); });
    service_->ObjectSelected().Add(
        [this](std::shared_ptr<engine::GameObject> object) { journal_->push_back("selected " + testing::NameOf(object)); });
  }

  // What the calls since the last Take wrote.
  Lines Take() {
    // Copies the lines, then empties the list in place, because the doubles hold the same list and
    // must go on writing to it.
    Lines lines = *journal_;
    journal_->clear();
    return lines;
  }

  Journal journal_ = testing::NewJournal();
  std::shared_ptr<SelectedSet> set_ = std::make_shared<SelectedSet>();
  std::shared_ptr<testing::TableInfoProvider> info_ = std::make_shared<testing::TableInfoProvider>();
  std::shared_ptr<SettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<SelectionService> service_;
  std::shared_ptr<engine::GameObject> humerus_ = testing::MakeStructure("Humerus");
  std::shared_ptr<engine::GameObject> radius_ = testing::MakeStructure("Radius");
  std::shared_ptr<engine::GameObject> ulna_ = testing::MakeStructure("Ulna");
};

TEST_F(SelectionServiceTest, SelectingClearsThePreviousSelectionThenHighlightsShowsAndRaisesInOrder) {
  service_->Select(humerus_);
  Take();
  service_->Select(ulna_);
  // The first "set changed" is Humerus leaving, the second Ulna arriving. Undoing the old
  // selection this way doesn't announce "changed null" or reset the pivot, unlike ClearSelection.
  // Ulna is shown even with 0 pins.
  const Lines expected = {"set changed",   "restore all",   "clear info",    "set changed", "highlight Ulna",
                          "show Ulna pins 0", "changed Ulna", "selected Ulna", "camera pivot"};
  EXPECT_EQ(Take(), expected);
  EXPECT_EQ(service_->Selected(), std::vector{ulna_});

  service_->Select(nullptr);
  // The pointer itself stays non-null after this, so a null check alone wouldn't catch it.
  engine::Object::DestroyImmediate(radius_);
  service_->Select(radius_);
  EXPECT_TRUE(Take().empty()) << "null and destroyed objects are ignored";
}

TEST_F(SelectionServiceTest, ClearingRaisesTheEventAndResetsThePivotAlsoWhenNothingIsSelected) {
  service_->ClearSelection();
  // No "set changed" line, since clearing an empty set raises nothing; the other steps run all the
  // same.
  const Lines expected = {"restore all", "clear info", "changed null", "reset pivot", "camera pivot"};
  EXPECT_EQ(Take(), expected);
}

TEST_F(SelectionServiceTest, WithMultiSelectOnASelectionTogglesTheObject) {
  settings_->SetMultiSelectMode(true);
  service_->Select(humerus_);
  service_->Select(ulna_);
  Take();
  EXPECT_EQ(testing::NamesOf(set_->Items()), "Humerus,Ulna");

  // Selecting a selected object takes it out: no selected event for it, and
  // the information is rebuilt from the remaining items that have pins.
  service_->Select(humerus_);
  // No "set changed" because Remove is silent. Ulna, the item left, has no pins, so the
  // information is cleared and nothing is shown in its place.
  const Lines removal = {"highlight all Ulna", "clear info", "changed Ulna", "camera pivot"};
  EXPECT_EQ(Take(), removal);

  service_->Select(radius_);
  // Here "selected" comes before "show" and "changed", the other way round from a plain Select.
  const Lines addition = {"set changed",           "highlight all Ulna,Radius", "clear info",
                          "selected Radius",       "show Radius pins 2",        "changed Radius",
                          "camera pivot"};
  EXPECT_EQ(Take(), addition);

  service_->Select(ulna_);
  service_->Select(radius_);
  Lines last = Take();
  // The very last line is the camera pivot, so the announcement is the one before it.
  EXPECT_EQ(last[last.size() - 2], "changed null") << "removing the last one announces an empty selection";
  EXPECT_TRUE(set_->Items().empty());
}

TEST_F(SelectionServiceTest, AddingAMarkerAddsItsStructureAndFocusesThePin) {
  auto pins = testing::MakeMarker("Pins", humerus_->transform());
  auto pin = testing::MakeMarker("Greater tubercle", pins->transform());
  EXPECT_EQ(SelectionService::OwningStructure(pin), humerus_) << "marker parents are skipped";
  // The search starts above the object, and nothing stands above the humerus.
  EXPECT_EQ(SelectionService::OwningStructure(humerus_), nullptr);

  service_->AddToSelection(pin);
  // The set changes twice, once for the structure and once for the marker. The events name the
  // pin, not its structure, and the camera pivot isn't touched.
  const Lines expected = {"set changed", "set changed", "highlight all Humerus", "focus pin Greater tubercle",
                          "changed Greater tubercle", "selected Greater tubercle"};
  EXPECT_EQ(Take(), expected);
  EXPECT_EQ(set_->Marker(), pin);

  // A structure joins and is highlighted with the rest.
  service_->AddToSelection(radius_);
  // Nothing is cleared or restored first, even though multi-select is off: AddToSelection extends
  // what is there.
  const Lines joined = {"set changed", "highlight all Humerus,Radius", "show Radius pins 2", "changed Radius",
                        "selected Radius"};
  EXPECT_EQ(Take(), joined);
}

TEST_F(SelectionServiceTest, SettingAndSelectingManyHighlightAllAndAnnounceTheLastItem) {
  // The set was empty, so the three "set changed" lines are the three additions. Ulna is
  // highlighted but not shown, having no pins, and no "selected" event is raised.
  service_->SetSelection({humerus_, ulna_, radius_});
  const Lines set = {"restore all",         "clear info",         "set changed",   "set changed", "set changed",
                     "highlight all Humerus,Ulna,Radius", "show Humerus pins 2", "show Radius pins 2",
                     "changed Radius",      "camera pivot"};
  EXPECT_EQ(Take(), set);

  // The structures filter keeps active structures only; nothing kept, nothing done.
  auto plain = engine::GameObject::Create("Plain");
  ulna_->SetActive(false);
  // Plain is no structure and Ulna is inactive, so nothing passes the filter. The current
  // selection must then survive, although true asks for it to be replaced.
  service_->SelectMany({plain, ulna_}, true, SelectionFilterMode::ActiveStructures);
  EXPECT_TRUE(Take().empty());
  service_->SelectMany({plain, ulna_, humerus_}, true, SelectionFilterMode::ActiveStructures);
  // The first "set changed" is the old selection of three going. Information is cleared twice:
  // with that selection, and again before Humerus is shown.
  const Lines many = {"set changed",  "restore all", "clear info",          "set changed", "highlight all Humerus",
                      "clear info",   "show Humerus pins 2", "changed Humerus", "camera pivot"};
  EXPECT_EQ(Take(), many);
  // With false the objects join the selection instead of replacing it.
  service_->SelectMany({plain}, false, SelectionFilterMode::AnyObject);
  EXPECT_EQ(testing::NamesOf(set_->Items()), "Humerus,Plain");
}

TEST_F(SelectionServiceTest, TheMultiSelectModeReadsAndWritesTheSettingAndClearsThroughTheService) {
  MultiSelectMode mode(settings_, service_, std::make_shared<ConsoleLogService>());
  EXPECT_FALSE(mode.IsOn());
  // Toggle answers the new value, so the same call gives false at the end of the test.
  EXPECT_TRUE(mode.Toggle());
  EXPECT_TRUE(settings_->GetMultiSelectMode());
  // Gives the save a frame before a second store reads the setting.
  Frames(1);
  // The change was saved: a fresh service reads it back.
  auto reread = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  auto load = reread->LoadSettingsAsync();
  ASSERT_TRUE(Until([&] { return load.IsCompleted(); }));
  EXPECT_TRUE(reread->GetMultiSelectMode());

  service_->Select(humerus_);
  Take();
  mode.ClearSelection();
  EXPECT_TRUE(set_->Items().empty());
  EXPECT_FALSE(mode.Toggle());
}

}  // namespace
}  // namespace velmora
