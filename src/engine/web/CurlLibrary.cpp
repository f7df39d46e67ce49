#include "engine/web/CurlLibrary.h"

#include <future>
#include <mutex>

#include "engine/core/LibraryTable.h"

namespace engine {

namespace {

LibraryTable<CurlLibrary>& Loaded() {
  static LibraryTable<CurlLibrary> loaded;
  return loaded;
}

bool Bind(const SharedLibrary& library, CurlLibrary& table, std::string& error) {
  bool ok = true;
#define VELMORA_CURL_BIND(name) ok = library.Bind(table.name, "curl_" #name, error) && ok;
  VELMORA_CURL_FUNCTIONS(VELMORA_CURL_BIND)
#undef VELMORA_CURL_BIND
  if (ok && table.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    error = "libcurl could not be initialised";
    ok = false;
  }
  return ok;
}

}  // namespace

const CurlLibrary* CurlLibrary::Load(std::string& error) { return Loaded().Load(VELMORA_CURL_SONAME, Bind, error); }

void CurlLibrary::LoadInBackground() {
  static std::once_flag started;
  std::call_once(started, [] {
    // The future of std::async waits for the load when the process ends, so
    // an early exit never unloads the program under a load in progress.
    static auto loading = std::async(std::launch::async, [] {
      std::string error;
      Load(error);
    });
  });
}

const CurlLibrary& CurlLibrary::Get() { return Loaded().Get("libcurl"); }

}  // namespace engine
