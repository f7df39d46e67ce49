/*
 * Holds a screen's name, layout keys and flags together with the functions that make its view and
 * presenter. Either function may be empty: asking for a missing view is an error, while a missing
 * presenter gives null.
 */
#include "ui/screens/ScreenRegistration.h"

#include <stdexcept>

#include "engine/core/Text.h"

namespace velmora {

ScreenRegistration::ScreenRegistration(std::string name, Classes classes, std::string primaryLayoutKey,
                                       std::optional<std::string> alternateLayoutKey, int flags)
    : name_(std::move(name)),
      classes_(std::move(classes)),
      primaryKey_(std::move(primaryLayoutKey)),
      alternateKey_(std::move(alternateLayoutKey)),
      flags_(flags) {
  // Checks the member, because the name parameter has been moved from by now.
  if (engine::text::IsBlank(name_)) throw std::invalid_argument("A screen registration needs a name.");
}

ScreenRegistration ScreenRegistration::RegisterNameOnly(std::string name) {
  // Copied before name is moved away; it serves as both the primary and the alternate key.
  std::string key = name;
  return ScreenRegistration(std::move(name), Classes{}, key, key, ScreenFlags::NameOnly);
}

std::shared_ptr<ScreenView> ScreenRegistration::CreateView(engine::GameObject& object,
                                                           engine::Container& container) const {
  if (!classes_.createView) throw std::logic_error("The screen registration '" + name_ + "' has no view class.");
  return classes_.createView(object, container);
}

std::shared_ptr<ScreenPresenter> ScreenRegistration::CreatePresenter(engine::Container& container,
                                                                     const std::shared_ptr<ScreenView>& view) const {
  // ScreenFactory turns this null into an error for a screen pair.
  if (!classes_.createPresenter) return nullptr;
  return classes_.createPresenter(container, view);
}

// Remembers the position after the last "::" that lies outside angle brackets. In
// "velmora::Box<app::Item>" the first "::" sets start to 9, the one at depth 1 is passed over, and
// "Box<app::Item>" is returned. A name without "::" comes back whole.
std::string ScreenRegistration::ShortTypeName(std::string_view qualifiedName) {
  // The last component outside template arguments.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
    char c = qualifiedName[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return std::string(qualifiedName.substr(start));
}

}  // namespace velmora
