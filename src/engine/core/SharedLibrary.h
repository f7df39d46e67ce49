#pragma once

#include <string>

namespace engine {

// A shared library opened while the program runs rather than when it starts.
// The large libraries only some runs need (the window system's, the HTTP
// client's, each with dozens of libraries of its own) are opened this way, so
// a run that never opens a window or sends a request never maps them.
// A library, once open, stays open until the process ends: the functions
// taken from it may be called at any time, and such libraries keep threads
// and exit handlers of their own.
class SharedLibrary {
 public:
  // Opens `soname` with every symbol bound at once, so a library that cannot
  // work fails here, with the loader's message in `error`, and not later.
  static SharedLibrary Open(const char* soname, std::string& error);

  bool IsOpen() const { return handle_ != nullptr; }

  // Sets `slot` to the library's function `name`; false (and `error` naming
  // the function, if no earlier error is there) when the library has none.
  template <class Function>
  bool Bind(Function*& slot, const char* name, std::string& error) const {
    slot = reinterpret_cast<Function*>(Symbol(name, error));
    return slot != nullptr;
  }

 private:
  void* Symbol(const char* name, std::string& error) const;

  void* handle_ = nullptr;
  std::string soname_;
};

}  // namespace engine
