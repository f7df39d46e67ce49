/*
 * Keeps one pending e-mail code flow at a time: the save methods write the settings' slots and
 * then store them, and the getters read the same slots back. Both flows share the e-mail, code and
 * purpose slots, so starting one replaces those of the other.
 */
#include "account/LocalAccountStore.h"

namespace velmora {

// The four pending values live in the settings' secure texts A to D.
LocalAccountStore::LocalAccountStore(std::shared_ptr<ISettingsService> settings) : settings_(std::move(settings)) {}

engine::Task<void> LocalAccountStore::SavePendingRegistrationAsync(std::string name, std::string email,
                                                                   std::string password, std::string code) {
  settings_->SetSecureTextA(name);
  settings_->SetSecureTextB(email);
  settings_->SetSecureTextC(code);
  // The purpose is stored as its name, which PendingPurpose turns back with ParseCodePurpose.
  settings_->SetSecureTextD(CodePurposeName(CodePurpose::Registration));
  // Kept out of the settings, so after a restart PendingPassword is empty while the stored values
  // can still be read.
  password_ = std::move(password);
  co_await settings_->SaveSettingsAsync();
}

engine::Task<void> LocalAccountStore::SavePendingResetAsync(std::string email, std::string code) {
  settings_->SetSecureTextB(email);
  settings_->SetSecureTextC(code);
  settings_->SetSecureTextD(CodePurposeName(CodePurpose::PasswordReset));
  co_await settings_->SaveSettingsAsync();
}

std::string LocalAccountStore::PendingCode() const { return settings_->GetSecureTextC(); }
std::string LocalAccountStore::PendingEmail() const { return settings_->GetSecureTextB(); }
std::string LocalAccountStore::PendingName() const { return settings_->GetSecureTextA(); }
CodePurpose LocalAccountStore::PendingPurpose() const { return ParseCodePurpose(settings_->GetSecureTextD()); }

engine::Task<void> LocalAccountStore::ClearPendingAsync() {
  // The flow ends: its code, purpose, name and password go; the e-mail stays.
  settings_->SetSecureTextA("");
  settings_->SetSecureTextC("");
  settings_->SetSecureTextD("");
  password_.clear();
  co_await settings_->SaveSettingsAsync();
}

}  // namespace velmora
