/*
 * Keeps the registrations in the order they were added and looks them up by a scan from the front,
 * so the earlier of two matching entries wins. An unknown view class throws, while an unknown name
 * gives null.
 */
#include "ui/screens/ScreenRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace velmora {

namespace {

std::string Demangled(const char* mangled) {
  int status = 0;
  // The demangler allocates this buffer with malloc, so std::free has to release it.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

ScreenRegistry::ScreenRegistry(std::vector<ScreenRegistration> registrations) {
  for (auto& registration : registrations) Add(std::move(registration));
}

void ScreenRegistry::Add(ScreenRegistration registration) {
  entries_.push_back(std::make_shared<const ScreenRegistration>(std::move(registration)));
}

// The result refers to an element of entries_, so copy the pointer if it must outlive a later Add,
// which can move the vector's storage.
const std::shared_ptr<const ScreenRegistration>& ScreenRegistry::FindScreenRegistration(
    std::type_index viewType) const {
  for (const auto& entry : entries_) {
    if (entry->ViewType() && *entry->ViewType() == viewType) return entry;
  }
  throw ScreenNotRegisteredError("No screen is registered for the view class " +
                                 ScreenRegistration::ShortTypeName(Demangled(viewType.name())) + ".");
}

std::shared_ptr<const ScreenRegistration> ScreenRegistry::FindByName(std::string_view name) const {
  for (const auto& entry : entries_) {
    if (!entry->HasFlag(ScreenFlags::Pair) || !entry->ViewType()) continue;
    if (entry->ViewTypeName() == name || entry->Name() == name) return entry;
  }
  return nullptr;
}

}  // namespace velmora
