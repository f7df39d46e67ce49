/*
 * Tracks one browser sign-in through a flag that Start sets and the returned hold clears on
 * destruction, hiding the card too. The hold keeps plain pointers, so this object and the view
 * must outlive it.
 */
#include "account/BrowserSignInWait.h"

#include "backend/CountryCodes.h"
#include "engine/core/Text.h"

namespace velmora {

bool BrowserSignInWait::OffersPkce() {
  const auto stored = CountryCodes::GetStoredCountryCode();
  return stored && engine::text::EqualsIgnoreCase(*stored, CountryCodes::kPrimaryCountryCode);
}

BrowserSignInWait::Hold BrowserSignInWait::Start(AccountFormView& view, Kind kind) {
  if (waiting_) return Hold(nullptr, nullptr);
  waiting_ = true;
  kind_ = kind;
  cancelled_ = false;
  view.SetBrowserWaitVisible(true);
  return Hold(this, &view);
}

void BrowserSignInWait::Finish(AccountFormView& view) {
  waiting_ = false;
  view.SetBrowserWaitVisible(false);
}

void BrowserSignInWait::Cancel() {
  if (!waiting_) return;
  // waiting_ stays true until the hold goes, so Start refuses another sign-in meanwhile.
  cancelled_ = true;
  if (kind_ == Kind::Loopback && loopback_) loopback_->Cancel();
  if (kind_ == Kind::Pkce && pkce_) pkce_->Cancel();
}

}  // namespace velmora
