#pragma once

namespace velmora {

// Set by the loading flow when it brings the user back to the main viewer
// with a selection to frame; the viewer reads it when it is shown. The flag
// belongs to the running engine (a new runtime starts with false).
class ViewerReturnFlag {
 public:
  static bool Value();
  static void Set(bool value);
  // Sets the flag; IsViewerReturn answers it and clears it, so one setting
  // is seen at most once.
  static void SetViewerReturn() { Set(true); }
  static bool IsViewerReturn();
};

}  // namespace velmora
