/*
 * Checks what hiding, isolating and showing related structures do to the active flags of a small
 * model and to the count of undo steps. The fixture puts five structures under one root and shares
 * one registry, one notifier and one set of relation data among the services a test builds. A step
 * recorded through one service is therefore seen by the others, which is what the undo and
 * isolation tests rest on. The last test loads a sixth structure through a navigator double that
 * adds it in the middle of the call.
 */
#include <gtest/gtest.h>

#include "app/logging/ConsoleLogService.h"
#include "engine/core/Transform.h"
#include "scene/regions/RegionActions.h"
#include "scene/rules/LinkedObjectProvider.h"
#include "scene/rules/RelationProviders.h"
#include "scene/rules/StructureRelationGraph.h"
#include "scene/rules/StructureRules.h"
#include "scene/structures/StructureInfoComponent.h"
#include "scene/structures/StructureObjectList.h"
#include "scene/structures/StructureRelationData.h"
#include "scene/visibility/LinkedVisibility.h"
#include "scene/visibility/ObjectVisibilityService.h"
#include "scene/visibility/VisibilityChangeNotifier.h"
#include "scene/visibility/VisibilityHistory.h"
#include "support/EngineTest.h"
#include "scene/support/Records.h"
#include "support/SampleModel.h"
#include "support/SceneDoubles.h"

namespace velmora {
namespace {

using testing::Record;

using engine::GameObject;
using Objects = std::vector<std::shared_ptr<GameObject>>;


// A model root whose direct children are the structures.
class VisibilityTest : public testing::EngineTest {
 protected:
  VisibilityTest() {
    // Biceps, Triceps and Deltoid are tied to the Humerus; Skull and Heart have no relations.
    data_ = std::make_shared<StructureRelationData>(
        std::vector<StructureRecord>{Record("Skull", "bone", "bone"), Record("Humerus", "bone", "bone"),
                                     Record("Biceps", "muscle", "muscle"), Record("Triceps", "muscle", "muscle"),
                                     Record("Heart", "organ", "organ"), Record("Deltoid", "muscle", "muscle")},
        std::vector<RelationEntry>{{"Biceps", "origin", {"Humerus"}}, {"Triceps", "insertion", {"Humerus"}},
                                   {"Deltoid", "origin", {"Humerus"}}});
    registry_->root = GameObject::Create("Model");
    // The Deltoid has a record and a relation but no object, so it counts as missing until a test
    // adds it. The root must exist by now, since Add hangs the objects under it.
    for (const char* name : {"Skull", "Humerus", "Biceps", "Triceps", "Heart"}) Add(name);
    notifier_->VisibilityChanged().Add([this] { ++changes_; });
  }
  std::shared_ptr<GameObject> Add(const std::string& name) {
    auto object = GameObject::Create(name);
    object->transform().SetParent(&registry_->root->transform());
    data_->BindStructureObjects(*object);
    registry_->structures.push_back(object);
    return object;
  }
  // The name must belong to a child of the root, as the result of Find is used directly.
  std::shared_ptr<GameObject> Get(const std::string& name) {
    return registry_->root->transform().Find(name)->GetGameObject();
  }
  // Reads the objects' own flags in the order they were added, which fixes the order of the
  // expected lists.
  std::vector<std::string> Active() {
    std::vector<std::string> names;
    for (const auto& object : registry_->structures) {
      if (object->ActiveSelf()) names.push_back(object->GetName());
    }
    return names;
  }
  std::shared_ptr<VisibilityHistory> History(std::vector<std::shared_ptr<IDisplayMode>> modes, LayerMode mode) {
    std::vector<std::shared_ptr<IStructureRule>> rules = {std::make_shared<BoneRule>(), std::make_shared<MuscleRule>()};
    return std::make_shared<VisibilityHistory>(registry_, notifier_, std::move(modes), materials_, rules,
                                               std::make_shared<LayerMode>(mode));
  }

  std::shared_ptr<StructureRelationData> data_;
  std::shared_ptr<testing::ModelRegistry> registry_ = std::make_shared<testing::ModelRegistry>();
  // Initialised from registry_, so it has to be declared after it.
  std::shared_ptr<VisibilityChangeNotifier> notifier_ = std::make_shared<VisibilityChangeNotifier>(registry_);
  std::shared_ptr<testing::RecordingMaterials> materials_ = std::make_shared<testing::RecordingMaterials>();
  int changes_ = 0;
};

TEST_F(VisibilityTest, HidingRecordsAStepThatCanBeUndone) {
  ObjectVisibilityService visibility(registry_, notifier_);
  LinkedVisibility linked(notifier_);
  visibility.Hide(Get("Heart"));
  // A null and an object already hidden are passed over: this step holds the skull alone, so
  // undoing it leaves the heart hidden.
  visibility.Hide(Objects{Get("Skull"), Get("Heart"), nullptr});
  EXPECT_EQ(Active(), (std::vector<std::string>{"Humerus", "Biceps", "Triceps"}));
  EXPECT_EQ(notifier_->StepCount(), 2);
  EXPECT_EQ(linked.Count(), 2) << "the linked visibility counts the notifier's steps";
  EXPECT_EQ(changes_, 2);
  visibility.Hide(Get("Heart"));
  EXPECT_EQ(notifier_->StepCount(), 2) << "hiding what is hidden is no step";

  EXPECT_TRUE(notifier_->UndoStep());
  EXPECT_EQ(Active(), (std::vector<std::string>{"Skull", "Humerus", "Biceps", "Triceps"}))
      << "the heart stays hidden by the first step";
  EXPECT_EQ(notifier_->StepCount(), 1);
  visibility.ShowAll();
  EXPECT_EQ(Active().size(), 5u);
  linked.Record();
  EXPECT_EQ(linked.Count(), 2);
  // The steps belong to the notifier, so resetting the linked visibility empties them there too
  // and no undo is left.
  linked.Reset();
  EXPECT_EQ(notifier_->StepCount(), 0);
  EXPECT_FALSE(notifier_->UndoStep());
}

TEST_F(VisibilityTest, IsolatingKeepsTheObjectsAndWhatTheirRulesKeepWithThem) {
  auto hidden = std::make_shared<testing::HidingDisplayMode>();
  auto other = std::make_shared<testing::HidingDisplayMode>();
  // Both doubles answer mode 0, so their order in the list decides which one is applied.
  auto history = History({other, hidden}, LayerMode::Hidden);
  // Hidden before the isolation starts: ending the isolation must bring back the heart but not
  // this one.
  Get("Triceps")->SetActive(false);
  history->Isolate({});
  EXPECT_FALSE(history->IsIsolated());

  history->Isolate({Get("Biceps")});
  EXPECT_TRUE(history->IsIsolated());
  EXPECT_EQ(Active(), (std::vector<std::string>{"Skull", "Humerus", "Biceps"})) << "a muscle keeps the skeleton";
  EXPECT_EQ(other->applies, 1) << "the first mode with the layer mode's id";
  EXPECT_EQ(hidden->applies, 0);
  EXPECT_EQ(materials_->restores, 1);
  EXPECT_EQ(history->Depth(), 1);

  history->EndIsolation();
  EXPECT_FALSE(history->IsIsolated());
  EXPECT_EQ(Active(), (std::vector<std::string>{"Skull", "Humerus", "Biceps", "Heart"}));
  // Ending an isolation that is not running is allowed and must not disturb the next one.
  history->EndIsolation();

  // Undoing the isolation's step elsewhere ends the isolation at the next sync.
  history->Isolate({Get("Heart")});
  // The history was given a bone rule and a muscle rule, so an organ keeps nothing but itself.
  EXPECT_EQ(Active(), (std::vector<std::string>{"Heart"}));
  notifier_->UndoStep();
  // The undo went round the history, which still has to notice that its step is gone.
  history->SyncWithStepCount();
  EXPECT_FALSE(history->IsIsolated());
  EXPECT_EQ(Active(), (std::vector<std::string>{"Skull", "Humerus", "Biceps", "Heart"}));

  history->Isolate({Get("Humerus")});
  // Undoing through the history ends the isolation at once, with no sync needed.
  EXPECT_TRUE(history->UndoLastStep());
  EXPECT_FALSE(history->IsIsolated());
  history->Isolate({Get("Humerus")});
  history->Reset();
  EXPECT_FALSE(history->IsIsolated());
  EXPECT_EQ(history->Depth(), 0);
}

// Stands in for the loading of structures by type: it hands back finished tasks and notes the
// types asked for in ShowTypesAsync. The load callback plays the part of the arriving model.
class RecordingNavigator : public IRegionSetNavigator {
 public:
  explicit RecordingNavigator(std::function<void()> load) : load_(std::move(load)) {}
  int CurrentIndex() const override { return 0; }
  bool CanGoPrevious() const override { return false; }
  bool CanGoNext() override { return false; }
  engine::Event<bool, bool>& StepStateChanged() override { return state_; }
  engine::Event<bool>& BusyChanged() override { return busy_; }
  engine::Event<float, const std::string&>& LoadProgressChanged() override { return progress_; }
  engine::Task<void> StepNextAsync(engine::CancellationToken) override { return engine::CompletedTask(); }
  engine::Task<void> StepPreviousAsync(engine::CancellationToken) override { return engine::CompletedTask(); }
  void RefreshStepState() override {}
  bool CoversAnyType(const std::vector<std::string>&) override { return true; }
  engine::Task<bool> OpenTypesAsync(std::vector<std::string>, engine::CancellationToken) override {
    return engine::FromResult(true);
  }
  engine::Task<bool> ShowTypesAsync(std::vector<std::string> types, engine::CancellationToken) override {
    shown.push_back(types);
    // Runs before the finished task is returned, so the caller finds the new objects when it goes
    // on.
    load_();
    return engine::FromResult(true);
  }
  engine::Task<void> GoToStepContainingAsync(std::vector<std::string>, engine::CancellationToken) override {
    return engine::CompletedTask();
  }
  std::string EffectiveRegionKey() override { return "body"; }
  std::vector<std::vector<std::string>> shown;

 private:
  std::function<void()> load_;
  engine::Event<bool, bool> state_;
  engine::Event<bool> busy_;
  engine::Event<float, const std::string&> progress_;
};

TEST_F(VisibilityTest, RelatedStructuresAreLoadedWhenMissingShownAndHiddenAgain) {
  auto graph = std::make_shared<StructureRelationGraph>(std::vector<std::shared_ptr<IAncestorPathRule>>{}, data_, data_,
                                                        std::make_shared<ConsoleLogService>());
  auto providers = std::make_shared<RelationProviderSet>(
      std::vector<std::shared_ptr<IRelatedStructureProvider>>{std::make_shared<BoneRelationProvider>(data_, graph)});
  auto linked = std::make_shared<LinkedObjectProvider>(providers, std::make_shared<StructureObjectList>(registry_, data_));
  // The deltoid arrives hidden, so finding it active later shows that the action itself turned it
  // on.
  auto navigator = std::make_shared<RecordingNavigator>([this] { Add("Deltoid")->SetActive(false); });
  auto steps = std::make_shared<LinkedVisibility>(notifier_);
  auto actions = std::make_shared<RegionActions>(linked, navigator, data_, steps, notifier_);

  auto humerus = Get("Humerus");
  EXPECT_TRUE(actions->HasRelatedStructures(humerus));
  EXPECT_FALSE(actions->HasRelatedStructures(Get("Heart")));
  Get("Biceps")->SetActive(false);
  // The navigator's tasks are finished when returned, so the work is done by the next line and the
  // task can be dropped.
  actions->ShowRelatedStructuresAsync(humerus).Forget();
  ASSERT_EQ(navigator->shown.size(), 1u);
  EXPECT_EQ(navigator->shown[0], (std::vector<std::string>{"muscle"})) << "the missing deltoid's package";
  EXPECT_TRUE(Get("Biceps")->ActiveSelf());
  EXPECT_TRUE(Get("Deltoid")->ActiveSelf());
  // Loading the deltoid and showing two structures make a single undo step together.
  EXPECT_EQ(steps->Count(), 1);

  // Hides what the call above has shown, the biceps and the deltoid. The triceps is just as
  // related but was active before.
  actions->HideRelatedStructuresAsync(humerus).Forget();
  EXPECT_FALSE(Get("Biceps")->ActiveSelf());
  EXPECT_FALSE(Get("Deltoid")->ActiveSelf());
  EXPECT_TRUE(Get("Triceps")->ActiveSelf()) << "what was already shown stays";
}

}  // namespace
}  // namespace velmora
