/*
 * Checks the scene's visibility rules, ancestor and descendant walks, relation providers and
 * container visibility against one small invented body. The fixture builds the relation data
 * first, then the graph over it, then a game object for each record, so code that is handed an
 * object can get back to its record and on to its relations. The expected lists follow from the
 * records and relations in the constructor, so a change there shifts results in several tests. The
 * cycle test brings its own data, as the shared body has no loop.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/logging/ConsoleLogService.h"
#include "engine/core/Transform.h"
#include "scene/rules/AncestorPathRules.h"
#include "scene/rules/ContainerStructures.h"
#include "scene/rules/RelationProviders.h"
#include "scene/rules/StructureRelationGraph.h"
#include "scene/rules/StructureRules.h"
#include "scene/structures/RelationKinds.h"
#include "scene/structures/StructureInfoComponent.h"
#include "scene/structures/StructureRelationData.h"
#include "support/EngineTest.h"
#include "scene/support/Records.h"
#include "support/SceneDoubles.h"

namespace velmora {
namespace {

using testing::Record;

using engine::GameObject;
using Names = std::vector<std::string>;
using Objects = std::vector<std::shared_ptr<GameObject>>;


// A small body: a skeleton, muscles, an organ with a part, veins, nerves and
// teeth, related as the relation kinds describe.
class RulesTest : public testing::EngineTest {
 protected:
  RulesTest() {
    // The first word of the comma-separated type decides: " bone , long" counts as a bone in spite
    // of its spaces. Glands and Arteries have a name key that differs from their name, which shows
    // where a result holds keys and where it holds names.
    data_ = std::make_shared<StructureRelationData>(
        std::vector<StructureRecord>{
            Record("Skull", "Bone"), Record("Humerus", " bone , long"), Record("Biceps", "muscle"),
            Record("Liver", "organ, digestive"), Record("Gallbladder", "organ"), testing::WithNameKey(Record("Glands", "system"), "gland"),
            Record("Body", "system"), Record("Thyroid cartilage", "cartilage"), Record("Basilic vein", "vein"),
            Record("Axillary vein", "vein"), testing::WithNameKey(Record("Arteries", "system"), "artery"), Record("Aorta", "artery"),
            Record("Ulnar nerve", "nerve"), Record("C5 root", "nerveroot"), Record("Plexus", "plexus"),
            Record("Teeth", "tooth, organ"), Record("Mandible", "bone"), Record("Stray", "section")},
        std::vector<RelationEntry>{
            {"Gallbladder", "parent", {"Liver"}}, {"Liver", "parent", {"Glands"}}, {"Glands", "parent", {"Body"}},
            {"Thyroid cartilage", "parent", {"Body"}}, {"Basilic vein", "parent", {"Axillary vein"}},
            {"Axillary vein", "parent", {"Arteries"}}, {"Arteries", "parent", {"Body"}},
            {"Biceps", "origin", {"Humerus"}}, {"Biceps", "insertion", {"Humerus"}},
            {"Liver", "innervation", {"Plexus"}}, {"Gallbladder", "innervation", {"Ulnar nerve"}},
            {"Thyroid cartilage", "cartilage_innervation", {"C5 root"}},
            {"Basilic vein", "accompanying_nerve", {"Ulnar nerve"}},
            {"Ulnar nerve", "dental_innervation", {"Teeth"}}, {"Mandible", "dental_socket", {"Teeth"}}});
    // Organs and veins get a rule that ends their path early; the other types have none here and
    // run to the top.
    graph_ = std::make_shared<StructureRelationGraph>(
        std::vector<std::shared_ptr<IAncestorPathRule>>{std::make_shared<OrganAncestorPathRule>(),
                                                        std::make_shared<VeinAncestorPathRule>()},
        data_, data_, log_);
    // The object takes the record's name and carries the record in a component, so a test can go
    // from name to object to record.
    for (const auto& record : data_->AllRecords()) {
      auto object = GameObject::Create(record->Name);
      object->AddComponent<StructureInfoComponent>(record);
      objects_[record->Name] = object;
    }
    // Has no record and is left out of objects_, so Get would throw for it; the provider test
    // finds it by name.
    GameObject::Create("Unrecorded");
  }
  std::shared_ptr<GameObject> Get(const std::string& name) { return objects_.at(name); }
  // Sorting makes the comparison independent of the order in which a rule collects objects, so
  // expected lists must be alphabetical. Duplicates stay, and an object returned twice fails the
  // check.
  static Names NamesOf(const Objects& objects) {
    Names names;
    for (const auto& object : objects) names.push_back(object->GetName());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Returns the chosen provider's names unsorted, so the expected lists fix the order as well.
  Names RelatedOf(const std::string& name) {
    std::vector<std::shared_ptr<IRelatedStructureProvider>> providers = {
        std::make_shared<BoneRelationProvider>(data_, graph_),      std::make_shared<OrganRelationProvider>(data_, graph_),
        std::make_shared<NerveRelationProvider>(data_, graph_),     std::make_shared<CartilageRelationProvider>(data_, graph_),
        std::make_shared<VeinRelationProvider>(data_, graph_),      std::make_shared<NervePrefixRelationProvider>(data_, graph_),
        std::make_shared<ToothRelationProvider>(data_, graph_)};
    RelationProviderSet set(providers);
    return set.GetProvider(Get(name)).GetRelated(Get(name));
  }

  std::shared_ptr<ConsoleLogService> log_ = std::make_shared<ConsoleLogService>();
  std::shared_ptr<StructureRelationData> data_;
  std::shared_ptr<StructureRelationGraph> graph_;
  std::map<std::string, std::shared_ptr<GameObject>> objects_;
};

TEST_F(RulesTest, TheFirstMatchingRuleSaysWhatStaysVisible) {
  // Order matters: the first rule that matches is applied and the later ones are not asked.
  std::vector<std::shared_ptr<IStructureRule>> rules = {
      std::make_shared<BoneRule>(),         std::make_shared<NerveRule>(),  std::make_shared<MuscleRule>(),
      std::make_shared<OrganRule>(graph_),  std::make_shared<VeinRule>(graph_), std::make_shared<ArteryRule>(),
      std::make_shared<NerveRootRule>()};
  // The local shared_ptr keeps the record alive while the rules look at it through a raw pointer.
  // "no rule" keeps an unmatched type apart from a rule that returns an empty list.
  auto kept = [&](const std::string& name) {
    auto record = StructureInfoComponent::RecordOf(Get(name).get());
    for (const auto& rule : rules) {
      if (rule->Matches(record.get())) return NamesOf(rule->Apply(Get(name)));
    }
    return Names{"no rule"};
  };
  const Names skeleton = {"Humerus", "Mandible", "Skull"};
  EXPECT_EQ(kept("Humerus"), Names{"Humerus"}) << "a bone stays alone";
  EXPECT_EQ(kept("Aorta"), Names{"Aorta"});
  // A muscle keeps itself and the three records whose first type word is bone; Thyroid cartilage
  // is not part of that skeleton.
  EXPECT_EQ(kept("Biceps"), (Names{"Biceps", "Humerus", "Mandible", "Skull"}));
  EXPECT_EQ(kept("Ulnar nerve"), (Names{"Humerus", "Mandible", "Skull", "Ulnar nerve"}));
  EXPECT_EQ(kept("Plexus"), (Names{"Humerus", "Mandible", "Plexus", "Skull"}));
  EXPECT_EQ(kept("C5 root"), (Names{"C5 root", "Humerus", "Mandible", "Skull"}));
  // The path runs from Gallbladder over Liver to Glands and stops there, so Body is not kept. The
  // object comes back as "Glands", although the path names it by its key "gland".
  EXPECT_EQ(kept("Gallbladder"), (Names{"Gallbladder", "Glands", "Humerus", "Liver", "Mandible", "Skull"}))
      << "an organ keeps its ancestors up to the gland record";
  EXPECT_EQ(kept("Basilic vein"), (Names{"Arteries", "Axillary vein", "Basilic vein", "Humerus", "Mandible", "Skull"}));
  EXPECT_EQ(kept("Stray"), Names{"no rule"});
  EXPECT_FALSE(rules[0]->Matches(nullptr));
}

TEST_F(RulesTest, AncestorPathsStopWhereTheirRuleSaysAndAreCached) {
  // A path begins with the structure itself and shows Glands by its name key. The organ rule ends
  // it there, before Body.
  EXPECT_EQ(graph_->GetAncestorPath("Gallbladder"), (Names{"Gallbladder", "Liver", "gland"}));
  // No path rule covers cartilage, so the walk ends at Body, which has no parent.
  EXPECT_EQ(graph_->GetAncestorPath("Thyroid cartilage"), (Names{"Thyroid cartilage", "Body"}));
  EXPECT_EQ(graph_->GetAncestorPath("Basilic vein"), (Names{"Basilic vein", "Axillary vein", "artery"}));
  EXPECT_EQ(graph_->GetAncestorPath("Glands"), (Names{"gland", "Body"})) << "a system runs to the top";
  // An unknown name gives an empty path, not a path of that one name.
  EXPECT_TRUE(graph_->GetAncestorPath("Nowhere").empty());
  const Names both = {"Gallbladder", "Liver"};
  // Gallbladder gives Gallbladder, Liver, gland; Liver gives Liver, gland. The second path adds
  // nothing new.
  EXPECT_EQ(graph_->GetAncestors(both), (Names{"Gallbladder", "Liver", "gland"})) << "shared ancestors once";
}

TEST_F(RulesTest, DescendantsRunBreadthFirstWithOrWithoutTheStructure) {
  // Three children of Body come first, in the order of their relation entries, then Liver and
  // Axillary vein, then Gallbladder and Basilic vein. Unlike paths, this list holds record names,
  // hence "Glands".
  EXPECT_EQ(graph_->GetDescendants("Body", false),
            (Names{"Glands", "Thyroid cartilage", "Arteries", "Liver", "Axillary vein", "Gallbladder", "Basilic vein"}));
  EXPECT_EQ(graph_->GetDescendants("Liver", true), (Names{"Liver", "Gallbladder"}));
  EXPECT_EQ(graph_->GetDescendants("Liver", false), (Names{"Gallbladder"}));
  const Names two = {"Liver", "Glands"};
  // Liver is in the result because it lies below Glands; Glands lies below neither and is left
  // out.
  EXPECT_EQ(graph_->GetDescendantsOfAll(two), (Names{"Gallbladder", "Liver"}));
}

TEST_F(RulesTest, ACycleInTheParentRelationEndsTheWalkAndIsLoggedOnce) {
  auto cyclic = std::make_shared<StructureRelationData>(
      std::vector<StructureRecord>{Record("A", "bone"), Record("B", "bone"), Record("C", "bone")},
      std::vector<RelationEntry>{{"A", "parent", {"B"}}, {"B", "parent", {"C"}}, {"C", "parent", {"A"}}});
  StructureRelationGraph graph({}, cyclic, cyclic, log_);
  EXPECT_EQ(graph.GetAncestorPath("A"), (Names{"A", "B", "C"}));
  // Descendants go against the parent relation: C has the parent A, B has the parent C, and A is
  // already visited.
  EXPECT_EQ(graph.GetDescendants("A", true), (Names{"A", "C", "B"}));
  EXPECT_EQ(graph.GetAncestorPath("B"), (Names{"B", "C", "A"}));
  // The walk from B meets the same loop but adds no second warning.
  EXPECT_EQ(Console().Warnings().size(), 1u) << "the cycle through A is reported once";
}

TEST_F(RulesTest, EachProviderRelatesItsTypeAndTheRestRelateNothing) {
  EXPECT_EQ(RelatedOf("Humerus"), Names{"Biceps"}) << "muscles by origin, then insertion, once";
  // Plexus is the liver's own relation; Ulnar nerve comes through Gallbladder, its descendant.
  EXPECT_EQ(RelatedOf("Liver"), (Names{"Plexus", "Ulnar nerve"})) << "the nerves of the organ and of its parts";
  // The relations are searched backwards from the nerve, and each structure found brings its
  // ancestor path: Gallbladder up to "gland", then Basilic vein up to "artery".
  EXPECT_EQ(RelatedOf("Ulnar nerve"), (Names{"Gallbladder", "Liver", "gland", "Basilic vein", "Axillary vein", "artery"}));
  EXPECT_EQ(RelatedOf("Thyroid cartilage"), Names{"C5 root"});
  EXPECT_EQ(RelatedOf("Basilic vein"), Names{"Ulnar nerve"});
  EXPECT_EQ(RelatedOf("C5 root"), (Names{"Thyroid cartilage", "Body"})) << "by the nerve prefix of its type word";
  EXPECT_EQ(RelatedOf("Teeth"), (Names{"Ulnar nerve", "Mandible"}));
  EXPECT_TRUE(RelatedOf("Stray").empty());
  // Biceps has origin and insertion entries, but none of the seven providers answers for a muscle.
  EXPECT_TRUE(RelatedOf("Biceps").empty());
  auto unrecorded = GameObject::Find("Unrecorded");
  RelationProviderSet none({std::make_shared<BoneRelationProvider>(data_, graph_)});
  // Compares addresses: when no provider fits, the set hands out the shared empty one.
  EXPECT_EQ(&none.GetProvider(unrecorded), &EmptyRelationProvider::Instance());
}

TEST_F(RulesTest, TheContainerShowsOnlyTheGivenChildren) {
  testing::ConsoleCapture quiet;
  auto materials = std::make_shared<testing::RecordingMaterials>();
  ContainerChildVisibility visibility(materials);
  // Has to run before the container is created below.
  visibility.ShowOnly({Get("Humerus")});
  EXPECT_EQ(materials->restores, 0) << "no container, nothing happens";

  auto container = GameObject::Create("Structures");
  // Mandible stays outside the container, which the last check of this test depends on.
  for (const char* name : {"Skull", "Humerus", "Biceps"}) Get(name)->transform().SetParent(&container->transform());
  // The null entry is skipped.
  visibility.ShowOnly({Get("Humerus"), nullptr});
  EXPECT_FALSE(Get("Skull")->ActiveSelf());
  EXPECT_TRUE(Get("Humerus")->ActiveSelf());
  EXPECT_FALSE(Get("Biceps")->ActiveSelf());
  EXPECT_EQ(materials->restores, 1);
  // An empty list hides the children; it does not mean "no filter".
  visibility.ShowOnly({});
  EXPECT_FALSE(Get("Humerus")->ActiveSelf());
  visibility.ShowAll();
  EXPECT_TRUE(Get("Skull")->ActiveSelf() && Get("Biceps")->ActiveSelf());
  // Biceps is a child but a muscle, and Mandible is a bone but not a child, so neither is listed.
  EXPECT_EQ(NamesOf(ContainerStructureList().GetContainerStructures()), (Names{"Humerus", "Skull"}));
}

}  // namespace
}  // namespace velmora
