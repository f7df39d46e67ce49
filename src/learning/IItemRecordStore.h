#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "learning/ItemRecord.h"
#include "learning/ItemRecordSubmission.h"

namespace velmora::learning {

// Records the user attaches to a catalogue entry. The screens offer the
// feature only while IsEnabled; on a false answer they show the message.
class IItemRecordStore {
 public:
  virtual ~IItemRecordStore() = default;

  virtual bool IsEnabled() = 0;
  virtual bool TrySubmit(const ItemRecordSubmission* submission, std::string& message) = 0;
  virtual std::vector<ItemRecord> GetRecords(std::string_view entryId, std::string_view filter) = 0;
  virtual std::vector<std::string> GetNames() = 0;
  virtual bool TryRemove(std::string_view recordReference, std::string& message) = 0;
  virtual bool TryChange(std::string_view recordReference, std::string_view newText, std::string& message) = 0;
};

}  // namespace velmora::learning
