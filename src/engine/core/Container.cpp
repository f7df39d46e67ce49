/*
 * Turns a requested contract into an object. Bindings are looked up by contract type and id;
 * Produce then reuses an instance or has the binding create one, and casts it to the contract.
 * Creation receives the container and so can ask it for further objects, and resolving_ lists the
 * bindings under construction during that recursion. Reused instances live in singles_ or in their
 * binding, depending on scope and source.
 */
#include "engine/core/Container.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it has to be released with free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

detail::Binding& Container::NewBinding() {
  // Each binding is allocated on its own, so references to it stay valid when the vector grows.
  bindings_.push_back(std::make_unique<detail::Binding>());
  bindings_.back()->order = bindings_.size() - 1;
  return *bindings_.back();
}

std::vector<detail::Binding*> Container::FindAll(std::type_index contract, std::string_view id) const {
  std::vector<detail::Binding*> found;
  for (const auto& binding : bindings_) {
    // Ids must match exactly: an empty id finds only bindings without one.
    if (binding->id != id) continue;
    for (const auto& bound : binding->contracts) {
      if (bound == contract) {
        found.push_back(binding.get());
        // A binding counts once even if it lists the contract twice; otherwise FindOne would
        // report several.
        break;
      }
    }
  }
  return found;
}

detail::Binding* Container::FindOne(std::type_index contract, std::string_view id, const std::string& name) {
  auto found = FindAll(contract, id);
  std::string what = id.empty() ? name : name + " with id '" + std::string(id) + "'";
  if (found.empty()) throw ContainerException("No binding for contract " + what + ".");
  if (found.size() > 1) {
    throw ContainerException("Several bindings for contract " + what + "; ask for the list instead.");
  }
  return found.front();
}

detail::Binding* Container::FindOwnBinding(std::type_index concrete, const detail::Binding& except) {
  for (const auto& binding : bindings_) {
    if (binding.get() == &except || !binding->id.empty()) continue;
    for (const auto& bound : binding->contracts) {
      if (bound == concrete) return binding.get();
    }
  }
  return nullptr;
}

std::shared_ptr<void> Container::Produce(detail::Binding& binding, std::type_index contract) {
  // The casts are indexed like the contracts, so the position found here picks the cast at the
  // end.
  std::size_t index = 0;
  while (index < binding.contracts.size() && binding.contracts[index] != contract) ++index;
  if (index == binding.contracts.size()) throw ContainerException("Internal error: contract not in its binding.");

  // A binding already under construction would recurse without end. If A needs B and B needs A,
  // this throws with "A -> B -> A".
  for (const auto* active : resolving_) {
    if (active == &binding) {
      std::string chain;
      for (const auto* step : resolving_) chain += step->concreteName + " -> ";
      throw ContainerException("Circular dependency: " + chain + binding.concreteName + ".");
    }
  }

  // One instance per implementation type and way of making it for AsSingle;
  // given instances and factory functions stay per binding.
  const bool sharedByType = binding.source != detail::BindingSource::Instance &&
                            binding.source != detail::BindingSource::Method;
  std::shared_ptr<void> concrete;
  // Two Single bindings with the same concrete type and source share one instance, even under
  // different contracts or ids.
  if (binding.scope == detail::BindingScope::Single && sharedByType) {
    for (const auto& single : singles_) {
      if (single.type == binding.concrete && single.source == binding.source) {
        concrete = single.instance;
        break;
      }
    }
  } else if (binding.scope != detail::BindingScope::Transient) {
    concrete = binding.cached;
  }

  if (!concrete) {
    resolving_.push_back(&binding);
    try {
      concrete = binding.create(*this, binding);
    } catch (const ContainerException& e) {
      resolving_.pop_back();
      std::string message = e.what();
      // Only the innermost failing binding adds its name; outer levels find the marker and leave
      // the message as it is.
      if (message.find(" (building ") == std::string::npos) {
        message += " (building " + binding.concreteName + ")";
      }
      throw ContainerException(message);
    } catch (...) {
      // A binding left on the stack after a failure would make the next request for it look
      // circular.
      resolving_.pop_back();
      throw;
    }
    resolving_.pop_back();
    if (binding.scope == detail::BindingScope::Single && sharedByType) {
      singles_.push_back({binding.concrete, binding.source, concrete});
    } else if (binding.scope != detail::BindingScope::Transient) {
      binding.cached = concrete;
    }
  }
  return binding.casts[index](concrete);
}

void Container::CreateNonLazy() {
  // Bindings added while creating are looked at too.
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    auto& binding = *bindings_[i];
    if (binding.nonLazy && !binding.contracts.empty()) Produce(binding, binding.contracts.front());
  }
}

std::vector<std::string> Container::BoundContracts() const {
  std::vector<std::string> names;
  for (const auto& binding : bindings_) names.push_back(binding->concreteName);
  return names;
}

// Really builds the bindings that have a contract, whether marked non-lazy or not, so instances of
// non-transient scope stay stored afterwards. The first failure leaves by exception and the later
// bindings are not tried.
void Container::ValidateAll() {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    auto& binding = *bindings_[i];
    if (!binding.contracts.empty()) Produce(binding, binding.contracts.front());
  }
}

}  // namespace engine
