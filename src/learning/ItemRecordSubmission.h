#pragma once

#include <string>

namespace velmora::learning {

// What the lesson screen submits for the entry being played: the entry and
// four texts of its form (the second and fourth are required).
struct ItemRecordSubmission {
  std::string EntryId;
  std::string EntryTitle;
  std::string Text1;
  std::string Text2;
  std::string Text3;
  std::string Text4;
};

}  // namespace velmora::learning
