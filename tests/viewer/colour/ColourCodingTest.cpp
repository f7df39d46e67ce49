/*
 * Checks how structure names and types become group keys and colours, and how the colour coding
 * mode applies those colours to a small scene and takes them off again. The plain tests cover the
 * text functions: hashing, grouping type words and trimming names. The fixture then builds parts
 * that share two materials and drives the mode through its selection, registry and notifier.
 * Whether a part is coloured is judged by material identity, so restoring means the very same
 * material objects are back in the slots. The random brightness is replaced by a number the test
 * sets, which makes the expected colours exact.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Texture2D.h"
#include "scene/structures/StructureCatalog.h"
#include "scene/visibility/VisibilityChangeNotifier.h"
#include "support/EngineTest.h"
#include "viewer/colour/ColourCodingMode.h"
#include "viewer/colour/ColourCodingNames.h"
#include "viewer/facade/ViewerDoubles.h"

namespace velmora {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Renderer;
using MaterialArray = std::vector<std::shared_ptr<Material>>;

// The type text may hold several types separated by commas, as in "organ, muscle", and may be
// empty; the other fields keep their defaults.
StructureRecord Record(std::string name, std::string type) {
  StructureRecord record;
  record.Name = std::move(name);
  record.Type = std::move(type);
  return record;
}

// Colours are cut from these bits, so a different hash algorithm would recolour the structures
// even if it were just as well spread.
TEST(ColourCodingNamesTest, TheStringHashIsFixedForAKnownText) {
  EXPECT_EQ(ColourCodingNames::StringHash("Femur"), 0x34994705u);
  EXPECT_EQ(ColourCodingNames::StringHash("Heart"), 0x1c8fde52u);
  // The six Cyrillic letters are six UTF-16 units but twelve UTF-8 bytes, so hashing the raw bytes
  // of the string would not do the same work.
  EXPECT_EQ(ColourCodingNames::StringHash("Сердце"), 0x001d2437u) << "over UTF-16 code units";
  EXPECT_EQ(ColourCodingNames::StringHash(""), 0x162a16feu);
}

// Case, outer spaces, plurals and longer phrases must not matter, and related words fall together:
// a plexus or ganglion counts as nerve, a vessel as artery. Text of spaces alone gives an empty
// key, meaning no group.
TEST(ColourCodingNamesTest, TypeWordsMapOntoTheirGroups) {
  const std::pair<const char*, const char*> cases[] = {
      {"Bone", "bone"},          {"bones of skull", "bone"}, {" Skeletal muscle ", "muscle"},
      {"musculature", "muscle"}, {"cranialnerve", "nerve"},  {"plexus", "nerve"},
      {"ganglion", "nerve"},     {"artery", "artery"},       {"vessels", "artery"},
      {"Organ", "organ"},        {"vein", "vein"},           {"  ", ""},
  };
  for (const auto& [text, key] : cases) EXPECT_EQ(ColourCodingNames::NormaliseGroupKey(text), key) << text;
}

// The side suffix goes whatever the group is, but the group word goes only when it belongs to the
// given key: "Frontal bone.lt" as an organ keeps "bone". The match is on text, not on whole words,
// as "Hypothenars" shows: the plural s stays behind when " muscle" is taken out.
TEST(ColourCodingNamesTest, NamesLoseTheTextsTheirGroupShares) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Frontal bone", "bone", "Frontal"},
      {"Tarsal bones.lt", "bone", "Tarsal"},
      {"Femoral vein.rt", "vein", "Femoral"},
      {"Hypothenar muscles.lt", "muscle", "Hypothenars"},
      {"m. Biceps brachii.lt", "muscle", "Biceps brachii"},
      {"Frontal bone.lt", "organ", "Frontal bone"},
  };
  for (const auto& [name, key, normalised] : cases) {
    EXPECT_EQ(ColourCodingNames::NormaliseForHash(name, key), normalised) << name;
  }
}

TEST(ColourCodingNamesTest, GroupsComeFromTheRecordsTypeTextElseFromTheName) {
  // The last three names with a group below have no record, so their group is read from a word or
  // from a prefix such as "N."; "Unknown" has a record with no type and a name that gives no hint,
  // hence no keys.
  StructureCatalog catalog({Record("Heart", "organ, cardiovascular"), Record("Femur.lt", "bone"),
                            Record("Unknown", "")});
  EXPECT_EQ(ColourCodingNames::GroupKeysOf(catalog, "Heart"), (std::vector<std::string>{"organ", "cardiovascular"}));
  EXPECT_EQ(ColourCodingNames::GroupKeysOf(catalog, "Femur.lt"), std::vector<std::string>{"bone"});
  EXPECT_EQ(ColourCodingNames::GroupKeysOf(catalog, "Femoral artery.lt"), std::vector<std::string>{"artery"});
  EXPECT_EQ(ColourCodingNames::GroupKeysOf(catalog, "Deltoid muscle"), std::vector<std::string>{"muscle"});
  EXPECT_EQ(ColourCodingNames::GroupKeysOf(catalog, "N. medianus"), std::vector<std::string>{"nerve"});
  EXPECT_TRUE(ColourCodingNames::GroupKeysOf(catalog, "Unknown").empty());
}

// A model of coloured parts: two femurs, a heart, two muscles, a nerve, a
// disabled renderer and an inactive part.
class ColourCodingModeTest : public testing::EngineTest {
 protected:
  // Builds the scene first, then the mode with its collaborators. Deltoid hangs below biceps, so
  // colouring has to reach nested parts. Deltoid and "Femur cap" are left out of the catalogue:
  // the first can still be grouped by its name, the second cannot.
  ColourCodingModeTest() {
    registry_->root = GameObject::Create("Model");
    auto* root = registry_->root.get();
    textured_->SetMainTexture(std::make_shared<engine::Texture2D>(2, 2));
    femurLeft_ = testing::NewPart("Femur.lt", root, {textured_, plain_});
    femurRight_ = testing::NewPart("Femur.rt", root, {textured_});
    heart_ = testing::NewPart("Heart", root, {plain_});
    biceps_ = testing::NewPart("Biceps.lt", root, {plain_});
    deltoid_ = testing::NewPart("Deltoid muscle", biceps_.get(), {plain_});
    nerve_ = testing::NewPart("Median nerve.lt", root, {plain_});
    disabled_ = testing::NewPart("Femur cap", root, {plain_});
    disabled_->GetComponent<Renderer>()->SetEnabled(false);
    inactive_ = testing::NewPart("Tibia.lt", root, {plain_});
    // The tibia has a bone record and an enabled renderer, so being inactive is the one thing that
    // keeps it uncoloured.
    inactive_->SetActive(false);
    auto catalog = std::make_shared<StructureCatalog>(std::vector<StructureRecord>{
        Record("Femur.lt", "bone"), Record("Femur.rt", "bone"), Record("Heart", "organ, muscle"),
        Record("Biceps.lt", "muscle"), Record("Median nerve.lt", "nerve"), Record("Tibia.lt", "bone")});
    notifier_ = std::make_shared<VisibilityChangeNotifier>(registry_);
    auto object = GameObject::Create("Colour coding");
    mode_ = object->AddComponent<ColourCodingMode>();
    mode_->Construct(selected_, catalog, registry_, notifier_);
    // The lambda reads factor_ at each draw and ignores the range, so a test can change the
    // brightness after construction.
    mode_->SetRandomRange([this](float, float) { return factor_; });
    indicator_ = GameObject::Create("Indicator")->AddComponent<engine::canvas::Graphic>();
    mode_->SetIndicator(indicator_);
  }

  static const MaterialArray& Slots(const std::shared_ptr<GameObject>& object) {
    return object->GetComponent<Renderer>()->GetSharedMaterials();
  }
  // True when the slot count is unchanged and no slot still points at one of the originals. A
  // single original left among two slots is enough to make it false. Materials are compared by
  // pointer, so an equal-looking copy counts as coloured.
  static bool Coloured(const std::shared_ptr<GameObject>& object, const MaterialArray& originals) {
    const auto& slots = Slots(object);
    return slots.size() == originals.size() &&
           std::none_of(slots.begin(), slots.end(), [&](const std::shared_ptr<Material>& slot) {
             return std::find(originals.begin(), originals.end(), slot) != originals.end();
           });
  }

  std::shared_ptr<Material> textured_ = testing::NewMaterial("textured");
  // Several parts share this one material, so writing a colour into it would change them all; the
  // mode has to put copies in the slots instead.
  std::shared_ptr<Material> plain_ = testing::NewMaterial("plain", Color(0.5f, 0.5f, 0.5f, 1));
  std::shared_ptr<testing::FakeSelectedSet> selected_ = std::make_shared<testing::FakeSelectedSet>();
  std::shared_ptr<testing::FakeObjectRegistry> registry_ = std::make_shared<testing::FakeObjectRegistry>();
  std::shared_ptr<VisibilityChangeNotifier> notifier_;
  std::shared_ptr<ColourCodingMode> mode_;
  std::shared_ptr<engine::canvas::Graphic> indicator_;
  std::shared_ptr<GameObject> femurLeft_, femurRight_, heart_, biceps_, deltoid_, nerve_, disabled_, inactive_;
  // Zero leaves the hash colour as it is, because the channels are multiplied by 1 + factor_.
  float factor_ = 0.0f;
};

// Red, green and blue are the three low bytes of the name's hash: 0x34994705 gives 0x99, 0x47 and
// 0x05, that is 153, 71 and 5. The top byte is not used and alpha stays 1.
TEST_F(ColourCodingModeTest, AColourIsTheNamesHashTimesTheBrightnessFactor) {
  EXPECT_EQ(mode_->ColourForName("Femur"), Color(153 / 255.0f, 71 / 255.0f, 5 / 255.0f, 1));
  factor_ = 0.15f;
  EXPECT_EQ(mode_->ColourForName("Femur"), Color(153 / 255.0f * 1.15f, 71 / 255.0f * 1.15f, 5 / 255.0f * 1.15f, 1));
  factor_ = -0.15f;
  EXPECT_EQ(mode_->ColourForName("Heart"), Color(143 / 255.0f * 0.85f, 222 / 255.0f * 0.85f, 82 / 255.0f * 0.85f, 1));
  factor_ = 0.5f;
  // 222 / 255 x 1.5 is about 1.31, beyond the range of a channel.
  EXPECT_EQ(mode_->ColourForName("Heart").g, 1.0f) << "clamped";
  float low = 1, high = -1;
  // An empty function brings back the mode's own random draw.
  mode_->SetRandomRange({});
  for (int i = 0; i < 200; ++i) {
    // Dividing by the unscaled red gives the factor back. Red reaches at most 0.6 x 1.15 = 0.69,
    // so clamping cannot distort the result.
    float r = mode_->ColourForName("Femur").r / (153 / 255.0f);
    low = std::min(low, r);
    high = std::max(high, r);
  }
  EXPECT_GE(low, 0.85f - 1e-5f);
  EXPECT_LE(high, 1.15f + 1e-5f);
  EXPECT_LT(low, high) << "each colouring draws its own factor";
}

TEST_F(ColourCodingModeTest, SwitchingOnWithoutSelectionColoursEveryEnabledRendererAndOffRestoresThemExactly) {
  // The indicator gets its first colour when the component starts, which takes a frame.
  Frames(1);
  EXPECT_EQ(indicator_->GetColor(), mode_->OffColour()) << "painted when the component starts";
  mode_->Enable();
  EXPECT_TRUE(mode_->IsEnabled());
  EXPECT_EQ(indicator_->GetColor(), mode_->OnColour());
  for (const auto& part : {femurLeft_, femurRight_, heart_, biceps_, deltoid_, nerve_}) {
    EXPECT_TRUE(Coloured(part, part == femurLeft_ ? MaterialArray{textured_, plain_}
                                                  : (part == femurRight_ ? MaterialArray{textured_}
                                                                         : MaterialArray{plain_})))
        << part->GetName();
  }
  EXPECT_EQ(Slots(disabled_), MaterialArray{plain_});
  EXPECT_EQ(Slots(inactive_), MaterialArray{plain_});

  // Flat colour without textures; the side suffix does not change the hue.
  auto left = Slots(femurLeft_)[0];
  EXPECT_EQ(left->GetMainTexture(), nullptr);
  EXPECT_EQ(left->GetMainColor(), Color(153 / 255.0f, 71 / 255.0f, 5 / 255.0f, 1));
  EXPECT_EQ(Slots(femurLeft_)[1]->GetMainColor(), left->GetMainColor());
  EXPECT_EQ(Slots(femurRight_)[0]->GetMainColor(), left->GetMainColor());
  EXPECT_NE(textured_->GetMainTexture(), nullptr) << "the originals are not changed";

  // Holding the pointer keeps the copy reachable after it has left the slots, so its destruction
  // can be checked below.
  auto copy = Slots(heart_)[0];
  mode_->Disable();
  EXPECT_FALSE(mode_->IsEnabled());
  EXPECT_EQ(indicator_->GetColor(), mode_->OffColour());
  EXPECT_EQ(Slots(femurLeft_), (MaterialArray{textured_, plain_}));
  EXPECT_EQ(Slots(femurRight_), MaterialArray{textured_});
  EXPECT_EQ(Slots(heart_), MaterialArray{plain_});
  // The copies are checked a frame after switching off; the mode destroys what it made, never the
  // shared originals.
  Frames(1);
  EXPECT_TRUE(copy->IsDestroyed());
  EXPECT_FALSE(plain_->IsDestroyed());
}

TEST_F(ColourCodingModeTest, SwitchingOnWhileOnChangesNothing) {
  mode_->Enable();
  auto copy = Slots(heart_)[0];
  int steps = notifier_->StepCount();
  mode_->Enable();
  // Copying again would record the first copies as originals, and switching off could then no
  // longer bring plain_ back.
  EXPECT_EQ(Slots(heart_)[0], copy) << "the copies are not copied again";
  EXPECT_EQ(notifier_->StepCount(), steps);
  mode_->Toggle();
  EXPECT_EQ(Slots(heart_), MaterialArray{plain_});
}

TEST_F(ColourCodingModeTest, TheSelectionOrATargetChoosesTheGroupToColour) {
  // The selected biceps is a muscle by its record, so the filter for this first run is "muscle".
  selected_->items = {biceps_};
  mode_->Enable();
  EXPECT_TRUE(Coloured(biceps_, {plain_}));
  EXPECT_TRUE(Coloured(deltoid_, {plain_})) << "guessed from its name";
  EXPECT_TRUE(Coloured(heart_, {plain_})) << "a group filter matches any of the record's types";
  EXPECT_EQ(Slots(femurLeft_), (MaterialArray{textured_, plain_}));
  EXPECT_EQ(Slots(nerve_), MaterialArray{plain_});

  mode_->EnableForGroupOf(nerve_);
  EXPECT_FALSE(mode_->IsEnabled()) << "while on, any target only switches it off";
  EXPECT_EQ(Slots(biceps_), MaterialArray{plain_});

  // The biceps is still selected, yet the heart, also a muscle by its record, stays plain: a given
  // target takes the place of the selection.
  mode_->EnableForGroupOf(femurRight_);
  EXPECT_TRUE(Coloured(femurLeft_, {textured_, plain_}));
  EXPECT_TRUE(Coloured(femurRight_, {textured_}));
  EXPECT_EQ(Slots(heart_), MaterialArray{plain_});
  // Needed before the next target, which would otherwise only switch the mode off.
  mode_->Disable();

  // "Femur cap" has neither a record nor a group word in its name. The mode does not fall back to
  // the selected biceps, nor to colouring everything.
  mode_->EnableForGroupOf(disabled_);
  EXPECT_TRUE(mode_->IsEnabled()) << "a target without a group: on, with nothing coloured";
  EXPECT_EQ(indicator_->GetColor(), mode_->OnColour());
  EXPECT_EQ(Slots(heart_), MaterialArray{plain_});
  EXPECT_EQ(Slots(biceps_), MaterialArray{plain_});
}

TEST_F(ColourCodingModeTest, UndoingTheStepRecordedAtTheStartEndsTheMode) {
  notifier_->RecordStep();
  mode_->Enable();
  // One step was recorded by the test and one by Enable; the mode lives as long as that second
  // step has not been undone.
  EXPECT_EQ(notifier_->StepCount(), 2);
  notifier_->RecordStep();
  mode_->SyncWithHistory();
  EXPECT_TRUE(mode_->IsEnabled()) << "later steps keep it on";
  // The count goes from 3 to 2 here, which still includes the mode's own step; the next undo takes
  // it to 1 and ends the mode.
  notifier_->UndoStep();
  mode_->SyncWithHistory();
  EXPECT_TRUE(mode_->IsEnabled());
  notifier_->UndoStep();
  mode_->SyncWithHistory();
  EXPECT_FALSE(mode_->IsEnabled());
  EXPECT_EQ(Slots(heart_), MaterialArray{plain_});
  EXPECT_EQ(indicator_->GetColor(), mode_->OffColour());
}

TEST_F(ColourCodingModeTest, ARendererDestroyedWhileColouredIsSkippedOnRestore) {
  mode_->Enable();
  // The mode still remembers this renderer when it is switched off, and must pass over it and
  // restore the others.
  engine::Object::DestroyImmediate(heart_);
  mode_->Disable();
  EXPECT_EQ(Slots(femurRight_), MaterialArray{textured_});
}

}  // namespace
}  // namespace velmora
