#pragma once

#include <string>
#include <string_view>

// Names the content system derives from or accepts in outside input.
namespace engine::content_names {

// The file name of an address without its extension: the last path piece
// before any query or fragment, unescaped ("https://h/a/heart%20left.png?x=1"
// gives "heart left"); empty when the path has no file name.
std::string StemOfUrl(std::string_view url);

// Whether a package name may name a folder and a file in the content cache:
// 1 to 128 characters of letters, digits, '.', '_' and '-', not starting
// with '.'. Names come from catalogues, which may come from a server.
bool IsSafePackageName(std::string_view name);

// Whether a text is a SHA-256 digest in hexadecimal (64 digits, either case).
bool IsSha256Hex(std::string_view text);

}  // namespace engine::content_names
