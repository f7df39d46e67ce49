/*
 * Checks the two display modes that set kept parts of a model apart from the rest: one swaps the
 * other parts' materials for a transparent one, the other deactivates those parts. The fixture
 * builds one small model, and the tests drive a mode through Apply and Restore and compare
 * material slots, collider flags or active flags with the earlier state. Materials are compared as
 * shared pointers, so a restore has to bring back the same objects, not equal copies.
 */
#include <gtest/gtest.h>

#include "engine/scene/BoxCollider.h"
#include "support/EngineTest.h"
#include "viewer/display/GhostMarker.h"
#include "viewer/display/HiddenDisplayMode.h"
#include "viewer/display/TransparentDisplayMode.h"
#include "viewer/facade/ViewerDoubles.h"

namespace velmora {
namespace {

using engine::GameObject;
using engine::Material;
using engine::Renderer;
using MaterialArray = std::vector<std::shared_ptr<Material>>;

// A model root with a kept part, two parts to ghost (one with no materials
// and a collider on an inactive child), and a part that is inactive.
class DisplayModeTest : public testing::EngineTest {
 protected:
  // red_ and blue_ have initializers at their declarations, so they already exist when this body
  // hands them to the parts.
  DisplayModeTest() {
    root_ = GameObject::Create("Model");
    kept_ = testing::NewPart("Heart", root_.get(), {red_});
    kept_->AddComponent<engine::BoxCollider>();
    other_ = testing::NewPart("Lung.lt", root_.get(), {red_, blue_});
    otherCollider_ = other_->AddComponent<engine::BoxCollider>();
    child_ = testing::NewPart("Lung lobe", other_.get(), {blue_});
    childCollider_ = child_->AddComponent<engine::BoxCollider>();
    // Switched off beforehand, so that a restore which simply enabled every collider would be
    // caught.
    childCollider_->SetEnabled(false);
    bare_ = testing::NewPart("Pleura", root_.get(), {});
    auto inner = GameObject::Create("Pleura inner");
    inner->transform().SetParent(&bare_->transform(), false);
    innerCollider_ = inner->AddComponent<engine::BoxCollider>();
    // Only the inner object is inactive; bare_ above it stays active and is ghosted, which takes
    // the search for colliders into an inactive branch.
    inner->SetActive(false);
    inactive_ = testing::NewPart("Liver", root_.get(), {red_});
    inactiveCollider_ = inactive_->AddComponent<engine::BoxCollider>();
    inactive_->SetActive(false);
  }

  static const MaterialArray& Slots(const std::shared_ptr<GameObject>& object) {
    return object->GetComponent<Renderer>()->GetSharedMaterials();
  }

  std::shared_ptr<Material> red_ = testing::NewMaterial("red", engine::Color::Red());
  std::shared_ptr<Material> blue_ = testing::NewMaterial("blue", engine::Color::Blue());
  std::shared_ptr<GameObject> root_, kept_, other_, child_, bare_, inactive_;
  std::shared_ptr<engine::Collider> otherCollider_, childCollider_, innerCollider_, inactiveCollider_;
};

TEST_F(DisplayModeTest, TransparentModeGhostsTheOtherActivePartsAtTheOpacityAndRestoresThemExactly) {
  TransparentDisplayMode mode(nullptr, 0.3f);
  EXPECT_EQ(mode.Mode(), 1);
  mode.Apply(root_->transform(), {kept_});

  auto ghost = mode.TransparentMaterial();
  ASSERT_NE(ghost, nullptr);
  EXPECT_FLOAT_EQ(ghost->GetMainColor().a, 0.3f);
  EXPECT_EQ(Slots(other_), (MaterialArray{ghost, ghost})) << "every slot of the part's own renderer";
  EXPECT_EQ(Slots(bare_), MaterialArray{ghost}) << "at least one slot";
  EXPECT_EQ(Slots(child_), MaterialArray{blue_}) << "descendants' renderers stay";
  EXPECT_EQ(Slots(kept_), MaterialArray{red_});
  EXPECT_TRUE(GhostMarker::IsGhosted(*other_));
  EXPECT_FALSE(GhostMarker::IsGhosted(*kept_));
  EXPECT_FALSE(otherCollider_->IsEnabled());
  EXPECT_FALSE(innerCollider_->IsEnabled()) << "colliders of inactive descendants too";
  EXPECT_TRUE(kept_->GetComponent<engine::Collider>()->IsEnabled());
  // Inactive parts are skipped entirely.
  EXPECT_EQ(inactive_->GetComponent<GhostMarker>(), nullptr);
  EXPECT_TRUE(inactiveCollider_->IsEnabled());
  EXPECT_EQ(Slots(inactive_), MaterialArray{red_});

  // The red and blue slots must return in their old order, although both have held the same ghost
  // material in the meantime.
  mode.Restore(&root_->transform());
  EXPECT_EQ(Slots(other_), (MaterialArray{red_, blue_}));
  EXPECT_EQ(Slots(bare_), MaterialArray{}) << "the empty array comes back";
  EXPECT_TRUE(otherCollider_->IsEnabled());
  EXPECT_FALSE(childCollider_->IsEnabled()) << "each collider gets its own earlier flag";
  EXPECT_TRUE(innerCollider_->IsEnabled());
  EXPECT_FALSE(GhostMarker::IsGhosted(*other_));
}

TEST_F(DisplayModeTest, ApplyingAgainRestoresFirstSoTheRememberedMaterialsAreTheUnghostedOnes) {
  TransparentDisplayMode mode(nullptr, 0.2f);
  mode.Apply(root_->transform(), {kept_});
  auto ghost = mode.TransparentMaterial();
  // The keep list changes without a Restore in between. If this Apply did not undo the first one,
  // other_ would keep its ghost slots, and a later Restore could hand ghosts back as if they were
  // the originals.
  mode.Apply(root_->transform(), {other_});
  EXPECT_EQ(Slots(other_), (MaterialArray{red_, blue_}));
  EXPECT_EQ(Slots(kept_), MaterialArray{ghost});
  EXPECT_EQ(mode.TransparentMaterial(), ghost) << "one transparent material for the mode's life";
  // Null works as well as the root does in the first test, so a caller need not still have the
  // model at hand.
  mode.Restore(nullptr);
  EXPECT_EQ(Slots(kept_), MaterialArray{red_});
  EXPECT_EQ(Slots(other_), (MaterialArray{red_, blue_}));
  EXPECT_TRUE(otherCollider_->IsEnabled());
}

TEST_F(DisplayModeTest, AnEmptyKeepListGhostsEveryActivePartAndDestroyedPartsAreSkippedOnRestore) {
  TransparentDisplayMode mode(nullptr, 0.2f);
  mode.Apply(root_->transform(), {});
  EXPECT_TRUE(GhostMarker::IsGhosted(*kept_));
  // other_ is ghosted at this point, so the mode has to cope with a part that is gone by the time
  // of the restore and still reach kept_.
  engine::Object::DestroyImmediate(other_);
  mode.Restore(nullptr);
  EXPECT_EQ(Slots(kept_), MaterialArray{red_});
}

TEST_F(DisplayModeTest, TheOpacityIsClampedAndTheTransparentMaterialFollowsItsRecipeOrTheTemplate) {
  EXPECT_FLOAT_EQ(TransparentDisplayMode(nullptr, 1.5f).Opacity(), 1.0f);
  TransparentDisplayMode invisible(nullptr, -0.5f);
  EXPECT_FLOAT_EQ(invisible.Opacity(), 0.0f);
  invisible.Apply(root_->transform(), {});
  auto fallback = invisible.TransparentMaterial();
  EXPECT_EQ(Slots(other_).front(), fallback) << "0 still swaps the materials";
  EXPECT_EQ(fallback->GetShader()->GetName(), "Standard");
  EXPECT_EQ(fallback->GetMainColor(), engine::Color(1, 1, 1, 0));
  EXPECT_FLOAT_EQ(fallback->GetFloat("_Mode"), 3.0f);
  EXPECT_FLOAT_EQ(fallback->GetFloat("_SrcBlend"), 5.0f);
  EXPECT_FLOAT_EQ(fallback->GetFloat("_DstBlend"), 10.0f);
  EXPECT_FLOAT_EQ(fallback->GetFloat("_ZWrite"), 0.0f);
  EXPECT_TRUE(fallback->IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_FALSE(fallback->IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_FALSE(fallback->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_EQ(fallback->GetRenderQueue(), 3000);
  // Both modes work on the same parts, so this one gives the materials back before the next one
  // takes over.
  invisible.Restore(nullptr);

  auto templateMaterial = testing::NewMaterial("Glass", engine::Color(0.2f, 0.4f, 0.6f, 1), "Unlit/Color");
  TransparentDisplayMode fromTemplate(templateMaterial, 0.25f);
  fromTemplate.Apply(root_->transform(), {});
  auto copy = fromTemplate.TransparentMaterial();
  // The mode works on its own copy: shader, red, green and blue come from the template, while the
  // alpha of 1 is replaced by the opacity of 0.25.
  EXPECT_NE(copy, templateMaterial);
  EXPECT_EQ(copy->GetShader(), templateMaterial->GetShader());
  EXPECT_EQ(copy->GetMainColor(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
  EXPECT_EQ(templateMaterial->GetMainColor().a, 1.0f) << "the template is not changed";
}

TEST_F(DisplayModeTest, HiddenModeHidesTheOtherPartsAndGivesEachItsOwnFlagBack) {
  HiddenDisplayMode mode;
  EXPECT_EQ(mode.Mode(), 0);
  // The null entry in the keep list has to be passed over.
  mode.Apply(root_->transform(), {kept_, nullptr});
  EXPECT_TRUE(kept_->ActiveSelf());
  EXPECT_FALSE(other_->ActiveSelf());
  EXPECT_FALSE(bare_->ActiveSelf());
  EXPECT_TRUE(child_->ActiveSelf()) << "descendants keep their own flags";
  EXPECT_TRUE(otherCollider_->IsEnabled()) << "colliders are not touched";

  // Applied again while other_ is still hidden. The mode must first go back to the flags from
  // before the first Apply, or it would remember other_ as inactive and the Restore below would
  // leave it hidden.
  mode.Apply(root_->transform(), {});
  EXPECT_FALSE(kept_->ActiveSelf()) << "an empty list hides every part";
  mode.Restore(nullptr);
  EXPECT_TRUE(kept_->ActiveSelf());
  EXPECT_TRUE(other_->ActiveSelf());
  EXPECT_FALSE(inactive_->ActiveSelf()) << "a part that was inactive stays so";

  mode.Apply(root_->transform(), {inactive_});
  EXPECT_FALSE(inactive_->ActiveSelf()) << "keeping an inactive part does not show it";
  // Destroyed while hidden; kept_ must still come back although another part is gone.
  engine::Object::DestroyImmediate(other_);
  mode.Restore(nullptr);
  EXPECT_TRUE(kept_->ActiveSelf());
}

}  // namespace
}  // namespace velmora
