#pragma once

#include <algorithm>
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

// A dependency-injection container.
//
// A class states what its constructor needs with a `Deps` list:
//
//   class SelectionService : public ISelectionService {
//    public:
//     using Deps = engine::Inject<ISelectedSet, engine::InjectList<IPickHandler>, ILogService>;
//     SelectionService(std::shared_ptr<ISelectedSet>, std::vector<std::shared_ptr<IPickHandler>>,
//                      std::shared_ptr<ILogService>);
//   };
//
// and an installer binds it in one line:
//
//   container.Bind<ISelectionService>().To<SelectionService>().AsSingle();
//
// Dependency kinds in a Deps list:
//   T                  std::shared_ptr<T>, the one binding of T
//   InjectList<T>      std::vector<std::shared_ptr<T>>, every binding of T in binding order
//   InjectOptional<T>  std::shared_ptr<T>, null when T is not bound
//   InjectId<T, "id">  the binding of T under that id (a value for arithmetic and enum T,
//                      else std::shared_ptr<T>)
//   InjectArg<T>       T, taken from the binding's WithArguments(...)
//   InjectContainer    Container&, for factories that create objects later
//
// Components (engine objects the container does not construct) take their
// dependencies in a `void Construct(...)` method with the same Deps list.
//
// Binding kinds:
//   .To<Impl>()                       implementation (default: the contract itself)
//   .AsSingle()                       one instance per implementation type for the whole
//                                     container: two contracts bound to it share it
//   .AsCached()                       one instance for this binding statement only
//   .AsTransient()                    a new instance on every resolution (the default)
//   .FromResolve()                    the instance of the implementation's own binding
//   .FromInstance(ptr)                a given object
//   .FromMethod(fn)                   fn(Container&) builds it
//   .FromComponentInScene()           an existing component of the scene, inactive ones too
//   .FromNewComponentOnNewGameObject() a new object carrying a new component
//   .WithId("id")                     found only by consumers asking for that id
//   .WithArguments(a, b, ...)         extra constructor arguments (InjectArg<T>)
//   .NonLazy()                        built by CreateNonLazy() when installation ends
//   BindInterfacesTo<Impl>()          every contract in Impl::Interfaces
//   BindInterfacesAndSelfTo<Impl>()   the same and Impl itself
//
// Resolving a contract without a binding, or with several where one is
// wanted, throws ContainerException naming the contract; so does a cycle.

namespace engine {

class Container;

template <class... Ts>
struct Inject {};
template <class T>
struct InjectList {};
template <class T>
struct InjectOptional {};
template <class T>
struct InjectArg {};
struct InjectContainer {};
template <class... Ts>
struct Interfaces {};

// A string usable as a template argument (ids of InjectId).
template <std::size_t N>
struct FixedString {
  char value[N]{};
  constexpr FixedString(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) value[i] = text[i];
  }
  constexpr std::string_view View() const { return std::string_view(value, N - 1); }
};

template <class T, FixedString Id>
struct InjectId {};

class ContainerException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string TypeName(const std::type_info& type);
template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

namespace detail {

enum class BindingScope { Transient, Cached, Single };
enum class BindingSource { New, Instance, Method, Resolve, ComponentInScene, NewComponentOnNewGameObject };

struct Binding {
  std::vector<std::type_index> contracts;
  // One conversion a contract: from the concrete object to that contract.
  std::vector<std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>> casts;
  std::string id;
  std::type_index concrete = typeid(void);
  std::string concreteName;
  BindingScope scope = BindingScope::Transient;
  BindingSource source = BindingSource::New;
  // Builds the concrete object (as shared_ptr<void> pointing at the concrete type).
  std::function<std::shared_ptr<void>(Container&, const Binding&)> create;
  std::vector<std::any> arguments;
  std::shared_ptr<void> cached;
  bool nonLazy = false;
  std::size_t order = 0;
};

template <class T, class = void>
struct HasDeps : std::false_type {};
template <class T>
struct HasDeps<T, std::void_t<typename T::Deps>> : std::true_type {};

template <class T, class = void>
struct HasInterfaces : std::false_type {};
template <class T>
struct HasInterfaces<T, std::void_t<typename T::Interfaces>> : std::true_type {};

}  // namespace detail

class Container {
 public:
  Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  template <class Concrete, class... Contracts>
  class Builder;

  // Starts a binding of one or more contracts (the first one is also the
  // implementation until To<Impl>() names another).
  template <class Contract, class... More>
  Builder<Contract, Contract, More...> Bind() {
    auto& binding = NewBinding();
    SetContracts<Contract, Contract, More...>(binding);
    SetConcrete<Contract>(binding);
    return Builder<Contract, Contract, More...>(*this, binding);
  }

  template <class Impl>
  Builder<Impl> BindInterfacesTo() {
    static_assert(detail::HasInterfaces<Impl>::value, "the class needs an Interfaces<...> list");
    auto& binding = NewBinding();
    AddInterfaces<Impl>(binding, typename Impl::Interfaces{});
    SetConcrete<Impl>(binding);
    return Builder<Impl>(*this, binding);
  }

  template <class Impl>
  Builder<Impl> BindInterfacesAndSelfTo() {
    auto builder = BindInterfacesTo<Impl>();
    AddContract<Impl, Impl>(builder.binding_);
    return builder;
  }

  template <class T>
  std::shared_ptr<T> Resolve(std::string_view id = {}) {
    auto* binding = FindOne(typeid(T), id, TypeName<T>());
    return std::static_pointer_cast<T>(Produce(*binding, typeid(T)));
  }

  template <class T>
  std::shared_ptr<T> TryResolve(std::string_view id = {}) {
    auto found = FindAll(typeid(T), id);
    if (found.size() != 1) return nullptr;
    return std::static_pointer_cast<T>(Produce(*found.front(), typeid(T)));
  }

  template <class T>
  std::vector<std::shared_ptr<T>> ResolveAll(std::string_view id = {}) {
    std::vector<std::shared_ptr<T>> all;
    for (auto* binding : FindAll(typeid(T), id)) {
      all.push_back(std::static_pointer_cast<T>(Produce(*binding, typeid(T))));
    }
    return all;
  }

  template <class T>
  bool HasBinding(std::string_view id = {}) const {
    return !FindAll(typeid(T), id).empty();
  }

  // Builds a T that is not bound, with its dependencies; extra arguments feed
  // its InjectArg<> entries.
  template <class T, class... Args>
  std::shared_ptr<T> Instantiate(Args&&... args) {
    detail::Binding temporary;
    temporary.concreteName = TypeName<T>();
    temporary.arguments = {std::any(std::forward<Args>(args))...};
    return Construct<T>(temporary);
  }

  // Calls component.Construct(...) with the component's Deps.
  template <class T, class... Args>
  void InjectInto(T& component, Args&&... args) {
    detail::Binding temporary;
    temporary.concreteName = TypeName<T>();
    temporary.arguments = {std::any(std::forward<Args>(args))...};
    InjectComponent(component, temporary);
  }

  // Builds every NonLazy binding, in binding order.
  void CreateNonLazy();

  // Every bound contract's name, for diagnostics.
  std::vector<std::string> BoundContracts() const;
  // Resolves every binding once; throws the first failure (a missing
  // dependency names its contract). For tests of a composition root.
  void ValidateAll();

  template <class Concrete, class... Contracts>
  class Builder {
   public:
    Builder(Container& container, detail::Binding& binding) : container_(container), binding_(binding) {}

    template <class Impl>
    Builder<Impl, Contracts...> To() {
      static_assert(sizeof...(Contracts) > 0, "To<> follows Bind<...>()");
      container_.SetContracts<Impl, Contracts...>(binding_);
      container_.SetConcrete<Impl>(binding_);
      return Builder<Impl, Contracts...>(container_, binding_);
    }
    Builder<Concrete, Contracts...>& AsSingle() {
      binding_.scope = detail::BindingScope::Single;
      return *this;
    }
    Builder<Concrete, Contracts...>& AsCached() {
      binding_.scope = detail::BindingScope::Cached;
      return *this;
    }
    Builder<Concrete, Contracts...>& AsTransient() {
      binding_.scope = detail::BindingScope::Transient;
      return *this;
    }
    Builder<Concrete, Contracts...>& WithId(std::string id) {
      binding_.id = std::move(id);
      return *this;
    }
    Builder<Concrete, Contracts...>& NonLazy() {
      binding_.nonLazy = true;
      return *this;
    }
    template <class... Args>
    Builder<Concrete, Contracts...>& WithArguments(Args&&... args) {
      binding_.arguments = {std::any(std::forward<Args>(args))...};
      return *this;
    }
    // A given object; the binding then returns it on every resolution.
    Builder<Concrete, Contracts...>& FromInstance(std::shared_ptr<Concrete> instance) {
      binding_.source = detail::BindingSource::Instance;
      if (binding_.scope == detail::BindingScope::Transient) binding_.scope = detail::BindingScope::Cached;
      binding_.create = [instance](Container&, const detail::Binding&) -> std::shared_ptr<void> {
        if (!instance) throw ContainerException("A null instance was bound for " + TypeName<Concrete>() + ".");
        return instance;
      };
      return *this;
    }
    template <class Fn>
    Builder<Concrete, Contracts...>& FromMethod(Fn method) {
      binding_.source = detail::BindingSource::Method;
      binding_.create = [method](Container& container, const detail::Binding&) -> std::shared_ptr<void> {
        std::shared_ptr<Concrete> made = method(container);
        if (!made) throw ContainerException("The factory of " + TypeName<Concrete>() + " returned nothing.");
        return made;
      };
      return *this;
    }
    Builder<Concrete, Contracts...>& FromResolve() {
      binding_.source = detail::BindingSource::Resolve;
      binding_.create = [](Container& container, const detail::Binding& binding) -> std::shared_ptr<void> {
        auto* own = container.FindOwnBinding(typeid(Concrete), binding);
        if (!own) throw ContainerException("No binding of " + TypeName<Concrete>() + " to resolve through.");
        return container.Produce(*own, typeid(Concrete));
      };
      return *this;
    }
    Builder<Concrete, Contracts...>& FromComponentInScene() {
      binding_.source = detail::BindingSource::ComponentInScene;
      binding_.create = [](Container& container, const detail::Binding& binding) -> std::shared_ptr<void> {
        return container.FindSceneComponent<Concrete>(binding);
      };
      return *this;
    }
    Builder<Concrete, Contracts...>& FromNewComponentOnNewGameObject() {
      binding_.source = detail::BindingSource::NewComponentOnNewGameObject;
      binding_.create = [](Container& container, const detail::Binding& binding) -> std::shared_ptr<void> {
        return container.NewComponentOnNewObject<Concrete>(binding);
      };
      return *this;
    }

   private:
    friend class Container;
    Container& container_;
    detail::Binding& binding_;
  };

 private:
  template <class Concrete, class... Contracts>
  friend class Builder;

  detail::Binding& NewBinding();
  detail::Binding* FindOne(std::type_index contract, std::string_view id, const std::string& name);
  std::vector<detail::Binding*> FindAll(std::type_index contract, std::string_view id) const;
  detail::Binding* FindOwnBinding(std::type_index concrete, const detail::Binding& except);
  std::shared_ptr<void> Produce(detail::Binding& binding, std::type_index contract);

  template <class Contract, class Concrete>
  void AddContract(detail::Binding& binding) {
    static_assert(std::is_base_of_v<Contract, Concrete> || std::is_same_v<Contract, Concrete>,
                  "the implementation does not derive from the contract");
    binding.contracts.push_back(typeid(Contract));
    binding.casts.push_back([](const std::shared_ptr<void>& concrete) -> std::shared_ptr<void> {
      return std::static_pointer_cast<Contract>(std::static_pointer_cast<Concrete>(concrete));
    });
  }
  template <class Impl, class... Contracts>
  void SetContracts(detail::Binding& binding) {
    binding.contracts.clear();
    binding.casts.clear();
    (AddContract<Contracts, Impl>(binding), ...);
  }
  template <class Impl, class... Is>
  void AddInterfaces(detail::Binding& binding, Interfaces<Is...>) {
    (AddContract<Is, Impl>(binding), ...);
  }

  template <class Impl>
  void SetConcrete(detail::Binding& binding) {
    binding.concrete = typeid(Impl);
    binding.concreteName = TypeName<Impl>();
    if constexpr (std::is_base_of_v<Component, Impl>) {
      binding.create = [](Container&, const detail::Binding&) -> std::shared_ptr<void> {
        throw ContainerException("The component " + TypeName<Impl>() +
                                 " must be bound FromComponentInScene or FromNewComponentOnNewGameObject.");
      };
    } else if constexpr (!std::is_abstract_v<Impl> &&
                         (detail::HasDeps<Impl>::value || std::is_default_constructible_v<Impl>)) {
      binding.create = [](Container& container, const detail::Binding& b) -> std::shared_ptr<void> {
        return container.Construct<Impl>(b);
      };
    } else if constexpr (!std::is_abstract_v<Impl>) {
      // A class the container cannot build (engine objects such as materials):
      // it can only be bound to a given instance or a factory function.
      binding.create = [](Container&, const detail::Binding&) -> std::shared_ptr<void> {
        throw ContainerException("The container cannot build " + TypeName<Impl>() +
                                 "; bind it FromInstance or FromMethod.");
      };
    } else {
      binding.create = [](Container&, const detail::Binding&) -> std::shared_ptr<void> {
        throw ContainerException("No implementation is bound for the contract " + TypeName<Impl>() + ".");
      };
    }
  }

  template <class T>
  std::shared_ptr<T> Construct(const detail::Binding& binding) {
    if constexpr (detail::HasDeps<T>::value) {
      return ConstructWith<T>(binding, typename T::Deps{});
    } else {
      static_assert(std::is_default_constructible_v<T>,
                    "a class the container builds needs a Deps list or a default constructor");
      return std::make_shared<T>();
    }
  }
  template <class T, class... Ds>
  std::shared_ptr<T> ConstructWith(const detail::Binding& binding, Inject<Ds...>) {
    return std::make_shared<T>(Get(binding, static_cast<Ds*>(nullptr))...);
  }
  template <class T, class... Ds>
  void CallConstruct(T& component, const detail::Binding& binding, Inject<Ds...>) {
    component.Construct(Get(binding, static_cast<Ds*>(nullptr))...);
  }
  template <class T>
  void InjectComponent(T& component, const detail::Binding& binding) {
    if constexpr (detail::HasDeps<T>::value) CallConstruct(component, binding, typename T::Deps{});
  }

  template <class T>
  std::shared_ptr<T> Get(const detail::Binding&, T*) {
    return Resolve<T>();
  }
  template <class T>
  std::vector<std::shared_ptr<T>> Get(const detail::Binding&, InjectList<T>*) {
    return ResolveAll<T>();
  }
  template <class T>
  std::shared_ptr<T> Get(const detail::Binding&, InjectOptional<T>*) {
    return TryResolve<T>();
  }
  template <class T, FixedString Id>
  auto Get(const detail::Binding&, InjectId<T, Id>*) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      return *Resolve<T>(Id.View());
    } else {
      return Resolve<T>(Id.View());
    }
  }
  template <class T>
  T Get(const detail::Binding& binding, InjectArg<T>*) {
    for (const auto& argument : binding.arguments) {
      if (const T* value = std::any_cast<T>(&argument)) return *value;
    }
    throw ContainerException("No argument of type " + TypeName<T>() + " was given for " + binding.concreteName +
                             ".");
  }
  Container& Get(const detail::Binding&, InjectContainer*) { return *this; }

  template <class T>
  std::shared_ptr<void> FindSceneComponent(const detail::Binding& binding);
  template <class T>
  std::shared_ptr<void> NewComponentOnNewObject(const detail::Binding& binding);

  std::vector<std::unique_ptr<detail::Binding>> bindings_;
  struct Single {
    std::type_index type;
    detail::BindingSource source;
    std::shared_ptr<void> instance;
  };
  std::vector<Single> singles_;
  std::vector<const detail::Binding*> resolving_;
};

}  // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

template <class T>
std::shared_ptr<void> Container::FindSceneComponent(const detail::Binding& binding) {
  auto found = Runtime::Current().GetScene().FindObjectOfType<T>(true);
  if (!found) throw ContainerException("No component of type " + TypeName<T>() + " was found in the scene.");
  InjectComponent(*found, binding);
  return found;
}

template <class T>
std::shared_ptr<void> Container::NewComponentOnNewObject(const detail::Binding& binding) {
  auto object = GameObject::Create(TypeName<T>());
  // Inject before the component wakes, so Awake and OnEnable see their services.
  object->SetActive(false);
  auto component = object->template AddComponent<T>();
  InjectComponent(*component, binding);
  object->SetActive(true);
  return component;
}

}  // namespace engine
