/*
 * Plays lessons over a sample skeleton and checks what fired cues do to visibility, selection,
 * camera, materials and caption. Play registers a lesson, gives its cues their times and starts
 * it; FireCue then moves the lesson time to the numbered cue and lets the scene settle. Cues are
 * fired in order, since later checks depend on the scene that the earlier cue left behind.
 */
#include <gtest/gtest.h>

#include "engine/scene/Material.h"
#include "engine/scene/Renderer.h"
#include "support/LessonPlaybackTest.h"

namespace velmora::learning {
namespace {

using testing::LessonPlaybackTest;

// What fired cues do to the installed scene over the sample skeleton.
class LessonCueApplicationTest : public LessonPlaybackTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Load("bone_head+bone_trunk+bone_pelvis+bone_upperlimb.lt")); }

  // A lesson whose links fire one after the other, a second apart.
  void Play(const std::string& body, std::vector<std::string> keys) {
    catalog_->Add("lesson", {"bone_head", "bone_trunk", "bone_pelvis", "bone_upperlimb.lt"}, body);
    CueTimeTable times;
    // Times are in milliseconds and cue numbers start at 1: keys[0] fires at 1000 and keys[1] at
    // 2000, which FireCue(1) and FireCue(2) reach.
    for (std::size_t i = 0; i < keys.size(); ++i) times[keys[i]] = 1000.0 * static_cast<double>(i + 1);
    Player().SetCueTimes("lesson", times);
    // Subscribed before the lesson starts, so captions raised during the start are recorded too.
    Player().CaptionChanged().Add([this](const std::string& caption) { captions_.push_back(caption); });
    Player().StartLesson("lesson");
    Settle();
  }
  void FireCue(int number) {
    Player().OnLessonTime(LessonTime(static_cast<double>(number)));
    Settle();
  }
  // A structure that is not found counts as inactive. The object's own flag is read, without
  // regard to its parents.
  bool Active(const std::string& name) {
    auto object = Structure(name);
    return object && object->ActiveSelf();
  }
  // Judges by the first material of the renderer found: a render queue of 3000 or more counts as
  // transparent. Without a renderer or materials the answer is false. The object must not be null.
  static bool LooksTransparent(const std::shared_ptr<engine::GameObject>& object) {
    auto renderer = object->GetComponentInChildren<engine::Renderer>(true);
    return renderer && !renderer->GetSharedMaterials().empty() &&
           renderer->GetSharedMaterials()[0]->GetRenderQueue() >= 3000;
  }

  std::vector<std::string> captions_;
};

TEST_F(LessonCueApplicationTest, APartACueShowedIsHiddenAgainByTheNextCue) {
  // Hidden before Play, so the lesson begins with the mandible out of sight and the second cue has
  // that state to return to.
  Structure("Mandible")->SetActive(false);
  Play("The [mandible](Mandible|plain), then the [cranium](Cranium|plain).", {"Mandible|plain", "Cranium|plain"});
  FireCue(1);
  EXPECT_TRUE(Active("Mandible"));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Mandible"});
  FireCue(2);
  EXPECT_FALSE(Active("Mandible"));
  EXPECT_TRUE(Active("Cranium"));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Cranium"});
}

TEST_F(LessonCueApplicationTest, TheWholeBodyIsolatesUntilACueOutsideItRestoresTheBaseScene) {
  Play("The [body](whole_body), its [cranium](Cranium|plain), then the [frontal bone](Frontal bone|plain).",
       {"whole_body", "Cranium|plain", "Frontal bone|plain"});
  // Isolation shows the set and hides the rest: the sacrum belongs to it, the frontal bone and the
  // left humerus do not.
  FireCue(1);
  EXPECT_TRUE(Player().Scene().IsolationActive());
  EXPECT_TRUE(Active("Sacrum"));
  EXPECT_FALSE(Active("Frontal bone"));
  EXPECT_FALSE(Active("Humerus.lt"));
  // A member of the isolated set keeps the isolation.
  FireCue(2);
  EXPECT_TRUE(Player().Scene().IsolationActive());
  EXPECT_FALSE(Active("Frontal bone"));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Cranium"});
  // A structure outside it brings the lesson's scene back.
  FireCue(3);
  EXPECT_FALSE(Player().Scene().IsolationActive());
  EXPECT_TRUE(Active("Frontal bone"));
  EXPECT_TRUE(Active("Humerus.lt"));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Frontal bone"});
}

TEST_F(LessonCueApplicationTest, ASubTargetCueSelectsItsStructureAndAsksForThePin) {
  // Declared before the subscription, so it outlives the callback that appends to it.
  std::vector<std::string> pinRequests;
  auto requests = Scene().Annotations().InfoState()->NamesShown().Subscribe(
      [&](const std::vector<std::string>& names) { pinRequests.insert(pinRequests.end(), names.begin(), names.end()); });
  Play("Feel the [tubercle](Humerus.lt_Greater tubercle|plain).", {"Humerus.lt_Greater tubercle|plain"});
  auto cue = Player().Cues().at(0);
  EXPECT_EQ(cue->Kind, CueTargetKind::SubTarget);
  // The target "Humerus.lt_Greater tubercle" is split in two: the structure before the underscore
  // is selected, and the name after it is requested as a pin.
  EXPECT_EQ(cue->TargetName, "Humerus.lt");
  FireCue(1);
  auto selected = SelectedNames();
  EXPECT_NE(std::find(selected.begin(), selected.end(), "Humerus.lt"), selected.end());
  EXPECT_NE(std::find(pinRequests.begin(), pinRequests.end(), "Greater tubercle"), pinRequests.end());
  // The full sub-target name is no catalogued structure: the caption is the
  // structure above the pin.
  EXPECT_EQ(captions_.back(), "Humerus.lt");
}

TEST_F(LessonCueApplicationTest, AStoredViewMovesTheCameraThere) {
  CameraView view;
  view.Position = {0.4f, 1.6f, 2.5f};
  view.Rotation = {0, 1, 0, 0};
  // Stored under the lesson's id and the bare structure name. The cue finds it although its key
  // reads "Cranium|plain", while the sternum has no stored view and its cue gets none.
  container_.Resolve<IStructureInfoTable>()->SetEntryView("lesson", "Cranium", view, 0);
  Play("The [cranium](Cranium|plain) and the [sternum](Sternum|plain).", {"Cranium|plain", "Sternum|plain"});
  ASSERT_TRUE(Player().FindCue("Cranium|plain")->View);
  EXPECT_FALSE(Player().FindCue("Sternum|plain")->View);
  FireCue(1);
  // Compares the camera's target position, with a small tolerance for floating-point error.
  auto target = Scene().Camera().Camera()->TargetPosition();
  EXPECT_NEAR(target.x, 0.4f, 1e-3f);
  EXPECT_NEAR(target.y, 1.6f, 1e-3f);
  EXPECT_NEAR(target.z, 2.5f, 1e-3f);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Cranium"});
}

TEST_F(LessonCueApplicationTest, AnEmphasisedGroupShowsItsMembersAgainstATransparentRest) {
  Play("Twelve pairs of [ribs](ribs), then the [cranium](Cranium|plain).", {"ribs", "Cranium|plain"});
  // The emphasis comes with the group target itself; the test sets no flag for it.
  ASSERT_TRUE(Player().FindCue("ribs")->Emphasize);
  FireCue(1);
  // A single rib stands for the group and has to stay opaque, while structures outside the group
  // turn transparent.
  EXPECT_FALSE(LooksTransparent(Structure("Rib 3.lt")));
  EXPECT_TRUE(LooksTransparent(Structure("Cranium")));
  EXPECT_TRUE(LooksTransparent(Structure("Sternum")));
  // Many objects: no single caption.
  EXPECT_EQ(captions_.back(), "");
  // The next cue puts the model's own look back.
  FireCue(2);
  // The sternum is neither in the group nor the target of the second cue, so its opaque look shows
  // that the whole model was restored.
  EXPECT_FALSE(LooksTransparent(Structure("Sternum")));
}

}  // namespace
}  // namespace velmora::learning
