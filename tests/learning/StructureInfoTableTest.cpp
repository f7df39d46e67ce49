/*
 * Checks the table of camera views: which view a name gets for an orientation, how later documents
 * merge into earlier ones, and how a lesson entry finds the view of an entry before it. Most tests
 * start from a table whose built-in asset is empty, feed it documents and read the views back. The
 * x coordinate serves as the label of a view, so a result shows which stored view was chosen. The
 * shared log shows what loading reported.
 */
#include "learning/StructureInfoTable.h"
#include "support/LearningTest.h"

namespace velmora::learning {
namespace {

using testing::LearningTest;
using testing::RecordingLog;

// Only x differs between these views; the rotation is the identity.
CameraView View(float x) { return CameraView{{x, 0, 0}, {0, 0, 0, 1}}; }

// An empty optional leaves that view unset on the item, which is different from a view at x = 0
// and is what the fallback tests rely on.
StructureViewItem Item(std::string name, std::optional<float> view, std::optional<float> portrait = {},
                       std::optional<float> landscape = {}) {
  StructureViewItem item;
  item.Name = std::move(name);
  if (view) item.View = View(*view);
  if (portrait) item.PortraitView = View(*portrait);
  if (landscape) item.LandscapeView = View(*landscape);
  return item;
}

// Keeps a missing view apart from one at x = 0, so that absence can be compared with std::nullopt.
std::optional<float> X(const std::optional<CameraView>& view) {
  return view ? std::optional<float>(view->Position.x) : std::nullopt;
}

class StructureInfoTableTest : public LearningTest {
 protected:
  // A table without built-in views.
  std::unique_ptr<StructureInfoTable> EmptyTable() {
    // Must run before the table is built, or the table could take its views from the regular
    // assets.
    WriteAsset("learning/structure_views.json", "{}");
    return std::make_unique<StructureInfoTable>(log_, nullptr);
  }
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
};

TEST_F(StructureInfoTableTest, BuiltInViewsAnswerEachOrientation) {
  StructureInfoTable table(log_, SampleStructures());
  // The built-in variants of a view differ in their distance.
  auto z = [](const std::optional<CameraView>& view) {
    return view ? std::optional<float>(view->Position.z) : std::nullopt;
  };
  const auto portrait = z(table.FindNamedView("heart", kPortraitVariant));
  const auto landscape = z(table.FindNamedView("Heart", kLandscapeVariant));
  const auto fallback = z(table.FindNamedView("Heart", 0));
  ASSERT_TRUE(portrait && landscape && fallback);
  EXPECT_NE(*portrait, *landscape);
  // An entry overrides the global view for its own lesson only.
  EXPECT_TRUE(table.GetEntryView("ORGAN-2", "Heart", 0));
  EXPECT_FALSE(table.GetEntryView("bone-1", "Heart", 0));
  // Several lookups have run, but loading leaves a single info line.
  EXPECT_EQ(log_->At(LevelWords::Info).size(), 1u);
}

TEST_F(StructureInfoTableTest, VariantsFallBackToTheDefaultView) {
  auto owned = EmptyTable();
  auto& table = *owned;
  table.ApplyInfoDocument(StructureInfoDocument{{Item("Knee", {}, {}, 2.0f)}, {}});
  // A landscape view answers for landscape only. With no default view stored, portrait and variant
  // 0 both stay empty instead of borrowing it.
  EXPECT_EQ(X(table.FindNamedView("Knee", kLandscapeVariant)), 2.0f);
  EXPECT_EQ(X(table.FindNamedView("Knee", kPortraitVariant)), std::nullopt);
  EXPECT_EQ(X(table.FindNamedView("Knee", 0)), std::nullopt);
  // A later merge adds the default view and keeps the landscape one.
  table.ApplyInfoDocument(StructureInfoDocument{{Item(" knee\r\n", 7.0f)}, {}});
  // " knee\r\n" and "Knee" share one key, so the second document extended the stored item.
  // Landscape keeps 2, while portrait and the unknown variant 5 now fall back to the default 7.
  EXPECT_EQ(X(table.FindNamedView("Knee", kLandscapeVariant)), 2.0f);
  EXPECT_EQ(X(table.FindNamedView("KNEE", kPortraitVariant)), 7.0f);
  EXPECT_EQ(X(table.FindNamedView("Knee", 5)), 7.0f);
  EXPECT_EQ(table.GetAllViews(kLandscapeVariant).at("knee").Position.x, 2.0f);
}

TEST_F(StructureInfoTableTest, ItemsWithoutViewsAreNeitherStoredNorCounted) {
  auto owned = EmptyTable();
  auto& table = *owned;
  // Three ways to be dropped: an item with no view at all, an item with a blank name, and a view
  // under an empty entry id. The absent document that follows changes nothing and logs nothing.
  table.ApplyInfoDocument(StructureInfoDocument{{Item("Heart", {}), Item("  ", 1.0f)}, {{"", {Item("Liver", 1.0f)}}}});
  table.ApplyInfoDocument(std::nullopt);
  EXPECT_TRUE(table.GetAllViews(0).empty());
  EXPECT_TRUE(table.GetEntryViews("", 0).empty());
  EXPECT_TRUE(log_->lines.empty());
}

TEST_F(StructureInfoTableTest, EntryViewsAndTheNearestEarlierEntry) {
  auto owned = EmptyTable();
  auto& table = *owned;
  table.ApplyInfoDocument(StructureInfoDocument{
      {}, {{"a", {Item("Heart", 1.0f)}}, {"b", {Item("Heart", {}, {}, 2.0f), Item("Liver", {}, {}, 3.0f)}}}});
  // Searching back from "d" for landscape passes "c" and the blank id, which hold nothing, and
  // stops at "b" with 2. For variant 0 the Heart view in "b" does not count, as it is landscape
  // only, so the search goes on to "a" and finds 1.
  const std::vector<std::string> order = {"a", "b", " ", "c", "d"};
  EXPECT_EQ(X(table.FindEarlierEntryView("d", "heart", order, kLandscapeVariant)), 2.0f);
  EXPECT_EQ(X(table.FindEarlierEntryView("d", "heart", order, 0)), 1.0f);
  EXPECT_EQ(X(table.FindEarlierEntryView("C", "Liver", order, kLandscapeVariant)), 3.0f);
  // The first entry and entries outside the list have nothing earlier.
  EXPECT_EQ(X(table.FindEarlierEntryView("a", "Heart", order, 0)), std::nullopt);
  EXPECT_EQ(X(table.FindEarlierEntryView("z", "Heart", order, 0)), std::nullopt);
  EXPECT_EQ(table.GetEntryViews("b", kLandscapeVariant).size(), 2u);
  // Both items of "b" have landscape views only, so the portrait list is empty and holds no
  // placeholders.
  EXPECT_TRUE(table.GetEntryViews("b", kPortraitVariant).empty());

  table.SetEntryView("c", "Heart", View(4), kPortraitVariant);
  table.SetView("Spleen", View(5), 0);
  // The view just set on "c" is nearer to "d" than the default view in "a", so 4 wins over 1.
  EXPECT_EQ(X(table.FindEarlierEntryView("d", "Heart", order, kPortraitVariant)), 4.0f);
  EXPECT_EQ(X(table.FindNamedView("spleen", kLandscapeVariant)), 5.0f);
}

TEST_F(StructureInfoTableTest, StructureViewNeedsPositionAndRotation) {
  StructureRecord full;
  full.Name = "Heart";
  full.CameraPosition = Vector3Data{1, 2, 3};
  full.CameraRotation = QuaternionData{0, 1, 0, 0};
  StructureRecord half;
  half.Name = "Liver";
  half.CameraPosition = Vector3Data{1, 2, 3};
  StructureInfoTable table(log_, Structures({full, half}));
  // The name is cleaned of blanks and line breaks before the lookup, as with the named views.
  auto view = table.FindStructureView(" Heart\n");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetPosition().z, 3.0f);
  EXPECT_EQ(view->GetRotation().y, 1.0f);
  // A position without a rotation is no usable view, so Liver gives the same empty result as
  // Stomach, which is not in the catalogue.
  EXPECT_FALSE(table.FindStructureView("Liver"));
  EXPECT_FALSE(table.FindStructureView("Stomach"));
}

TEST_F(StructureInfoTableTest, MalformedBuiltInViewsGiveOneWarning) {
  // "Items" is an object where a list is expected, so reading fails. The table must stay usable
  // and empty, with the failure logged as a warning.
  WriteAsset("learning/structure_views.json", R"({"Items": {"Name": "Heart"}})");
  StructureInfoTable table(log_, nullptr);
  EXPECT_TRUE(table.GetAllViews(0).empty());
  EXPECT_EQ(log_->Warnings().size(), 1u);
}

}  // namespace
}  // namespace velmora::learning
