#pragma once

#include <any>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// The arguments a screen is opened with: a list of values of any type (an
// empty list stands for "no arguments"). The navigation keeps them with the
// history entry and hands the same list to the presenter again when the
// screen becomes the top screen after a back step.
//
//   navigation_->Open<LoadingScreenView>({std::string("skeleton_head"), std::any{}, true, true, false});
//   bool goBack = args.GetOr<bool>(4, false);
class ScreenArgs {
 public:
  ScreenArgs() = default;
  ScreenArgs(std::initializer_list<std::any> values) : values_(values) {}
  explicit ScreenArgs(std::vector<std::any> values) : values_(std::move(values)) {}

  std::size_t Size() const { return values_.size(); }
  bool Empty() const { return values_.empty(); }
  const std::any& At(std::size_t index) const { return values_.at(index); }
  const std::vector<std::any>& Values() const { return values_; }

  // Whether the element exists and holds a value.
  bool Has(std::size_t index) const { return index < values_.size() && values_[index].has_value(); }

  // The element as T, or nothing when it is absent or of another type
  // (texts also read from const char*).
  template <class T>
  std::optional<T> Get(std::size_t index) const {
    if (index >= values_.size()) return std::nullopt;
    if (const T* value = std::any_cast<T>(&values_[index])) return *value;
    if constexpr (std::is_same_v<T, std::string>) {
      if (const char* const* text = std::any_cast<const char*>(&values_[index]); text && *text) {
        return std::string(*text);
      }
    }
    return std::nullopt;
  }
  template <class T>
  T GetOr(std::size_t index, T fallback) const {
    auto value = Get<T>(index);
    return value ? std::move(*value) : std::move(fallback);
  }

 private:
  std::vector<std::any> values_;
};

}  // namespace velmora
