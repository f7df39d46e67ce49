#pragma once

#include <cstddef>
#include <string>

#include "home/ItemOpenRequest.h"
#include "home/QuizLaunchArgument.h"
#include "ui/screens/ScreenArgs.h"

namespace velmora {

// The argument list of LoadingScreenView, read by position by the item
// opener (a missing element, or one of another type, takes its default):
//   0  ItemOpenRequest (item path, nothing else read) or the content id text
//   1  payload text handed to the main viewer (none when absent)
//   2  bool: focus the model at the end of the load (default true)
//   3  bool: one more visibility notice after the structures show (true)
//   4  bool: go back instead of opening a screen once loaded (false)
//   5  not read
//   6  bool: reset the camera view when ready; with 4 also marks the
//      viewer return (false)
//   any  the first QuizLaunchArgument (or quiz start options) anywhere
//      opens the quiz screen instead of the main viewer (by convention 7)
// The builders give the forms the program uses.
struct LoadingScreenArgs {
  static constexpr std::size_t ContentIndex = 0;
  static constexpr std::size_t PayloadIndex = 1;
  static constexpr std::size_t FocusIndex = 2;
  static constexpr std::size_t NotifyIndex = 3;
  static constexpr std::size_t ReturnIndex = 4;
  static constexpr std::size_t ResetViewIndex = 6;
  static constexpr std::size_t QuizIndex = 7;

  // Opens a content selection in the viewer with the camera view reset.
  static ScreenArgs OpenSelection(const std::string& contentId);
  // Loads the quiz's scene selection, then opens the quiz screen.
  static ScreenArgs OpenQuiz(const std::string& selection, const QuizLaunchArgument& quiz);
  // Loads the content and goes back to the viewer with the return marked.
  static ScreenArgs ReturnToRegion(const std::string& contentId);
  // Opens the content with a payload (a structure to select) for the viewer.
  static ScreenArgs OpenWithPayload(const std::string& contentId, const std::string& payload);
  // Opens one catalogue item on the lesson screen.
  static ScreenArgs OpenItem(const std::string& itemId);
};

}  // namespace velmora
