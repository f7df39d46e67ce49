// The clipboard and primary selection: kept in the process without a
// window, the desktop's own through a backend, the process's copy where the
// desktop cannot answer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clipboard.h"

namespace {

using engine::Clipboard;

// Reads answer from the two optionals a test sets, and nullopt plays a desktop that cannot answer.
// Writes only go to one tagged list, which keeps their order across both selections and never
// changes what is read back.
class FakeDesktop final : public engine::IClipboardBackend {
 public:
  void SetText(const std::string& text) override { written.push_back("clipboard:" + text); }
  std::optional<std::string> GetText() override { return text; }
  void SetPrimarySelection(const std::string& text) override { written.push_back("primary:" + text); }
  std::optional<std::string> GetPrimarySelection() override { return primary; }
  std::optional<std::string> text, primary;
  std::vector<std::string> written;
};

TEST(ClipboardTest, TheDesktopsTextWinsAndTheProcessCopyAnswersWhenItCannot) {
  Clipboard::SetBackend(nullptr);
  Clipboard::SetText("copied here");
  Clipboard::SetPrimarySelection("selected here");
  EXPECT_EQ(Clipboard::GetText(), "copied here");
  EXPECT_EQ(Clipboard::GetPrimarySelection(), "selected here");

  auto desktop = std::make_shared<FakeDesktop>();
  Clipboard::SetBackend(desktop);
  desktop->text = "copied elsewhere";
  desktop->primary = "";
  EXPECT_EQ(Clipboard::GetText(), "copied elsewhere");
  EXPECT_EQ(Clipboard::GetPrimarySelection(), "") << "an empty selection is an answer";
  // Without a desktop answer, the reads fall back to the texts set before the backend was
  // attached.
  desktop->text.reset();
  desktop->primary.reset();
  EXPECT_EQ(Clipboard::GetText(), "copied here");
  EXPECT_EQ(Clipboard::GetPrimarySelection(), "selected here");
  Clipboard::SetText("a");
  Clipboard::SetPrimarySelection("b");
  // Exactly two writes: the earlier texts were set without a backend and are not replayed when one
  // is attached.
  EXPECT_EQ(desktop->written, (std::vector<std::string>{"clipboard:a", "primary:b"}));

  // The clipboard is process-wide state, so the fake and the texts are removed to keep later tests
  // from seeing them.
  Clipboard::SetBackend(nullptr);
  Clipboard::SetText("");
  Clipboard::SetPrimarySelection("");
}

}  // namespace
