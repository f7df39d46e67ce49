/*
 * Answers submit, remove and change requests with false and a message chosen from the input,
 * keeping no state between calls. The three requests share Message, which looks the key up in the
 * localization service.
 */
#include "learning/UnavailableItemRecordStore.h"

#include "engine/core/Text.h"

namespace velmora::learning {

namespace text = engine::text;

std::string UnavailableItemRecordStore::Message(std::string_view key) {
  // Without a service the caller gets the raw key, such as "items.unavailable".
  return localization_ ? localization_->GetText(key, kTable) : std::string(key);
}

bool UnavailableItemRecordStore::TrySubmit(const ItemRecordSubmission* submission, std::string& message) {
  // The null test must come first, since the later ones dereference submission.
  const bool incomplete = submission == nullptr || text::IsBlank(submission->EntryId) ||
                          text::IsBlank(submission->Text2) || text::IsBlank(submission->Text4);
  message = Message(incomplete ? kIncompleteKey : kUnavailableKey);
  return false;
}

bool UnavailableItemRecordStore::TryRemove(std::string_view, std::string& message) {
  message = Message(kChangeUnavailableKey);
  return false;
}

bool UnavailableItemRecordStore::TryChange(std::string_view, std::string_view newText, std::string& message) {
  message = Message(text::IsBlank(newText) ? kEmptyTextKey : kChangeUnavailableKey);
  return false;
}

}  // namespace velmora::learning
