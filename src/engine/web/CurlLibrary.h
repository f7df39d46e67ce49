#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

// The libcurl functions the web driver calls, taken from libcurl when the
// process sends its first request. A run that sends none (offline, or with
// no server configured) never loads libcurl nor the TLS, Kerberos and LDAP
// libraries it links.
#define VELMORA_CURL_FUNCTIONS(X)                                                                       \
  X(easy_cleanup) X(easy_getinfo) X(easy_init) X(easy_pause) X(easy_setopt) X(easy_strerror)          \
  X(global_init) X(multi_add_handle) X(multi_cleanup) X(multi_info_read) X(multi_init) X(multi_perform) \
  X(multi_poll) X(multi_remove_handle) X(multi_setopt) X(multi_wakeup) X(slist_append) X(slist_free_all)

class CurlLibrary {
 public:
  // Loads and initialises libcurl once, from whichever thread asks first
  // (later calls wait for it and return the same table); null, with the
  // reason in `error`, when it cannot be loaded.
  static const CurlLibrary* Load(std::string& error);

  // Starts Load on a thread of its own and returns at once, for a start that
  // will send requests: loading libcurl's libraries then goes on beside the
  // rest of the start instead of holding up the first request. Whatever the
  // load says is said again to the first Load.
  static void LoadInBackground();

  // The loaded table. Only code that holds a transfer calls it: a transfer
  // is prepared only after Load succeeded.
  static const CurlLibrary& Get();

#define VELMORA_CURL_SLOT(name) decltype(&::curl_##name) name = nullptr;
  VELMORA_CURL_FUNCTIONS(VELMORA_CURL_SLOT)
#undef VELMORA_CURL_SLOT
};

// The loaded libcurl functions: `Curl().easy_setopt(...)`.
inline const CurlLibrary& Curl() { return CurlLibrary::Get(); }

}  // namespace engine
