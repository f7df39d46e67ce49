#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/IAuthTokenProvider.h"
#include "engine/core/Task.h"
#include "ui/status/IStatusPanel.h"

namespace velmora::testing {

// Records the notices the backend client shows; the yes/no question answers
// with `confirmAnswer`, or fails when `confirmFails` is set.
class RecordingStatusPanel final : public IStatusPanel {
 public:
  static constexpr std::string_view kNoConnection = "<no connection>";

  void ShowBusy(std::string_view) override {}
  void HideBusy() override {}
  void ShowError(std::string_view text, std::optional<std::string>) override { notices.emplace_back(text); }
  void ShowError(std::string_view text, StatusAction) override { notices.emplace_back(text); }
  void ShowMessage(std::string_view text) override { notices.emplace_back(text); }
  void ShowSuccess(std::string_view text) override { notices.emplace_back(text); }
  void ShowNoConnection() override { notices.emplace_back(kNoConnection); }
  void HideStatus() override {}
  engine::Task<bool> ConfirmAsync() override {
    ++questions;
    if (confirmFails) throw std::runtime_error("the dialog could not be built");
    co_return confirmAnswer;
  }
  bool TryHidePanel() override { return false; }

  std::vector<std::string> notices;
  int questions = 0;
  bool confirmAnswer = true;
  bool confirmFails = false;
};

// A session holding `token` (none when empty); `fails` makes the token
// request fail as a refresh failure would.
class FixedTokenProvider final : public IAuthTokenProvider {
 public:
  explicit FixedTokenProvider(std::string accessToken = {}) : token(std::move(accessToken)) {}

  engine::Event<std::int64_t>& SessionChanged() override { return changed; }
  std::int64_t SessionGeneration() const override { return 0; }
  bool HasSession() const override { return !token.empty(); }
  void SetSession(const AuthSession& session) override { token = session.AccessToken; }
  engine::Task<std::string> GetAccessTokenAsync() override {
    ++tokenRequests;
    if (fails || token.empty()) throw std::runtime_error("no usable session");
    co_return token;
  }
  std::string GetRefreshToken() const override { return {}; }
  void ClearSession() override { token.clear(); }

  std::string token;
  bool fails = false;
  int tokenRequests = 0;
  engine::Event<std::int64_t> changed;
};

}  // namespace velmora::testing
