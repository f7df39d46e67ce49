#include "backend/AuthorizeAddress.h"

#include "engine/web/Url.h"

namespace velmora {

AuthorizeAddress::AuthorizeAddress(std::string_view pageUrl)
    : text_(pageUrl), hasQuery_(pageUrl.find('?') != std::string_view::npos) {}

AuthorizeAddress& AuthorizeAddress::Add(std::string_view name, std::string_view value) {
  text_ += hasQuery_ ? '&' : '?';
  hasQuery_ = true;
  text_ += name;
  text_ += '=';
  text_ += engine::url::EscapeDataString(value);
  return *this;
}

}  // namespace velmora
