#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "learning/LessonTargetFlags.h"

namespace velmora::learning {

// Turns the compact names of lesson texts into structure names.
class IStructureGroupResolver {
 public:
  virtual ~IStructureGroupResolver() = default;

  // The structure names the expressions stand for, each once (ignoring case).
  // An expression with the exclusion marker removes its names from what the
  // expressions before it gave.
  virtual std::vector<std::string> ExpandNames(const std::vector<std::string>& expressions) = 0;
  // The target flags of a group; the default for anything that is no group.
  virtual LessonTargetFlags GetTargetFlags(std::string_view groupName) = 0;
};

}  // namespace velmora::learning
