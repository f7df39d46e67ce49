#pragma once

#include <string>

namespace velmora::learning {

// One listed record: ten texts whose roles the listing views fix, and a status.
struct ItemRecord {
  static constexpr const char* kOpenStatus = "open";

  std::string Text1;
  std::string Text2;
  std::string Text3;
  std::string Text4;
  std::string Text5;
  std::string Text6;
  std::string Text7;
  std::string Text8;
  std::string Text9;
  std::string Text10;
  std::string Status = kOpenStatus;
};

}  // namespace velmora::learning
