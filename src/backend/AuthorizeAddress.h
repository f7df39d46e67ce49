#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Builds the identity provider's authorize address: the page address, then
// each parameter as "name=value" with the value escaped as a URI data string.
//
//   auto url = AuthorizeAddress(settings.authorizeUrl).Add("client_id", id).Add("state", state).Text();
class AuthorizeAddress {
 public:
  explicit AuthorizeAddress(std::string_view pageUrl);
  AuthorizeAddress& Add(std::string_view name, std::string_view value);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  bool hasQuery_ = false;
};

}  // namespace velmora
