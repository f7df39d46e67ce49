#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sample_backend/routes/RouteMessages.h"

namespace velmora::sample_backend {

// The pages of the sign-in the sample backend shows in the identity
// provider's place, in English or Russian: the form (e-mail, password, the
// flow's hidden values, a sign-in and a cancel button) and the short pages
// that answer a bad address, a refused challenge method, a sign-in or a
// cancel. The language is the one the client asked for (the OpenID
// `ui_locales` value, whose first tag counts), else the browser's
// (Accept-Language), else English. No page may be shown inside another
// site's frame (a frame would let that site overlay the form).
class SignInPage {
 public:
  using Values = std::vector<std::pair<std::string, std::string>>;
  enum class Language { English, Russian };
  // What the form says above its fields.
  enum class Notice { None, WrongCredentials, Unconfirmed, TooManyTries };
  // The short pages.
  enum class Message { BadRedirect, ChallengeMethod, SignedIn, Cancelled };

  // The form's cancel button, posted with the form in place of a sign-in.
  static constexpr std::string_view kCancelField = "cancel";

  // `values`: the query of the page, or the posted form (which carries the
  // language on as a hidden value).
  static Language LanguageOf(const RouteRequest& request, const Values& values);
  static RouteResponse Form(int status, Language language, const Values& hidden, Notice notice);
  static RouteResponse Page(int status, Language language, Message message);
};

}  // namespace velmora::sample_backend
