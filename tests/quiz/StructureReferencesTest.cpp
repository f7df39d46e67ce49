// Structure ids of structures and pins, reading them back, and the
// nearest-neighbour question order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ScanSteps.h"
#include "engine/core/Transform.h"
#include "quiz/StructureReferences.h"
#include "support/EngineTest.h"
#include "ui/widgets/UiRandom.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora {
namespace {

using ObjectPtr = std::shared_ptr<engine::GameObject>;

class NoStructures : public IStructureObjectList {
 public:
  StructureRecordPtr FindStructureInfo(const engine::GameObject&) override { return nullptr; }
  std::vector<ObjectPtr> StructureObjects() override { return structures; }
  std::vector<ObjectPtr> structures;
};

class StructureReferencesTest : public testing::EngineTest {
 protected:
  ObjectPtr Object(const std::string& name, const ObjectPtr& parent = nullptr, bool marker = false) {
    auto object = engine::GameObject::Create(name);
    if (parent) object->transform().SetParent(parent->GetTransform(), false);
    if (marker) object->SetTag(std::string(MarkerTag::kTag));
    return object;
  }
  std::shared_ptr<NoStructures> structures_ = std::make_shared<NoStructures>();
  StructureReferences references_{structures_};
};

TEST_F(StructureReferencesTest, IdsOfStructuresAndMarkersReadBackToTheSameObjects) {
  auto humerus = Object("Humerus.lt");
  auto tubercle = Object("Greater tubercle", humerus, true);
  auto orphan = Object("Apex", nullptr, true);
  EXPECT_EQ(references_.GetStructureId(humerus), "str:Humerus.lt");
  EXPECT_EQ(references_.GetStructureId(tubercle), "mrk:Humerus.lt|Greater tubercle");
  EXPECT_EQ(references_.GetStructureId(orphan), "mrk:|Apex");
  EXPECT_EQ(references_.GetStructureId(nullptr), "");
  // Repeats resolve once; case, blanks and copy suffixes do not matter, the
  // prefix's case does.
  auto found = references_.ResolveStructureIds({"mrk:Humerus.lt|Greater tubercle", "str:  humerus.LT (2)",
                                                "str:Humerus.lt", "STR:Humerus.lt", "mrk:|Apex", "nothing"});
  EXPECT_EQ(found, (std::vector<ObjectPtr>{tubercle, humerus, orphan}));
}

TEST_F(StructureReferencesTest, MarkerParentsMatchByContainmentOrNotAtAll) {
  auto humerus = Object("Humerus.lt");
  auto tubercle = Object("Greater tubercle", humerus, true);
  std::vector<ObjectPtr> candidates{humerus, tubercle};
  struct Case {
    std::string id;
    bool found;
  } cases[] = {
      {"mrk:Humerus|Greater tubercle", true},      // the wanted parent is part of the real one
      {"mrk:Left Humerus.lt|Greater tubercle", true},  // the real parent is part of the wanted one
      {"mrk:|Greater tubercle", true},             // any parent
      {"mrk:Greater tubercle", true},              // no separator: any parent
      {"mrk:Femur|Greater tubercle", false},
      {"str:Greater tubercle", false},             // a marker is no structure
      {"mrk:Humerus.lt|Humerus.lt", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StructureReferences::ResolveStructureId(c.id, candidates) == tubercle, c.found) << c.id;
  }
}

TEST_F(StructureReferencesTest, AParentNameHoldingTheSeparatorIsWrittenButDoesNotReadBack) {
  auto host = Object("A|B");
  auto pin = Object("Pin", host, true);
  std::string id = references_.GetStructureId(pin);
  EXPECT_EQ(id, "mrk:A|B|Pin");
  EXPECT_TRUE(references_.ResolveStructureIds({id}).empty());
}

TEST_F(StructureReferencesTest, StructureObjectsWinOverOtherSceneObjectsOfTheSameName) {
  auto loose = Object("Heart");
  auto inModel = Object("Heart", Object("Model"));
  structures_->structures = {inModel};
  EXPECT_EQ(references_.ResolveStructureIds({"str:Heart"}), (std::vector<ObjectPtr>{inModel}));
  EXPECT_TRUE(engine::IsAlive(loose));
}

// Objects on the x axis at the given positions; the centre is the position.
std::vector<ObjectPtr> OnLine(const std::vector<float>& xs) {
  std::vector<ObjectPtr> objects;
  for (float x : xs) {
    auto object = engine::GameObject::Create("at " + std::to_string(x));
    object->transform().SetPosition({x, 0, 0});
    objects.push_back(object);
  }
  return objects;
}

TEST_F(StructureReferencesTest, WithOneNeighbourTheTourIsTheGreedyNearestPath) {
  // From any start the greedy path is fixed: e.g. from 0 it is 0, 1, 3, 7, 15, -16.
  auto objects = OnLine({0, 1, 3, 7, 15, -16});
  auto centre = [](const ObjectPtr& o) { return o->transform().GetPosition(); };
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    UiRandom::Seed(seed);
    auto tour = StructureReferences::OrderByNearestNeighbour(objects, centre, 1);
    ASSERT_EQ(tour.size(), objects.size());
    for (std::size_t i = 1; i + 1 < tour.size(); ++i) {
      float here = centre(tour[i]).x;
      float next = std::abs(centre(tour[i + 1]).x - here);
      // No object still waiting after i + 1 is nearer than the one chosen.
      for (std::size_t j = i + 2; j < tour.size(); ++j) {
        EXPECT_LE(next, std::abs(centre(tour[j]).x - here)) << "seed " << seed << " step " << i;
      }
    }
  }
}

TEST_F(StructureReferencesTest, TheTourKeepsEveryObjectOnceAndPicksAmongTheKNearest) {
  auto objects = OnLine({0, 10, 20, 30, 40, 50, 60, 70});
  auto input = objects;
  input.push_back(nullptr);
  input.push_back(objects[3]);
  auto centre = [](const ObjectPtr& o) { return o->transform().GetPosition(); };
  bool sawSecondNearest = false;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    UiRandom::Seed(seed);
    auto tour = StructureReferences::OrderByNearestNeighbour(input, centre, 2);
    ASSERT_EQ(tour.size(), objects.size());
    for (const auto& object : objects) EXPECT_EQ(std::count(tour.begin(), tour.end(), object), 1);
    for (std::size_t i = 0; i + 1 < tour.size(); ++i) {
      float here = centre(tour[i]).x;
      std::vector<float> waiting;
      for (std::size_t j = i + 1; j < tour.size(); ++j) waiting.push_back(std::abs(centre(tour[j]).x - here));
      std::sort(waiting.begin(), waiting.end());
      float step = std::abs(centre(tour[i + 1]).x - here);
      EXPECT_LE(step, waiting[std::min<std::size_t>(1, waiting.size() - 1)]);
      if (waiting.size() > 1 && step > waiting[0]) sawSecondNearest = true;
    }
  }
  EXPECT_TRUE(sawSecondNearest);
  EXPECT_EQ(StructureReferences::OrderByNearestNeighbour({objects[0], nullptr}, centre, 3),
            (std::vector<ObjectPtr>{objects[0]}));
}

// The comparison form of a stored name: lower case, no copy suffixes, one
// space for each run of blanks and underscores; a stored id with 40 KB of
// blanks inside reads at once and still finds its structure.
TEST_F(StructureReferencesTest, StoredNamesAreComparedInOneForm) {
  const std::pair<std::string, std::string> cases[] = {
      {"  Humerus.LT (2) ", "humerus.lt"},
      {"Greater__tubercle(Clone)", "greater tubercle"},
      {"Rib (2) x", "rib (2) x"},
      {"Rib (2)(3)", "rib (2)"},
      {" \t ", ""},
      {"Great" + std::string(40 * 1024, ' ') + "tubercle", "great tubercle"},
  };
  for (const auto& [text, normalized] : cases) {
    EXPECT_EQ(StructureReferences::NormalizeStructureId(text), normalized) << text.substr(0, 40);
  }
  auto tubercle = Object("Great tubercle");
  const std::string stored = "str:Great" + std::string(40 * 1024, ' ') + "tubercle";
  engine::ScanSteps::Take();
  EXPECT_EQ(StructureReferences::ResolveStructureId(stored, {tubercle}), tubercle);
  EXPECT_LE(engine::ScanSteps::Take(), 4 * stored.size()) << "each character is read a few times at most";
}

}  // namespace
}  // namespace velmora
