#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// What kind of entry a registration is (a bit set).
struct ScreenFlags {
  static constexpr int Pair = 1;      // a view and presenter pair
  static constexpr int Panel = 2;     // a stand-alone panel (view only)
  static constexpr int NameOnly = 4;  // a route name without classes
  // Further marks of single entries, read by the code that needs them.
  static constexpr int Mark16 = 16;
  static constexpr int Mark32 = 32;
};

// One screen the application can show: its name (the view class's own name,
// or a route name), the view and presenter classes, the keys of its layouts
// and its kind. It knows how to build its view on a new object and its
// presenter for a view, through the container.
class ScreenRegistration {
 public:
  using ViewFactory = std::function<std::shared_ptr<ScreenView>(engine::GameObject& object, engine::Container&)>;
  using PresenterFactory =
      std::function<std::shared_ptr<ScreenPresenter>(engine::Container&, const std::shared_ptr<ScreenView>& view)>;

  struct Classes {
    std::optional<std::type_index> viewType;
    std::string viewTypeName;
    std::optional<std::type_index> presenterType;
    std::string presenterTypeName;
    ViewFactory createView;
    PresenterFactory createPresenter;
  };

  // A blank name is refused with std::invalid_argument.
  ScreenRegistration(std::string name, Classes classes, std::string primaryLayoutKey,
                     std::optional<std::string> alternateLayoutKey, int flags);

  // A view and presenter pair under the view class's name. The alternate
  // layout is the given key, or the primary one when none is given, and only
  // when useAlternate is set.
  template <class TView, class TPresenter>
  static ScreenRegistration RegisterScreenPair(std::string key, std::optional<std::string> alternateKey = std::nullopt,
                                               bool useAlternate = false, int extraFlags = 0);
  // A stand-alone panel (a view without a presenter).
  template <class TView>
  static ScreenRegistration RegisterScreen(std::string key, bool useAlternate = false);
  // A route name without classes of its own.
  static ScreenRegistration RegisterNameOnly(std::string name);

  const std::string& Name() const { return name_; }
  const std::optional<std::type_index>& ViewType() const { return classes_.viewType; }
  const std::string& ViewTypeName() const { return classes_.viewTypeName; }
  const std::optional<std::type_index>& PresenterType() const { return classes_.presenterType; }
  const std::string& PresenterTypeName() const { return classes_.presenterTypeName; }
  const std::string& PrimaryLayoutKey() const { return primaryKey_; }
  const std::optional<std::string>& AlternateLayoutKey() const { return alternateKey_; }
  int Flags() const { return flags_; }
  // Every bit of the flag is set.
  bool HasFlag(int flag) const { return (flags_ & flag) == flag; }
  template <class TView>
  bool IsView() const {
    return classes_.viewType && *classes_.viewType == std::type_index(typeid(TView));
  }

  std::shared_ptr<ScreenView> CreateView(engine::GameObject& object, engine::Container& container) const;
  // Null for an entry without a presenter class.
  std::shared_ptr<ScreenPresenter> CreatePresenter(engine::Container& container,
                                                   const std::shared_ptr<ScreenView>& view) const;

  // "velmora::HomeScreenView" gives "HomeScreenView".
  static std::string ShortTypeName(std::string_view qualifiedName);

 private:
  template <class TView>
  static Classes ViewClasses();

  std::string name_;
  Classes classes_;
  std::string primaryKey_;
  std::optional<std::string> alternateKey_;
  int flags_;
};

inline bool RegistrationHasFlag(const ScreenRegistration& registration, int flag) { return registration.HasFlag(flag); }

namespace detail {
template <class TView>
constexpr bool HasOwnViewDeps = !std::is_same_v<typename TView::Deps, ScreenView::Deps>;
}  // namespace detail

template <class TView>
ScreenRegistration::Classes ScreenRegistration::ViewClasses() {
  static_assert(std::is_base_of_v<ScreenView, TView>, "a screen's view derives from ScreenView");
  Classes classes;
  classes.viewType = std::type_index(typeid(TView));
  classes.viewTypeName = ShortTypeName(engine::TypeName<TView>());
  classes.createView = [](engine::GameObject& object, engine::Container& container) -> std::shared_ptr<ScreenView> {
    auto view = object.AddComponent<TView>();
    container.InjectInto(static_cast<ScreenView&>(*view));
    if constexpr (detail::HasOwnViewDeps<TView>) container.InjectInto(*view);
    return view;
  };
  return classes;
}

template <class TView, class TPresenter>
ScreenRegistration ScreenRegistration::RegisterScreenPair(std::string key, std::optional<std::string> alternateKey,
                                                          bool useAlternate, int extraFlags) {
  static_assert(std::is_base_of_v<ScreenPresenter, TPresenter>, "a screen's presenter derives from ScreenPresenter");
  Classes classes = ViewClasses<TView>();
  classes.presenterType = std::type_index(typeid(TPresenter));
  classes.presenterTypeName = ShortTypeName(engine::TypeName<TPresenter>());
  classes.createPresenter = [](engine::Container& container,
                               const std::shared_ptr<ScreenView>& view) -> std::shared_ptr<ScreenPresenter> {
    return container.Instantiate<TPresenter>(std::static_pointer_cast<TView>(view));
  };
  std::optional<std::string> alternate;
  if (useAlternate) alternate = alternateKey ? std::move(*alternateKey) : key;
  std::string name = classes.viewTypeName;
  return ScreenRegistration(std::move(name), std::move(classes), std::move(key), std::move(alternate),
                            extraFlags | ScreenFlags::Pair);
}

template <class TView>
ScreenRegistration ScreenRegistration::RegisterScreen(std::string key, bool useAlternate) {
  Classes classes = ViewClasses<TView>();
  std::optional<std::string> alternate;
  if (useAlternate) alternate = key;
  std::string name = classes.viewTypeName;
  return ScreenRegistration(std::move(name), std::move(classes), std::move(key), std::move(alternate),
                            ScreenFlags::Panel);
}

}  // namespace velmora
