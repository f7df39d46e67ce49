#pragma once

#include <string>

namespace velmora {

// A yes/no question in the caller's own words: the title, the text and the
// captions of the confirming and the other button, already in the user's
// language. A blank text stands for the dialog's own one.
struct ConfirmQuestion {
  std::string Title;
  std::string Text;
  std::string Yes;
  std::string No;
};

}  // namespace velmora
