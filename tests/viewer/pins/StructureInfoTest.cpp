/*
 * Tests the state that tells the pin code what to show, and the reading of placement lists from
 * JSON. The state tests make calls and compare a log of the raised events, so both the events and
 * their order are pinned down. The list tests feed texts to a provider or its scene component and
 * check the records returned and what reached the console.
 */
#include <gtest/gtest.h>

#include "app/logging/ConsoleLogService.h"
#include "engine/core/TextAsset.h"
#include "support/EngineTest.h"
#include "viewer/pins/PlacementListComponent.h"
#include "viewer/pins/PlacementListProvider.h"
#include "viewer/pins/StructureInfoState.h"

namespace velmora {
namespace {

PlacementRecord Placement(std::string name, std::string owner, int order = 0) {
  PlacementRecord record;
  record.Name = std::move(name);
  record.Owner = std::move(owner);
  record.Order = order;
  return record;
}

// Counts every event of the state.
struct StateEvents {
  // The handlers capture this, so a recorder must stay where it was built while the state can
  // raise events. The shown handler reads the object's name, which works because Show stays silent
  // for a null object.
  explicit StateEvents(StructureInfoState& state) {
    subscriptions.push_back(state.Shown().Subscribe(
        [this](const auto& object, const auto& records) { log.push_back("shown " + object->GetName() + " " + std::to_string(records.size())); }));
    subscriptions.push_back(state.PinFocused().Subscribe([this](const auto& pin) { log.push_back("focused " + pin->GetName()); }));
    subscriptions.push_back(state.GroupShown().Subscribe([this](const std::string& name) { log.push_back("group " + name); }));
    subscriptions.push_back(state.NamesShown().Subscribe(
        [this](const std::vector<std::string>& names) { log.push_back("names " + std::to_string(names.size())); }));
    subscriptions.push_back(state.Visited().Subscribe([this](const std::string& name) { log.push_back("visited " + name); }));
    subscriptions.push_back(
        state.PinsShownChanged().Subscribe([this](bool shown) { log.push_back(shown ? "pins on" : "pins off"); }));
    subscriptions.push_back(state.Cleared().Subscribe([this] { log.push_back("cleared"); }));
  }
  // Returns the log and empties it in one step, so each check sees just the events since the last
  // one.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  std::vector<engine::EventSubscription> subscriptions;
};

class StructureInfoStateTest : public testing::EngineTest {
 protected:
  StructureInfoState state_;
  // Declared after state_ so that the state exists when the recorder subscribes, and is still
  // there when the recorder is destroyed.
  StateEvents events_{state_};
  std::shared_ptr<engine::GameObject> humerus_ = engine::GameObject::Create("Humerus.lt");
  std::vector<PlacementRecord> records_ = {Placement("Greater tubercle", "Humerus.lt")};
};

TEST_F(StructureInfoStateTest, ShowStoresTheStructureAndAnnouncesItOnlyForAPresentObject) {
  state_.MarkVisited("Apex");
  state_.Show("Humerus.lt", humerus_, records_);
  EXPECT_EQ(state_.CurrentName(), "Humerus.lt");
  EXPECT_EQ(state_.CurrentObject(), humerus_);
  EXPECT_TRUE(state_.VisitedNames().empty()) << "a new structure starts unvisited";
  EXPECT_EQ(events_.Take(), (std::vector<std::string>{"visited Apex", "shown Humerus.lt 1"}));

  state_.Show("Heart", nullptr, records_);
  EXPECT_EQ(state_.CurrentName(), "Heart");
  EXPECT_EQ(state_.CurrentRecords().size(), 1u) << "the records are kept";
  EXPECT_TRUE(events_.Take().empty()) << "but no pins are placed";

  // A disabled state ignores Show altogether: the name stays Heart and no event is raised.
  state_.SetEnabled(false);
  state_.Show("Humerus.lt", humerus_, records_);
  EXPECT_EQ(state_.CurrentName(), "Heart");
  EXPECT_TRUE(events_.Take().empty());
}

TEST_F(StructureInfoStateTest, AShownGroupOrNameListLocksTheStateUntilClearOrShowAll) {
  // An empty group name or list does nothing: no lock and no event.
  state_.ShowGroup("");
  state_.ShowOnly({});
  EXPECT_FALSE(state_.Locked());
  state_.SetPinsShown(false);
  state_.ShowGroup("Apex");
  EXPECT_TRUE(state_.Locked());
  EXPECT_TRUE(state_.PinsShown());
  // Ignored because of the lock, so the current name is still empty.
  state_.Show("Humerus.lt", humerus_, records_);
  EXPECT_EQ(state_.CurrentName(), "");
  state_.ShowAll();
  EXPECT_FALSE(state_.Locked());
  state_.ShowOnly({"Apex"});
  state_.Clear();
  EXPECT_FALSE(state_.Locked());
  state_.Show("Humerus.lt", humerus_, records_);
  // The single "pins on" comes from ShowAll. ShowGroup also turned the switch on, as PinsShown
  // confirmed, but raised only its group event.
  EXPECT_EQ(events_.Take(), (std::vector<std::string>{"pins off", "group Apex", "pins on", "names 1", "cleared",
                                                      "shown Humerus.lt 1"}));
}

TEST_F(StructureInfoStateTest, RepeatedValuesRaiseNothingExceptShowAll) {
  // The pins are shown from the start, so this raises nothing, whereas ShowAll raises its event on
  // both calls.
  state_.SetPinsShown(true);
  state_.ShowAll();
  state_.ShowAll();
  state_.MarkVisited("Apex");
  state_.MarkVisited("Apex");
  state_.MarkVisited("");
  state_.FocusPin(nullptr);
  // The state doesn't check that the object is a pin; PinController does that.
  state_.FocusPin(humerus_);
  EXPECT_EQ(events_.Take(), (std::vector<std::string>{"pins on", "pins on", "visited Apex", "focused Humerus.lt"}));
  state_.Show("Humerus.lt", humerus_, records_);
  state_.Clear();
  EXPECT_EQ(state_.CurrentName(), "");
  EXPECT_EQ(state_.CurrentObject(), nullptr);
  EXPECT_TRUE(state_.CurrentRecords().empty());
  EXPECT_TRUE(state_.VisitedNames().empty());
}

class PlacementListTest : public testing::EngineTest {
 protected:
  std::shared_ptr<ConsoleLogService> log_ = std::make_shared<ConsoleLogService>();
};

// B comes before A although its order is higher: the provider leaves sorting to the controller. C
// drops out because owners are compared with regard to case, not for its missing order. Broken,
// with no z and no rotation, is the one entry in the warning.
TEST_F(PlacementListTest, TheProviderGivesAStructuresPlacementsInListOrder) {
  auto text = std::make_shared<engine::TextAsset>("pins", R"([
    {"name": "B", "owner": "Humerus.lt", "position": {"x": 0, "y": 1, "z": 0}, "rotation": {"x": 0, "y": 0, "z": 0}, "order": 2},
    {"name": "C", "owner": "humerus.lt", "position": {"x": 0, "y": 1, "z": 0}, "rotation": {"x": 0, "y": 0, "z": 0}},
    {"name": "A", "owner": "Humerus.lt", "position": {"x": 0, "y": 1, "z": 0}, "rotation": {"x": 0, "y": 0, "z": 0}, "order": 1},
    {"name": "Broken", "owner": "Humerus.lt", "position": {"x": 0, "y": 1}}
  ])");
  PlacementListProvider provider(text, log_);
  auto records = provider.GetInfo("Humerus.lt");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Name, "B");
  EXPECT_EQ(records[1].Name, "A");
  EXPECT_TRUE(provider.GetInfo("").empty());
  EXPECT_TRUE(provider.GetInfo("Femur.lt").empty());
  ASSERT_EQ(Console().Warnings().size(), 1u);
  EXPECT_NE(Console().Warnings()[0].find("1 entries"), std::string::npos) << Console().Warnings()[0];
}

TEST_F(PlacementListTest, AMissingOrMalformedListIsAnErrorAndReadsAsEmpty) {
  PlacementListProvider missing(nullptr, log_);
  EXPECT_TRUE(missing.GetInfo("Humerus.lt").empty());
  EXPECT_EQ(Console().Errors().size(), 1u);
  // Three ways to be wrong: no JSON at all, an object whose placements are a number, and a bare
  // string. Each must give one error and an empty result, not an exception.
  for (const char* text : {"{not json", R"({"placements": 3})", R"("text")"}) {
    SCOPED_TRACE(text);
    // Drops the errors of the earlier cases so that the count below belongs to this text.
    Console().Clear();
    // Declared outside the assertion because ASSERT_NO_THROW runs its statement in a block of its
    // own.
    std::unique_ptr<PlacementListProvider> provider;
    ASSERT_NO_THROW(provider = std::make_unique<PlacementListProvider>(
                        std::make_shared<engine::TextAsset>("pins", text), log_));
    EXPECT_TRUE(provider->GetInfo("Humerus.lt").empty());
    EXPECT_EQ(Console().Errors().size(), 1u);
  }
}

TEST_F(PlacementListTest, TheSceneComponentReadsTheBuiltInListWhenTheSceneSetsNone) {
  auto component = engine::GameObject::Create("Pins")->AddComponent<PlacementListComponent>();
  component->Construct(log_);
  auto records = component->GetInfo("Humerus.lt");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Name, "Greater tubercle");
  EXPECT_TRUE(Console().Errors().empty());
  // A text set after the first read must replace the list already read.
  component->SetPlacementText(std::make_shared<engine::TextAsset>("pins", "[]"));
  EXPECT_TRUE(component->GetInfo("Humerus.lt").empty());
}

}  // namespace
}  // namespace velmora
