/*
 * Maps each request outcome to a string literal spelled like its enumerator; a value outside the
 * enumeration passes the switch and gives "Unknown" rather than null.
 */
#include "engine/web/WebRequestResult.h"

namespace engine {

const char* WebRequestResultName(WebRequestResult result) {
  switch (result) {
    case WebRequestResult::InProgress:
      return "InProgress";
    case WebRequestResult::Success:
      return "Success";
    case WebRequestResult::ConnectionError:
      return "ConnectionError";
    case WebRequestResult::ProtocolError:
      return "ProtocolError";
    case WebRequestResult::DataProcessingError:
      return "DataProcessingError";
  }
  return "Unknown";
}

}  // namespace engine
