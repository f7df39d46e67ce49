/*
 * Checks how the caption binder turns a structure record, or the id of the loaded content, into
 * the texts of its title, name and description labels. The fixture injects the binder from the
 * container, then hands it three new labels, and tests compare the label texts after a caption is
 * shown. The last test calls Construct with its own one-record catalogue and string table instead.
 * The id helpers are checked on their own, without a binder.
 */
#include "main_viewer/ModelCaptionBinder.h"

#include <gtest/gtest.h>

#include "main_viewer/support/InstalledViewerTest.h"

namespace velmora {
namespace {

// The captions with the application's localization over the built-in
// catalogue and its structure string tables.
class ModelCaptionBinderTest : public testing::InstalledViewerTest {
 protected:
  ModelCaptionBinderTest() {
    auto object = engine::GameObject::Create("Caption");
    binder_ = object->AddComponent<ModelCaptionBinder>();
    container_.InjectInto(*binder_);
    binder_->SetLabels(NewLabel("Title"), NewLabel("Name"), NewLabel("Description"));
  }
  std::shared_ptr<engine::canvas::Text> NewLabel(const std::string& name) {
    auto label = engine::GameObject::Create(name)->AddComponent<engine::canvas::Text>();
    // The starting text tells a cleared label from one that was not written, which matters where a
    // test expects empty texts.
    label->SetText("old");
    labels_.push_back(label);
    return label;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& label : labels_) texts.push_back(label->GetText());
    return texts;
  }
  StructureRecordPtr Record(const std::string& name) { return container_.Resolve<StructureCatalog>()->Find(name); }

  std::shared_ptr<ModelCaptionBinder> binder_;
  std::vector<std::shared_ptr<engine::canvas::Text>> labels_;
};

TEST_F(ModelCaptionBinderTest, AStructuresCaptionIsItsTitleAndItsNameAndDescriptionInTheLanguage) {
  auto localization = container_.Resolve<ILocalizationService>();
  localization->SetLanguage("en");
  binder_->ShowStructureCaption(Record("Heart"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Heart", "Heart", "The four-chambered muscular pump of the circulation, lying in the mediastinum."}));
  binder_->ShowStructureCaption(Record("Humerus.lt"));
  // The title is the record id's name part: the model's name with the side as a marker.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Humerus (L)", "Humerus (left)",
                                               "The long bone of the arm, between the shoulder and the elbow."}));

  localization->SetLanguage("ru");
  ASSERT_EQ(localization->LanguageCode(), "ru");
  // The title stays Heart in Russian because it comes from the record id, while the name and
  // description come from the string tables.
  binder_->ShowStructureCaption(Record("Heart"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Heart", "Сердце", "Четырёхкамерный мышечный насос кровообращения, расположенный в средостении."}));
  binder_->ShowStructureCaption(Record("Humerus.lt"));
  EXPECT_EQ(Texts()[1], "Плечевая кость (слева)");
}

TEST_F(ModelCaptionBinderTest, TheModelCaptionNamesTheLoadedContentsRecordWithoutATitle) {
  container_.Resolve<ILocalizationService>()->SetLanguage("en");
  auto keyState = Scene().Model().KeyState();
  keyState->SetContentId("organ_Heart");
  // A null record falls back to the record of the loaded content, and the title is left empty,
  // unlike the caption of a given record.
  binder_->ShowStructureCaption(nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "", "Heart", "The four-chambered muscular pump of the circulation, lying in the mediastinum."}));

  keyState->SetContentId("bone_head");
  // An id without a record clears all three texts, so nothing of the Heart caption stays behind.
  binder_->ShowModelCaption();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", ""})) << "content the catalogue does not know";
}

TEST(ModelCaptionIdsTest, TitlesAndShortenedModelIds) {
  struct Case {
    const char* id;
    const char* title;
    const char* shortened;
  };
  // The title is the trimmed text after the first underscore, or the whole trimmed id without one.
  // The shortened id joins the first two and last two parts: a_b_c_d_e gives a_b_d_e, four parts
  // come back unchanged, and fewer give an empty string.
  for (const auto& c : {Case{"organ_Heart", "Heart", ""}, Case{" Heart ", "Heart", ""},
                        Case{"bone_ Humerus.lt ", "Humerus.lt", ""}, Case{"bone_", "", ""},
                        Case{"a_b_c", "b_c", ""}, Case{"a_b_c_d", "b_c_d", "a_b_c_d"},
                        Case{"a_b_c_d_e", "b_c_d_e", "a_b_d_e"}, Case{"a_b_c_d_e_f", "b_c_d_e_f", "a_b_e_f"}}) {
    EXPECT_EQ(ModelCaptionBinder::TitleFromId(c.id), c.title) << c.id;
    EXPECT_EQ(ModelCaptionBinder::ShortenedModelId(c.id), c.shortened) << c.id;
  }
}

// A model id of five parts that the catalogue lacks is found by its first
// two and last two parts.
TEST_F(ModelCaptionBinderTest, ALongModelIdIsRetriedWithoutItsMiddleParts) {
  StructureRecord skull;
  skull.Id = "bone_skull_head_full";
  skull.Name = "Skull";
  skull.NameKey = "Skull";
  skull.DescriptionKey = "Skull.description";
  auto localization = std::make_shared<testing::TableLocalization>();
  localization->texts = {{"Skull", "The skull"}, {"Skull.description", "Bones of the head"}};
  // Replaces the injected catalogue and localization but takes the scene facade from the container
  // again, so the content id set below still reaches the binder.
  binder_->Construct(std::make_shared<StructureCatalog>(std::vector<StructureRecord>{skull}), localization,
                     container_.Resolve<ISceneFacade>());
  // This id is not in the catalogue, but bone_skull joined with head_full gives
  // bone_skull_head_full, which is.
  Scene().Model().KeyState()->SetContentId("bone_skull_extra_head_full");
  binder_->ShowModelCaption();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"", "The skull", "Bones of the head"}));

  Scene().Model().KeyState()->SetContentId("bone_skull_head");
  binder_->ShowModelCaption();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", ""})) << "three parts are not retried";
}

}  // namespace
}  // namespace velmora
