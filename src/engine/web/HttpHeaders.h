#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Orders header names ignoring ASCII letter case, so that "content-type" and
// "Content-Type" name one header.
struct HeaderNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  }
};

// Whether two header names are the same name (ASCII letter case ignored).
inline bool HeaderNamesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// HTTP headers by name, names compared ignoring case. A header that came
// several times holds its values joined by ", ".
using HttpHeaders = std::map<std::string, std::string, HeaderNameLess>;

}  // namespace engine
