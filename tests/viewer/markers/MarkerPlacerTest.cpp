/*
 * Checks how a placer turns a JSON placement list into marker objects under a structure, fades
 * them in, and recolours and rescales them as the highlight moves. A provider holds the list text,
 * the placer takes from it the entries owned by the given structure, and the tests read the
 * outcome back from the markers' dots and renderers. Warnings and errors gather on the engine
 * console during a test, so each expected count depends on the calls made before it. A fade needs
 * time to pass through Seconds before its end state can be checked.
 */
#include "viewer/markers/MarkerPlacer.h"

#include <gtest/gtest.h>

#include "app/logging/ConsoleLogService.h"
#include "support/EngineTest.h"
#include "viewer/pins/PinStyle.h"

namespace velmora {
namespace {

using engine::GameObject;

// Reports no structure objects at all, so markers can only end up on the object handed to
// PlaceMarkers.
class NoStructures : public IStructureObjectList {
 public:
  StructureRecordPtr FindStructureInfo(const engine::GameObject&) override { return nullptr; }
  std::vector<std::shared_ptr<engine::GameObject>> StructureObjects() override { return {}; }
};

// The entries carry the orders 3, 1, none and 2, so a result of First, Second, Third shows sorting
// by order and not by place in the text. Elsewhere belongs to another owner and must stay out when
// Heart is placed, which leaves three of the four.
constexpr const char* kMarkers = R"([
  {"name": "Third", "owner": "Heart", "position": {"x": 0, "y": 0, "z": 0.1}, "rotation": {"x": 0, "y": 0, "z": 0}, "order": 3},
  {"name": "First", "owner": "Heart", "position": {"x": 0, "y": 0.1, "z": 0}, "rotation": {"x": 0, "y": 90, "z": 0}, "order": 1},
  {"name": "Elsewhere", "owner": "Lung.lt", "position": {"x": 0, "y": 0, "z": 0}, "rotation": {"x": 0, "y": 0, "z": 0}},
  {"name": "Second", "owner": "Heart", "position": {"x": 0.1, "y": 0, "z": 0}, "rotation": {"x": 0, "y": 0, "z": 0}, "order": 2}
])";

class MarkerPlacerTest : public testing::EngineTest {
 protected:
  // The default member initialisers run before this body, so log_ already exists when it is passed
  // on. The provider has its text before any test asks the placer for markers.
  MarkerPlacerTest() {
    auto scene = GameObject::Create("Markers");
    provider_ = scene->AddComponent<MarkerPlacementProvider>();
    provider_->Construct(log_);
    provider_->SetPlacementText(std::make_shared<engine::TextAsset>("markers", kMarkers));
    // The catalog knows one record, keyed by owner and marker name joined with a slash. Placing
    // the Heart markers therefore finds First and warns once each for Second and Third.
    StructureRecord known;
    known.Name = "Heart/First";
    placer_ = scene->AddComponent<MarkerPlacer>();
    placer_->Construct(log_, provider_,
                       std::make_shared<StructureCatalog>(std::vector<StructureRecord>{known}),
                       std::make_shared<NoStructures>());
  }

  static float DotAlpha(const std::shared_ptr<GameObject>& marker) {
    return PinStyle::FindDot(*marker)->GetColor().a;
  }
  // The search includes inactive children, so the colour can still be read while the markers are
  // hidden.
  static engine::Color MaterialColour(const std::shared_ptr<GameObject>& marker) {
    return marker->GetComponentInChildren<engine::Renderer>(true)->GetSharedMaterial()->GetMainColor();
  }

  std::shared_ptr<ConsoleLogService> log_ = std::make_shared<ConsoleLogService>();
  std::shared_ptr<MarkerPlacementProvider> provider_;
  std::shared_ptr<MarkerPlacer> placer_;
  std::shared_ptr<GameObject> heart_ = GameObject::Create("Heart");
};

TEST_F(MarkerPlacerTest, MarkersArePlacedInOrderOnTheirStructureAndFadeIn) {
  placer_->PlaceMarkers(heart_);
  const auto& markers = placer_->Markers();
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[0]->GetName(), "First");
  EXPECT_EQ(markers[1]->GetName(), "Second");
  EXPECT_EQ(markers[2]->GetName(), "Third");
  EXPECT_EQ(markers[0]->transform().GetParent(), heart_->GetTransform());
  EXPECT_NEAR(markers[0]->transform().GetLocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(Console().Warnings().size(), 2u) << "Second and Third have no structure record";

  EXPECT_EQ(DotAlpha(markers[0]), 0.0f);
  Seconds(0.05);
  for (const auto& marker : markers) EXPECT_EQ(DotAlpha(marker), 1.0f);
  EXPECT_FALSE(placer_->IsFading());
}

TEST_F(MarkerPlacerTest, ASingleMarkerFadesIn) {
  provider_->SetPlacementText(std::make_shared<engine::TextAsset>("markers", R"([
    {"name": "Only", "owner": "Heart", "position": {"x": 0, "y": 0, "z": 0}, "rotation": {"x": 0, "y": 0, "z": 0}}])"));
  provider_->Load();
  placer_->PlaceMarkers(heart_);
  ASSERT_EQ(placer_->Markers().size(), 1u);
  // Checked partway through the fade: the alpha must have left 0 and not yet reached 1. The range
  // of 0.2 to 0.8 asks for no exact curve or frame step.
  Seconds(0.01);
  float halfway = DotAlpha(placer_->Markers()[0]);
  EXPECT_GT(halfway, 0.2f);
  EXPECT_LT(halfway, 0.8f);
  Seconds(0.05);
  EXPECT_EQ(DotAlpha(placer_->Markers()[0]), 1.0f);
}

TEST_F(MarkerPlacerTest, TheCurrentMarkerIsWhiteAndLargerAndThePreviousOnesVisited) {
  placer_->PlaceMarkers(heart_);
  Seconds(0.05);
  auto first = placer_->Markers()[0];
  auto second = placer_->Markers()[1];
  placer_->Highlight(first);
  EXPECT_EQ(placer_->CurrentMarker(), first);
  EXPECT_EQ(MaterialColour(first), MarkerPlacer::kCurrentColour);
  EXPECT_NEAR(PinStyle::FindDot(*first)->GetTransform()->GetLocalScale().x, 0.09f, 1e-6f);
  placer_->Highlight(second);
  placer_->Highlight(first);
  // Going first, second, first, second leaves each marker twice, or would if the list allowed
  // repeats. Second is in the visited list because the third call left it, even though it is the
  // current marker again now.
  placer_->Highlight(second);
  EXPECT_EQ(placer_->VisitedMarkers(), (std::vector<std::shared_ptr<GameObject>>{first, second})) << "each once";
  EXPECT_EQ(MaterialColour(first), MarkerPlacer::kVisitedMaterialColour);
  EXPECT_EQ(PinStyle::FindDot(*first)->GetColor(), MarkerPlacer::kVisitedDotColour);
  EXPECT_NEAR(PinStyle::FindDot(*first)->GetTransform()->GetLocalScale().x, 0.07f, 1e-6f);

  placer_->SetMarkersVisible(false);
  EXPECT_FALSE(first->ActiveSelf());
  auto third = placer_->Markers()[2];
  // While hidden, the placer moves CurrentMarker to third but leaves its colour alone. Showing the
  // markers again applies the look that was held back.
  placer_->Highlight(third);
  EXPECT_EQ(placer_->CurrentMarker(), third) << "hidden markers only remember the current one";
  EXPECT_NE(MaterialColour(third), MarkerPlacer::kCurrentColour);
  placer_->SetMarkersVisible(true);
  EXPECT_TRUE(third->ActiveSelf());
  EXPECT_EQ(MaterialColour(third), MarkerPlacer::kCurrentColour);

  placer_->ClearMarkers();
  EXPECT_TRUE(placer_->Markers().empty());
  EXPECT_EQ(placer_->CurrentMarker(), nullptr);
  // The list and the current marker are emptied at once, but the objects are only checked for
  // destruction after a frame has run.
  Frames(1);
  EXPECT_TRUE(first->IsDestroyed());
}

TEST_F(MarkerPlacerTest, WithoutAPlacementListEveryLookupWarnsAndPlacesNothing) {
  // The missing text costs one error at Load and, separately, one warning at the lookup, which
  // must name the structure that was asked for.
  provider_->SetPlacementText(nullptr);
  provider_->Load();
  EXPECT_EQ(Console().Errors().size(), 1u);
  placer_->PlaceMarkers(heart_);
  EXPECT_TRUE(placer_->Markers().empty());
  ASSERT_EQ(Console().Warnings().size(), 1u);
  EXPECT_NE(Console().Warnings()[0].find("Heart"), std::string::npos);
}

}  // namespace
}  // namespace velmora
