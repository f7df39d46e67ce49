/*
 * Wraps dlopen and dlsym, reporting failures as text in the caller's error string.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary SharedLibrary::Open(const char* soname, std::string& error) {
  SharedLibrary library;
  library.soname_ = soname;
  library.handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library.handle_) {
    const char* reason = dlerror();
    error = std::string("Cannot load ") + soname + ": " + (reason ? reason : "unknown error");
  }
  return library;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
  // Leaves error alone, so the message from a failed Open survives later Bind calls.
  if (!handle_) return nullptr;
  dlerror();
  void* symbol = dlsym(handle_, name);
  // Several binds sharing one string report the first missing function.
  if (!symbol && error.empty()) error = soname_ + " has no function " + name;
  return symbol;
}

}  // namespace engine
