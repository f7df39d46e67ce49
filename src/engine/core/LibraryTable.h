#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace engine {

// A table of functions (`Table`, a struct of function pointers) taken from a
// shared library once, by whichever thread asks first; later callers wait
// for that load and get the same table, or the same error.
template <class Table>
class LibraryTable {
 public:
  // Fills the table from the open library; false with `error` set when a
  // function is missing or the library cannot be used.
  using Binder = bool (*)(const SharedLibrary& library, Table& table, std::string& error);

  const Table* Load(const char* soname, Binder bind, std::string& error) {
    std::call_once(once_, [&] {
      auto library = SharedLibrary::Open(soname, error_);
      loaded_ = library.IsOpen() && bind(library, table_, error_);
    });
    if (!loaded_) {
      error = error_;
      return nullptr;
    }
    return &table_;
  }

  // The table once Load succeeded. Callers only reach this behind a
  // successful Load, so getting here without one is a fault in the program.
  const Table& Get(const char* library) const {
    if (!loaded_) {
      std::fprintf(stderr, "%s was used before it was loaded\n", library);
      std::abort();
    }
    return table_;
  }

 private:
  std::once_flag once_;
  Table table_;
  std::atomic<bool> loaded_ = false;
  std::string error_;
};

}  // namespace engine
