// The backend's keywords (what its routes answer a refused request with)
// reach the user only as a message: each has one in every offered language.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "account/support/ProfileScreenTest.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Text.h"

namespace velmora::testing {
namespace {

class KeywordTextsTest : public ProfileScreenTest {
 protected:
  KeywordTextsTest() : ProfileScreenTest(/*realLocalization=*/true) {}
};

TEST_F(KeywordTextsTest, EveryKeywordOfTheBackendHasItsOwnTextInEveryLanguage) {
  namespace keywords = routes::keywords;
  auto localization = container_.Resolve<ILocalizationService>();
  std::map<std::string, std::string> english;
  for (const char* language : {"en", "ru", "es", "tr", "de"}) {
    localization->SetLanguage(language);
    Frames(1);
    ASSERT_EQ(localization->LanguageCode(), language);
    for (const auto& known : keywords::kAll) {
      const auto text = localization->GetText(known.key, keywords::kTextTable);
      EXPECT_FALSE(engine::text::IsBlank(text)) << language << " " << known.keyword;
      EXPECT_NE(text, known.key) << language << " " << known.keyword;
      EXPECT_EQ(text.find(known.keyword), std::string::npos) << language << ": " << text;
      if (std::string_view(language) == "en") {
        english[std::string(known.key)] = text;
      } else {
        EXPECT_NE(text, english[std::string(known.key)]) << language << " translates " << known.keyword;
      }
    }
  }
  // The used-up code says what to do: ask for a new one.
  localization->SetLanguage("en");
  Frames(1);
  EXPECT_NE(localization->GetText(keywords::kCodeAttemptsExceededKey, keywords::kTextTable).find("new code"),
            std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
