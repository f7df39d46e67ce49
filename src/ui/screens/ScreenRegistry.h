#pragma once

#include <memory>
#include <stdexcept>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "ui/screens/ScreenRegistration.h"

namespace velmora {

// Raised for a view class that has no registration.
class ScreenNotRegisteredError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The list of every screen the application can show, built once by the
// composition root and bound in the container. The navigation opens screens
// by view class or name through it, the status panel its stand-alone panels.
class ScreenRegistry {
 public:
  ScreenRegistry() = default;
  explicit ScreenRegistry(std::vector<ScreenRegistration> registrations);

  void Add(ScreenRegistration registration);
  const std::vector<std::shared_ptr<const ScreenRegistration>>& Entries() const { return entries_; }

  // The first registration of the view class; throws ScreenNotRegisteredError.
  const std::shared_ptr<const ScreenRegistration>& FindScreenRegistration(std::type_index viewType) const;
  template <class TView>
  const std::shared_ptr<const ScreenRegistration>& Find() const {
    return FindScreenRegistration(typeid(TView));
  }
  // The first view and presenter pair whose view class name or registration
  // name is exactly `name` (panels and route names are never found); null
  // when there is none.
  std::shared_ptr<const ScreenRegistration> FindByName(std::string_view name) const;

 private:
  std::vector<std::shared_ptr<const ScreenRegistration>> entries_;
};

}  // namespace velmora
