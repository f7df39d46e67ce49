#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Escaping of texts that go into request addresses.
//
//  - EscapeUrl: form-style escaping (application/x-www-form-urlencoded), the
//    escaping the engine's web requests offer for query values and path
//    pieces: the text's UTF-8 bytes, letters, digits and "-._~" kept, a space
//    as "+", every other byte as "%XX" (upper-case hex).
//  - EscapeDataString: RFC 3986 data-string escaping: the same, except that a
//    space becomes "%20" (the unreserved characters alone are kept).
//  - Unescape: the reverse of both: "%XX" sequences decoded, "+" read as a
//    space unless told otherwise; a malformed "%" sequence stays as it is.
namespace engine::url {

std::string EscapeUrl(std::string_view text);
std::string EscapeDataString(std::string_view text);
std::string Unescape(std::string_view text, bool plusAsSpace = true);

// "name=value&name=value", both sides form-escaped (no leading "?").
std::string BuildQuery(const std::vector<std::pair<std::string, std::string>>& parameters);

// Splits a query ("a=1&b=x+y", with or without a leading "?") into its
// unescaped name/value pairs, in order; a parameter without "=" has an empty
// value, empty pieces are skipped.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query);

// Whether the text is an absolute http or https address with a host (scheme
// compared ignoring case) and holds no white space or control characters.
bool IsHttpUrl(std::string_view text);

// The host an absolute address ("scheme://authority/...") names, lower-cased,
// an IPv6 literal with its brackets ("[::1]"), after any user information.
// Empty when there is none, and for an authority that address parsers read
// in different ways (more than one "@", a back slash, white space or control
// characters, an unclosed bracket) or whose port is not a number: such an
// address names no host anybody may rely on.
std::string HostOf(std::string_view address);

// Whether the address names this machine: its host (HostOf) is exactly
// 127.0.0.1, localhost or [::1], in any case, on any port. The one rule for
// "is it this machine" wherever plain http or a token is allowed only there.
bool IsLoopbackAddress(std::string_view address);

}  // namespace engine::url
