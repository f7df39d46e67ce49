#pragma once

#include <memory>
#include <string>

#include "account/IPendingAccountRecord.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"

namespace velmora {

// The pending registration or reset in four text settings (name, e-mail,
// code, purpose), which the settings service keeps encrypted in the
// preferences; the password stays in memory. Every change is saved at once.
class LocalAccountStore final : public IPendingAccountRecord {
 public:
  using Deps = engine::Inject<ISettingsService>;
  explicit LocalAccountStore(std::shared_ptr<ISettingsService> settings);

  engine::Task<void> SavePendingRegistrationAsync(std::string name, std::string email, std::string password,
                                                  std::string code) override;
  engine::Task<void> SavePendingResetAsync(std::string email, std::string code) override;
  std::string PendingCode() const override;
  std::string PendingEmail() const override;
  engine::Task<void> ClearPendingAsync() override;
  CodePurpose PendingPurpose() const override;
  std::string PendingName() const override;
  std::string PendingPassword() const override { return password_; }

 private:
  std::shared_ptr<ISettingsService> settings_;
  std::string password_;
};

}  // namespace velmora
