#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Keeps private text out of what the application logs, reports and sends
// (the log file, support reports, analytics): logs name operations and
// statuses, never what a user typed or a server answered.
//
// Redact, applied to every line that is stored or sent, takes out
//  - the answer body after kBodyMarker: to the end of the text, or in a log's
//    tail to the next line that starts a log entry ("[Warning] ..."),
//  - from addresses and paths: user information ("https://jane:pw@host/"
//    becomes "https://host/"), query strings and fragments ("?<query>"), and
//    path segments that are tokens ("/reset/<token>": a segment with a digit
//    after "reset", "verify", "token", ...; 16 or more letters and digits
//    with both in them),
//  - e-mail addresses ("<e-mail>"), also with the '@' written "%40" and the
//    domain percent-encoded; JSON web tokens and bearer tokens ("<token>"),
//  - the values of secret fields in form, header or JSON text, also JSON
//    quoted inside JSON ("password=<withheld>", "\"password\":<withheld>"):
//    names compared ignoring case, '_' and '-', secret when one of their
//    words is a secret word (token, secret, password, key, code, session,
//    otp, cookie, ...) or they end in token, secret or password; "name:
//    value" counts for the plain words (token, key, code, session) only
//    when the value is not a plain word, so a sentence stays; the whole value
//    of Authorization and Proxy-Authorization to the line's end,
//  - the user's home folder at the start of paths ("~/…"); "~/…" reads as a
//    path when redacted again.
// Everything else passes unchanged, so a line stays readable. Redacting a
// redacted text changes nothing. Each step reads the text a bounded number
// of times: the work grows linearly with the text.
class LogRedaction {
 public:
  // What the request layer puts between an error text and the answer's body.
  static constexpr std::string_view kBodyMarker = " | Body: ";

  static std::string Redact(std::string_view text);
  // An address as it may be logged: scheme, host, port and path (its tokens
  // and e-mail addresses marked), without user information, query or
  // fragment. Every address the application logs goes through here.
  static std::string AddressForLog(std::string_view url);
  // The text before kBodyMarker (an error text without the answer's body).
  static std::string WithoutBody(std::string_view text);

  // The folder replaced by "~" (the HOME of the process by default; tests).
  static void SetHomeFolderOverride(std::string folder);
};

}  // namespace velmora
