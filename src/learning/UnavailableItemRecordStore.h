/*
 * Provides a record store that does nothing, so that callers can hold an IItemRecordStore without
 * a special case for the disabled feature. The queries return fixed empty results right here,
 * while the Try methods overwrite message on each call and return false.
 */
#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "learning/IItemRecordStore.h"
#include "ui/localization/ILocalizationService.h"

namespace velmora::learning {

// The item record feature switched off: nothing is accepted or listed, and
// every change is answered with a localized message for the user.
class UnavailableItemRecordStore final : public IItemRecordStore {
 public:
  static constexpr std::string_view kTable = "Learning";
  static constexpr std::string_view kIncompleteKey = "items.incomplete";
  static constexpr std::string_view kUnavailableKey = "items.unavailable";
  static constexpr std::string_view kChangeUnavailableKey = "items.change_unavailable";
  // Chosen by TryChange when the new text is blank; any other change is answered with
  // kChangeUnavailableKey.
  static constexpr std::string_view kEmptyTextKey = "items.empty_text";

  using Deps = engine::Inject<ILocalizationService>;
  // A null service is accepted, because Message tests the pointer before using it.
  explicit UnavailableItemRecordStore(std::shared_ptr<ILocalizationService> localization)
      : localization_(std::move(localization)) {}

  bool IsEnabled() override { return false; }
  bool TrySubmit(const ItemRecordSubmission* submission, std::string& message) override;
  std::vector<ItemRecord> GetRecords(std::string_view, std::string_view) override { return {}; }
  std::vector<std::string> GetNames() override { return {}; }
  bool TryRemove(std::string_view recordReference, std::string& message) override;
  bool TryChange(std::string_view recordReference, std::string_view newText, std::string& message) override;

 private:
  std::string Message(std::string_view key);

  std::shared_ptr<ILocalizationService> localization_;
};

}  // namespace velmora::learning
