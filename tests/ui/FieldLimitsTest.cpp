// Every text field of every layout has a length limit that suits what it
// holds, and the account forms' fields name the button Return presses.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "engine/core/BuildPaths.h"
#include "engine/ui/TemplateContainer.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VisualTreeAsset.h"
#include "support/EngineTest.h"
#include "ui/widgets/FieldLimits.h"

namespace velmora {
namespace {

class FieldLimitsTest : public testing::EngineTest {};

// The defaults describe a plain field, so a row names only what differs: {kSearch} means that
// limit, no submit button, any characters and visible text.
struct Expected {
  int maxLength;
  const char* submitButton = "";
  bool digitsOnly = false;
  bool password = false;
};

// The table and the layouts are compared both ways: a field without a row fails inside the loop,
// and a row without a field fails after it.
TEST_F(FieldLimitsTest, EveryFieldOfEveryLayoutHasItsLimit) {
  // The code field keeps digits before it cuts, so four is the whole code.
  constexpr int kName = FieldLimits::kPersonName, kEmail = FieldLimits::kEmail, kPassword = FieldLimits::kPassword,
                kCode = FieldLimits::kVerificationCode, kSearch = FieldLimits::kSearch, kNote = FieldLimits::kNote;
  // layout/field -> what it is given.
  const std::map<std::string, Expected> expected = {
      {"SignInView/sign-in-email", {kEmail, "sign-in-submit"}},
      {"SignInView/sign-in-password", {kPassword, "sign-in-submit", false, true}},
      {"RegistrationView/register-name", {kName, "register-submit"}},
      {"RegistrationView/register-email", {kEmail, "register-submit"}},
      {"RegistrationView/register-password", {kPassword, "register-submit", false, true}},
      {"VerificationCodeView/code-field", {kCode, "code-confirm", true}},
      {"NewPasswordView/new-password", {kPassword, "new-password-save", false, true}},
      {"NewPasswordView/new-password-repeat", {kPassword, "new-password-save", false, true}},
      {"PasswordResetRequestView/register-email", {kEmail, "reset-send"}},
      {"ProfileView/profile-delete-field", {kEmail}},
      {"HomeScreenView/home-search-field", {kSearch}},
      {"SearchScreenView/search-field", {kSearch}},
      {"EntryListView/search-field", {kSearch}},
      {"CatalogPanelView/catalog-search", {kSearch}},
      {"MainViewerView/search-field", {kSearch}},
      {"QuizScreenView/quiz-answer-field", {FieldLimits::kQuizAnswer}},
      {"LessonScreenView/lesson-note-field", {kNote}},
      {"VoiceOverToolView/vo-text", {FieldLimits::kSpeechText}},
      {"VoiceOverToolView/vo-voice", {FieldLimits::kVoiceName}},
      {"VoiceOverToolView/vo-model", {FieldLimits::kVoiceName}},
  };
  // Only the keys are read later, to find rows that no layout matched.
  std::map<std::string, Expected> seen;
  // The iterator does not descend into subfolders, so a layout has to lie directly in ui to be
  // checked.
  for (const auto& file : std::filesystem::directory_iterator(engine::BuildPaths::DefaultAssetsDir() / "ui")) {
    if (file.path().extension() != ".uxml") continue;
    auto asset = engine::ui::VisualTreeAsset::LoadFile(file.path());
    // A layout that does not load ends the whole test, since the next line dereferences it.
    ASSERT_NE(asset, nullptr) << file.path();
    auto tree = asset->Instantiate();
    for (const auto& field : tree->Query<engine::ui::TextField>()) {
      // SignInView.uxml with the field sign-in-email gives "SignInView/sign-in-email". The
      // layout's name is needed because search-field occurs in three of them. A field with an
      // empty name gives a key that ends in the slash, matches no row and fails.
      const std::string key = file.path().stem().string() + "/" + field->Name();
      seen[key] = {field->MaxLength(), "", field->DigitsOnly(), field->IsPasswordField()};
      auto it = expected.find(key);
      if (it == expected.end()) {
        // This failure does not stop the test, so one run lists all the unknown fields. The
        // continue is needed because there is no row to compare with.
        ADD_FAILURE() << key << " is a field this table does not know: give it a max-length and a row";
        continue;
      }
      EXPECT_EQ(field->MaxLength(), it->second.maxLength) << key;
      EXPECT_EQ(field->SubmitButtonName(), it->second.submitButton) << key;
      EXPECT_EQ(field->DigitsOnly(), it->second.digitsOnly) << key;
      EXPECT_EQ(field->IsPasswordField(), it->second.password) << key;
      // The button Return presses is in the same layout.
      if (!field->SubmitButtonName().empty()) EXPECT_NE(tree->Q(field->SubmitButtonName()), nullptr) << key;
    }
  }
  // Catches a row left behind when a field or its layout is renamed or removed, which the loop
  // above cannot notice because it visits only fields that exist.
  for (const auto& [key, limits] : expected) EXPECT_TRUE(seen.count(key)) << key << " was not found";
}

}  // namespace
}  // namespace velmora
