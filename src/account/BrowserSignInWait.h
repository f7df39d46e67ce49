#pragma once

#include <memory>

#include "account/AccountFormView.h"
#include "backend/ILoopbackSignIn.h"
#include "backend/IPkceSignIn.h"

namespace velmora {

// A screen's browser sign-in while it waits for the browser: one at a time,
// shown on the form's waiting card instead of the loading overlay, so that
// the user can end it. Cancelling (the card's button, or the screen going
// away) ends the listener's wait at once and frees its port; the sign-in
// then completes as failed, and the screen knows it was the user's doing.
//
//   auto hold = wait_.Start(*view_, BrowserSignInWait::Kind::Loopback);
//   if (!hold) co_return;
//   auto result = co_await account_->SignInWithBrowserAsync();
//   if (!result.Succeeded() && wait_.Cancelled()) co_return;   // nothing to tell
class BrowserSignInWait {
 public:
  BrowserSignInWait(std::shared_ptr<ILoopbackSignIn> loopback, std::shared_ptr<IPkceSignIn> pkce)
      : loopback_(std::move(loopback)), pkce_(std::move(pkce)) {}

  // Which browser sign-in the account screens offer: the state-checked one
  // in the home region (the country the region detection stored), the
  // loopback one everywhere else.
  static bool OffersPkce();

  enum class Kind { Loopback, Pkce };

  // The card shown for as long as it is held.
  class Hold {
   public:
    Hold(BrowserSignInWait* wait, AccountFormView* view) : wait_(wait), view_(view) {}
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() {
      if (wait_) wait_->Finish(*view_);
    }
    explicit operator bool() const { return wait_ != nullptr; }

   private:
    BrowserSignInWait* wait_;
    AccountFormView* view_;
  };
  // Shows the card until the hold goes; an empty hold (nothing shown) while
  // a sign-in waits already.
  Hold Start(AccountFormView& view, Kind kind);
  // Ends a running wait.
  void Cancel();
  bool IsWaiting() const { return waiting_; }
  // Whether the last wait ended by Cancel.
  bool Cancelled() const { return cancelled_; }

 private:
  void Finish(AccountFormView& view);

  std::shared_ptr<ILoopbackSignIn> loopback_;
  std::shared_ptr<IPkceSignIn> pkce_;
  bool waiting_ = false;
  Kind kind_ = Kind::Loopback;
  bool cancelled_ = false;
};

}  // namespace velmora
