/*
 * Checks finding a structure by name and announcing what gets selected. Searching works whether or
 * not the finder is enabled; announcing needs Enable, which makes the finder follow the scene's
 * selection. The fixture writes each announced name to a list, and the sound fake counts plays and
 * stops, so a test can tell a new selection from a cleared one.
 */
#include "main_viewer/StructureFinder.h"

#include <gtest/gtest.h>

#include "main_viewer/support/InstalledViewerTest.h"

namespace velmora {
namespace {

class StructureFinderTest : public testing::InstalledViewerTest {
 protected:
  StructureFinderTest() {
    loaded_ = Load("bone_head");
    finder_ = container_.Resolve<IStructureFinder>();
    finder_->StructureSelected().Add([this](std::shared_ptr<engine::GameObject> object) {
      // A cleared selection is announced with a null object, which is written down as a marker of
      // its own so that it can be told from a real name.
      announced_.push_back(object ? object->GetName() : "<null>");
    });
  }
  void SetUp() override { ASSERT_TRUE(loaded_); }
  std::vector<std::shared_ptr<engine::GameObject>> Selected() { return Scene().Selection().SelectedSet()->Items(); }
  engine::Vector3 CameraTarget() { return Scene().Camera().Camera()->TargetPosition(); }

  bool loaded_ = false;
  std::shared_ptr<IStructureFinder> finder_;
  std::vector<std::string> announced_;
};

TEST_F(StructureFinderTest, SelectByNameIgnoresLetterCaseAndFramesOnlyWhenAsked) {
  auto before = CameraTarget();
  EXPECT_TRUE(finder_->SelectByName("mANDIBLE", false));
  ASSERT_EQ(Selected().size(), 1u);
  EXPECT_EQ(Selected()[0], Structure("Mandible"));
  EXPECT_EQ(CameraTarget(), before) << "selected without moving the camera";

  EXPECT_TRUE(finder_->SelectByName("zygomatic bone.LT", true));
  EXPECT_EQ(Selected().back(), Structure("Zygomatic bone.lt"));
  EXPECT_NE(CameraTarget(), before) << "framed";

  // The whole name has to match: an empty name, one letter short of Mandible and a structure that
  // is not in the content all fail.
  for (const char* name : {"", "Mandibl", "Heart"}) {
    EXPECT_FALSE(finder_->SelectByName(name, true)) << name;
  }
  EXPECT_EQ(Selected().back(), Structure("Zygomatic bone.lt")) << "a failed search leaves the selection";
  EXPECT_EQ(finder_->FindByName("nasal BONE"), Structure("Nasal bone"));
  EXPECT_EQ(finder_->FindByName("Heart"), nullptr);
  EXPECT_EQ(Selected().back(), Structure("Zygomatic bone.lt")) << "finding selects nothing";
}

TEST_F(StructureFinderTest, WhileEnabledSelectionsAreAnnouncedAndAClearedSelectionStopsTheSound) {
  finder_->SelectByName("Mandible", false);
  // Mandible, selected before Enable, is not announced later either; the list below starts with
  // Cranium.
  EXPECT_TRUE(announced_.empty()) << "idle until enabled";

  finder_->Enable();
  // A second Enable must not subscribe again, or Cranium would be announced twice.
  finder_->Enable();
  sounds_->mask = 1;
  finder_->SelectByName("Cranium", false);
  EXPECT_EQ(announced_, std::vector<std::string>{"Cranium"}) << "subscribed once";
  ASSERT_EQ(sounds_->played.size(), 1u) << "the content packages play the new selection's sounds";
  EXPECT_EQ(sounds_->played[0].first, std::static_pointer_cast<engine::Object>(Structure("Cranium")));
  EXPECT_EQ(sounds_->stops, 0);

  Scene().Selection().Selection()->ClearSelection();
  EXPECT_EQ(announced_, (std::vector<std::string>{"Cranium", "<null>"}));
  EXPECT_EQ(sounds_->stops, 1);

  finder_->Disable();
  // A repeated Disable is harmless, and the selection after it adds neither an announcement nor a
  // sound.
  finder_->Disable();
  finder_->SelectByName("Mandible", false);
  EXPECT_EQ(announced_.size(), 2u);
  EXPECT_EQ(sounds_->played.size(), 1u);
}

TEST_F(StructureFinderTest, DisableWithoutEnableDoesNothing) {
  auto finder = container_.Instantiate<StructureFinder>();
  finder->Disable();
  EXPECT_FALSE(finder->IsEnabled());
  // The earlier Disable leaves nothing behind that would keep the finder from being enabled.
  finder->Enable();
  EXPECT_TRUE(finder->IsEnabled());
}

}  // namespace
}  // namespace velmora
