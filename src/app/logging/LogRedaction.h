#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Keeps private text out of what the application logs, reports and sends
// (the log file, support reports, analytics): logs name operations and
// statuses, never what a user typed or a server answered.
//
// Redact, applied to every line that is stored or sent, takes out
//  - query strings and fragments of addresses ("…/check?email=x" becomes
//    "…/check?<query>"),
//  - the answer body after kBodyMarker (to the end of its line),
//  - e-mail addresses ("<e-mail>"), JSON web tokens and bearer tokens
//    ("<token>"), and the values of secret-named fields in form or JSON
//    text (password, token, code, ...: "password=<withheld>"),
//  - the user's home folder at the start of paths ("~/…").
// Everything else passes unchanged, so a line stays readable.
class LogRedaction {
 public:
  // What the request layer puts between an error text and the answer's body.
  static constexpr std::string_view kBodyMarker = " | Body: ";

  static std::string Redact(std::string_view text);
  // An address as it may be logged: scheme, host, port and path, without
  // user information, query or fragment.
  static std::string AddressForLog(std::string_view url);
  // The text before kBodyMarker (an error text without the answer's body).
  static std::string WithoutBody(std::string_view text);

  // The folder replaced by "~" (the HOME of the process by default; tests).
  static void SetHomeFolderOverride(std::string folder);
};

}  // namespace velmora
