/*
 * Reads only the first screen argument, while Count reports how many arguments came, zero for an
 * empty list.
 */
#include "main_viewer/ViewerShowArgs.h"

namespace velmora {

ViewerShowArgs ViewerShowArgs::From(const ScreenArgs& args) {
  ViewerShowArgs show;
  show.Count = static_cast<int>(args.Size());
  if (args.Empty()) return show;
  show.IsReturn = args.GetOr<bool>(0, false);
  if (!show.IsReturn) show.SelectionName = args.Get<std::string>(0);
  return show;
}

}  // namespace velmora
