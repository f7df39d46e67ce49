/*
 * Fills one process-wide table of SDL function pointers by name for Load, which has to succeed
 * before Get is of use.
 */
#include "engine/desktop/SdlLibrary.h"

#include "engine/core/LibraryTable.h"

namespace engine {

namespace {

LibraryTable<SdlLibrary>& Loaded() {
  static LibraryTable<SdlLibrary> loaded;
  return loaded;
}

bool Bind(const SharedLibrary& library, SdlLibrary& table, std::string& error) {
  bool ok = true;
// Bind stands before ok so that one failed name does not stop the later ones from being bound.
#define VELMORA_SDL_BIND(name) ok = library.Bind(table.name, "SDL_" #name, error) && ok;
  VELMORA_SDL_FUNCTIONS(VELMORA_SDL_BIND)
#undef VELMORA_SDL_BIND
  std::string missing;
#define VELMORA_SDL_BIND_OPTIONAL(name) library.Bind(table.name, "SDL_" #name, missing);
  VELMORA_SDL_OPTIONAL_FUNCTIONS(VELMORA_SDL_BIND_OPTIONAL)
#undef VELMORA_SDL_BIND_OPTIONAL
  return ok;
}

}  // namespace

const SdlLibrary* SdlLibrary::Load(std::string& error) { return Loaded().Load(VELMORA_SDL2_SONAME, Bind, error); }

const SdlLibrary& SdlLibrary::Get() { return Loaded().Get("SDL"); }

}  // namespace engine
