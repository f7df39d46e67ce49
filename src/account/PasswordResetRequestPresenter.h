#pragma once

#include <memory>
#include <string>

#include "account/IPasswordResetService.h"
#include "account/PasswordResetRequestView.h"
#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora {

// Asks for the reset code of the typed e-mail; once it is sent the code
// screen opens on top, a refusal is said in the form.
class PasswordResetRequestPresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view kCodeScreen = "VerificationCodeView";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<PasswordResetRequestView>>,
                              IPasswordResetService, ILogService>;
  PasswordResetRequestPresenter(std::shared_ptr<INavigationService> navigation,
                                std::shared_ptr<PasswordResetRequestView> view,
                                std::shared_ptr<IPasswordResetService> reset, std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;
  engine::Task<void> OnResetRequestedAsync(std::string email);

 protected:
  void OnDispose() override;

 private:
  std::shared_ptr<PasswordResetRequestView> view_;
  std::shared_ptr<IPasswordResetService> reset_;
  engine::EventToken tokens_[2];
};

}  // namespace velmora
