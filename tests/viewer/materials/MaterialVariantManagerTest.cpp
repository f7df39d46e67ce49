/*
 * Checks how highlighting swaps the material arrays of a model's parts and puts the originals
 * back. In the variant look the target keeps its materials while the other active parts get a
 * tinted first material and a variant added; in the overlay look only the targets change, by one
 * added overlay. The render toggle chooses between the looks, except for excluded structures and
 * group highlights. Tests take a snapshot, drive the manager directly or through the shared
 * settings service, then compare arrays by material identity. Tinted copies belong to the manager,
 * so their destruction is checked as well.
 */
#include "viewer/materials/MaterialVariantManager.h"

#include <gtest/gtest.h>

#include <map>

#include "app/settings/SettingsRecord.h"
#include "scene/structures/StructureInfoComponent.h"
#include "support/EngineTest.h"
#include "viewer/display/GhostMarker.h"
#include "viewer/facade/ViewerDoubles.h"

namespace velmora {
namespace {

using engine::GameObject;
using engine::Material;
using engine::Renderer;
using MaterialArray = std::vector<std::shared_ptr<Material>>;

// A model root with four active parts, one inactive part and a deeper
// renderer under the first part; the library knows the "bone" tag.
class MaterialVariantManagerTest : public testing::EngineTest {
 protected:
  MaterialVariantManagerTest() {
    registry_->root = GameObject::Create("Model");
    auto* root = registry_->root.get();
    // The slot counts differ from part to part, so array sizes tell the looks apart: humerus has
    // 2, radius 1, ulna 3 and the empty part 0. Red and blue are shared between parts, so a change
    // made to a material itself, and not to a copy, would show on other parts too.
    humerus_ = testing::NewPart("Humerus.lt", root, {red_, blue_});
    deeper_ = testing::NewPart("Humerus detail", humerus_.get(), {red_});
    radius_ = testing::NewPart("Radius.lt", root, {blue_});
    radius_->SetTag("bone");
    empty_ = testing::NewPart("Empty part", root, {});
    ulna_ = testing::NewPart("Ulna.lt", root, {red_, blue_, red_});
    hidden_ = testing::NewPart("Hidden part", root, {red_});
    hidden_->SetActive(false);
    // Both bone entries are stored under the key with false, which is the one found under the
    // starting theme. Untagged parts have no entry and fall back to the manager's own variants.
    library_->variants[{"bone", false}] = boneVariant_;
    library_->tints[{"bone", false}] = testing::NewMaterial("bone tint", engine::Color(0.9f, 0.8f, 0.7f, 1));
    // The manager gets the same settings, selection and registry objects that the tests keep, so
    // changing one of them in a test is seen by the manager without another call.
    manager_ = std::make_shared<MaterialVariantManager>(selected_, settings_, library_, overlay_, lightVariant_,
                                                        legacyDarkVariant_, darkVariant_, registry_);
  }

  // Covers inactive and nested renderers too, so a change to a part that should be left alone
  // shows up in the comparison. The materials compare as shared pointers, so an equal-looking copy
  // counts as different. The keys are raw pointers that own nothing, so comparing two snapshots
  // makes sense only while the same renderers exist.
  std::map<Renderer*, MaterialArray> Snapshot() const {
    std::map<Renderer*, MaterialArray> arrays;
    for (auto& renderer : registry_->root->GetComponentsInChildren<Renderer>(true)) {
      arrays[renderer.get()] = renderer->GetSharedMaterials();
    }
    return arrays;
  }
  static const MaterialArray& Slots(const std::shared_ptr<GameObject>& object) {
    return object->GetComponent<Renderer>()->GetSharedMaterials();
  }

  std::shared_ptr<Material> red_ = testing::NewMaterial("red", engine::Color::Red());
  std::shared_ptr<Material> blue_ = testing::NewMaterial("blue", engine::Color::Blue());
  std::shared_ptr<Material> overlay_ = testing::NewMaterial("overlay", engine::Color(0.2f, 0.6f, 1, 0.4f));
  std::shared_ptr<Material> lightVariant_ = testing::NewMaterial("light variant");
  std::shared_ptr<Material> legacyDarkVariant_ = testing::NewMaterial("theme 1 variant");
  std::shared_ptr<Material> darkVariant_ = testing::NewMaterial("dark variant");
  std::shared_ptr<Material> boneVariant_ = testing::NewMaterial("bone variant");
  std::shared_ptr<testing::FakeSelectedSet> selected_ = std::make_shared<testing::FakeSelectedSet>();
  std::shared_ptr<SettingsService> settings_ = testing::NewSettings();
  std::shared_ptr<testing::FakeMaterialLibrary> library_ = std::make_shared<testing::FakeMaterialLibrary>();
  std::shared_ptr<testing::FakeObjectRegistry> registry_ = std::make_shared<testing::FakeObjectRegistry>();
  std::shared_ptr<GameObject> humerus_, deeper_, radius_, empty_, ulna_, hidden_;
  std::shared_ptr<MaterialVariantManager> manager_;
};

TEST_F(MaterialVariantManagerTest, TheVariantLookDimsEveryOtherActivePartAndRestoresEveryArrayByIdentity) {
  auto before = Snapshot();
  manager_->ApplyHighlight(humerus_);

  EXPECT_EQ(Slots(humerus_), before[humerus_->GetComponent<Renderer>().get()]) << "the highlighted part keeps its own";
  EXPECT_EQ(Slots(deeper_), MaterialArray{red_}) << "deeper renderers are never changed";
  EXPECT_EQ(Slots(hidden_), MaterialArray{red_}) << "inactive parts are not enumerated";
  EXPECT_EQ(Slots(empty_), MaterialArray{lightVariant_}) << "no materials: the variant alone";
  // n materials give n + 1 slots: a tinted copy of the first, the rest, the variant.
  const auto& ulna = Slots(ulna_);
  ASSERT_EQ(ulna.size(), 4u);
  EXPECT_NE(ulna[0], red_);
  EXPECT_EQ(ulna[0]->GetName(), "red");
  EXPECT_EQ(ulna[0]->GetMainColor(), engine::Color::White()) << "no tint for the tag: white";
  EXPECT_EQ(ulna[1], blue_);
  EXPECT_EQ(ulna[2], red_);
  EXPECT_EQ(ulna[3], lightVariant_);
  const auto& radius = Slots(radius_);
  ASSERT_EQ(radius.size(), 2u);
  EXPECT_EQ(radius[0]->GetMainColor(), engine::Color(0.9f, 0.8f, 0.7f, 1)) << "the tag's tint";
  EXPECT_EQ(radius[1], boneVariant_) << "the tag's variant for the theme";
  // Holds on to the copy before RestoreAll takes it off the part, so that its destruction can
  // still be observed.
  auto tinted = ulna[0];

  manager_->RestoreAll();
  EXPECT_EQ(Snapshot(), before);
  // Destruction of the copies is checked after one frame, while the arrays are already back before
  // it. The shared red material must outlive them, since it belongs to the model.
  Frames(1);
  EXPECT_TRUE(tinted->IsDestroyed()) << "the tinted copies are destroyed when taken off";
  EXPECT_FALSE(red_->IsDestroyed());
}

TEST_F(MaterialVariantManagerTest, HighlightingAnotherPartMovesTheLookAndStillRestoresTheOriginals) {
  auto before = Snapshot();
  manager_->ApplyHighlight(humerus_);
  // Humerus now changes from target to dimmed part, so its 2 materials become 3 slots, while ulna
  // gets its own 3 back.
  manager_->ApplyHighlight(ulna_);
  EXPECT_EQ(Slots(ulna_), (MaterialArray{red_, blue_, red_}));
  EXPECT_EQ(Slots(humerus_).size(), 3u);
  manager_->ApplyHighlightAll({humerus_, ulna_});
  EXPECT_EQ(Slots(humerus_).size(), 2u);
  // Radius has been dimmed through three highlights in a row and still has 1 + 1 slots. Variants
  // are built from the original array and do not stack, which is also what lets RestoreAll find
  // the originals.
  EXPECT_EQ(Slots(radius_).size(), 2u);
  manager_->RestoreAll();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MaterialVariantManagerTest, WithTheToggleOffEachHighlightAddsTheOverlayOnceAndKeepsEarlierOnes) {
  settings_->SetRenderToggle(false);
  auto before = Snapshot();
  manager_->ApplyHighlight(humerus_);
  // Repeating the call on the same part must not add a second overlay. The later call for ulna
  // leaves humerus highlighted, unlike the variant look, where the highlight moves.
  manager_->ApplyHighlight(humerus_);
  manager_->ApplyHighlight(ulna_);
  EXPECT_EQ(Slots(humerus_), (MaterialArray{red_, blue_, overlay_}));
  EXPECT_EQ(Slots(ulna_), (MaterialArray{red_, blue_, red_, overlay_}));
  EXPECT_EQ(Slots(radius_), MaterialArray{blue_});
  EXPECT_TRUE(manager_->RestoreHighlight(humerus_));
  // The return value tells whether there was an overlay to take off, so the second call answers
  // false.
  EXPECT_FALSE(manager_->RestoreHighlight(humerus_));
  manager_->RestoreAll();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MaterialVariantManagerTest, RemovingTheOverlayKeepsAStructureMaterialThatOnlyLooksLikeIt) {
  settings_->SetRenderToggle(false);
  // Same name and same colour as the overlay, but another object. Removal that matched by name or
  // colour would strip the part's own material and leave it with an empty array.
  auto lookalike = testing::NewMaterial("overlay", overlay_->GetMainColor());
  auto part = testing::NewPart("Lookalike", registry_->root.get(), {lookalike});
  manager_->ApplyHighlight(part);
  EXPECT_EQ(Slots(part), (MaterialArray{lookalike, overlay_}));
  manager_->RestoreAll();
  EXPECT_EQ(Slots(part), MaterialArray{lookalike});
}

TEST_F(MaterialVariantManagerTest, ExcludedStructuresAlwaysTakeTheOverlay) {
  // Three independent ways to be excluded: the tag, the object's name with stray spaces and mixed
  // case, and the name in an attached structure record. The last part's object name says nothing
  // about it, so only the record can decide.
  auto byTag = testing::NewPart("Tagged", registry_->root.get(), {red_});
  byTag->SetTag(std::string(MaterialVariantManager::kExcludedTag));
  auto byName = testing::NewPart("  skin of CHEST ", registry_->root.get(), {red_});
  auto byRecord = testing::NewPart("Covering (Clone)", registry_->root.get(), {red_});
  StructureRecord record;
  record.Name = "Galea aponeurotica";
  byRecord->AddComponent<StructureInfoComponent>(std::make_shared<StructureRecord>(record));

  for (const auto& target : {byTag, byName, byRecord}) {
    SCOPED_TRACE(target->GetName());
    EXPECT_TRUE(MaterialVariantManager::IsExcludedFromVariants(target));
    // Overlays from earlier highlights stay on, so each round starts from the original materials.
    // The toggle is on throughout, which shows that exclusion overrides it.
    manager_->RestoreAll();
    manager_->ApplyHighlight(target);
    EXPECT_EQ(Slots(target), (MaterialArray{red_, overlay_}));
    EXPECT_EQ(Slots(ulna_).size(), 3u) << "the rest keeps its materials";
  }
  manager_->ApplyHighlightAll({byTag, byName});
  EXPECT_EQ(Slots(byTag), (MaterialArray{red_, overlay_}));
  EXPECT_EQ(Slots(byName), (MaterialArray{red_, overlay_}));
  EXPECT_EQ(Slots(ulna_).size(), 3u) << "only excluded targets: as with the toggle off";

  // One ordinary target is enough to bring the variant look back for the group. Ulna goes from 3
  // to 4 slots, humerus keeps its 2 as a target, and the excluded part still shows its overlay.
  manager_->ApplyHighlightAll({byTag, humerus_});
  EXPECT_EQ(Slots(byTag), (MaterialArray{red_, overlay_})) << "an excluded target among others: its overlay";
  EXPECT_EQ(Slots(humerus_), (MaterialArray{red_, blue_}));
  EXPECT_EQ(Slots(ulna_).size(), 4u) << "and variants on the rest";
  EXPECT_FALSE(MaterialVariantManager::IsExcludedFromVariants(humerus_));
  // Null is a valid argument and counts as not excluded.
  EXPECT_FALSE(MaterialVariantManager::IsExcludedFromVariants(nullptr));
}

TEST_F(MaterialVariantManagerTest, GhostedPartsNeverTakeVariants) {
  // The marker's enabled state decides, not its presence. With it enabled ulna keeps its 3 slots;
  // once it is disabled, the next highlight dims ulna to 4.
  ulna_->AddComponent<GhostMarker>();
  manager_->ApplyHighlight(humerus_);
  EXPECT_EQ(Slots(ulna_), (MaterialArray{red_, blue_, red_}));
  EXPECT_EQ(Slots(radius_).size(), 2u);
  ulna_->GetComponent<GhostMarker>()->SetEnabled(false);
  manager_->ApplyHighlight(humerus_);
  EXPECT_EQ(Slots(ulna_).size(), 4u) << "a disabled marker is not ghosted";
}

TEST_F(MaterialVariantManagerTest, GroupHighlightUsesTheVariantLookWhateverTheToggleAndEmptyCollectionsRestore) {
  auto before = Snapshot();
  settings_->SetRenderToggle(false);
  // With the toggle off, ApplyHighlightAll would add overlays here. The group call still dims the
  // others, and its targets carry no overlay.
  manager_->ApplyGroupHighlight({humerus_, radius_});
  EXPECT_EQ(Slots(humerus_), (MaterialArray{red_, blue_}));
  EXPECT_EQ(Slots(radius_), MaterialArray{blue_});
  EXPECT_EQ(Slots(ulna_).size(), 4u);
  // An empty group means nothing is highlighted, so the call must restore everything and not dim
  // every part for want of a target.
  manager_->ApplyGroupHighlight({});
  EXPECT_EQ(Snapshot(), before);

  manager_->ApplyHighlightAll({humerus_});
  EXPECT_EQ(Slots(humerus_), (MaterialArray{red_, blue_, overlay_})) << "the toggle is off";
  manager_->ApplyHighlightAll({});
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MaterialVariantManagerTest, ChangingTheThemeRebuildsTheVariantsAndTheToggleRehighlightsTheSelection) {
  manager_->ApplyHighlight(humerus_);
  auto oldTint = Slots(ulna_)[0];
  // No manager call follows: the settings change alone makes it rebuild the variants. Ulna's last
  // slot becomes the dark variant and its first a fresh copy, while the middle slots are carried
  // over.
  settings_->SetTheme(ThemeCodes::Dark);
  EXPECT_EQ(Slots(ulna_).back(), darkVariant_);
  EXPECT_NE(Slots(ulna_)[0], oldTint);
  EXPECT_EQ(Slots(ulna_)[1], blue_);
  EXPECT_EQ(Slots(humerus_), (MaterialArray{red_, blue_})) << "overlays and the target are not touched";
  Frames(1);
  EXPECT_TRUE(oldTint->IsDestroyed());

  // The selection now differs from the last highlighted part. The toggle handler must highlight
  // radius from the selected set; going by its last target would put the overlay on humerus.
  selected_->items = {radius_};
  settings_->SetRenderToggle(false);
  EXPECT_EQ(Slots(ulna_), (MaterialArray{red_, blue_, red_})) << "from scratch";
  EXPECT_EQ(Slots(radius_), (MaterialArray{blue_, overlay_}));
  settings_->SetRenderToggle(true);
  EXPECT_EQ(Slots(radius_), MaterialArray{blue_});
  EXPECT_EQ(Slots(ulna_).back(), darkVariant_);
}

TEST_F(MaterialVariantManagerTest, RestoringAfterTheModelWasDestroyedLeavesNoRecordsAndTouchesNoDestroyedObject) {
  manager_->ApplyHighlight(humerus_);
  // The copy, the renderer and the array are held here because the whole model is destroyed next,
  // and the checks below need them afterwards.
  auto wornTint = Slots(ulna_)[0];
  auto ulnaRenderer = ulna_->GetComponent<Renderer>();
  auto varied = ulnaRenderer->GetSharedMaterials();
  engine::Object::DestroyImmediate(registry_->root);
  // The registry lets go of the root as well, so RestoreAll has to cope with having no model,
  // using only what it recorded earlier.
  registry_->root.reset();

  manager_->RestoreAll();
  EXPECT_EQ(ulnaRenderer->GetSharedMaterials(), varied) << "a destroyed part's renderer is left alone";
  Frames(1);
  EXPECT_TRUE(wornTint->IsDestroyed()) << "the copy it wore is not kept";

  // A new model starts from clean records.
  registry_->root = GameObject::Create("Model");
  auto a = testing::NewPart("A", registry_->root.get(), {red_});
  auto b = testing::NewPart("B", registry_->root.get(), {blue_});
  // Highlighting A dims B, and restoring must give B its blue back. Records left over from the
  // destroyed model could interfere with exactly this round trip.
  manager_->ApplyHighlight(a);
  manager_->RestoreAll();
  EXPECT_EQ(Slots(b), MaterialArray{blue_});
}

TEST_F(MaterialVariantManagerTest, DisposingStopsFollowingTheSettingsAndTakesEveryLookOff) {
  auto before = Snapshot();
  manager_->ApplyHighlight(humerus_);
  manager_->Dispose();
  EXPECT_EQ(Snapshot(), before);
  // A toggle change with a selection would normally highlight radius again. After Dispose it must
  // change nothing, which shows that the manager no longer reacts to the settings.
  selected_->items = {radius_};
  settings_->SetRenderToggle(false);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace velmora
