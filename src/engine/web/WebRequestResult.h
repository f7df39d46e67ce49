#pragma once

namespace engine {

// How a web request ended, in the engine's terms.
enum class WebRequestResult {
  InProgress,           // not sent yet, or still running
  Success,              // an answer with a status below 400 arrived in full
  ConnectionError,      // no usable exchange: refused, unreachable, time-out, dropped, aborted
  ProtocolError,        // the server answered with a status of 400 or more
  DataProcessingError,  // the answer arrived but its download handler could not take it
};

const char* WebRequestResultName(WebRequestResult result);

}  // namespace engine
