// The files of the localization package, below assets/localization:
//
//   locales.json        the available locales, in menu order, and the one to
//                       start with when the system's language is not among them:
//     { "default": "ru",
//       "locales": [ { "code": "ru", "name": "Русский" }, { "code": "en", "name": "English" } ] }
//
//   <table>/<code>.json one string table in one locale, entries in order:
//     { "table": "UI", "locale": "en",
//       "entries": [ { "key": "settings.title", "value": "Settings" }, ... ] }
//
// Names are read ignoring case; "table" and "locale" are optional checks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace engine::localization {

struct LocaleFileEntry {
  std::string Code;
  std::string Name;
};
VELMORA_JSON_RECORD(LocaleFileEntry, Code, Name)

struct LocalesFile {
  std::string Default;
  std::vector<LocaleFileEntry> Locales;
};
VELMORA_JSON_RECORD(LocalesFile, Default, Locales)

struct StringTableFileEntry {
  std::string Key;
  std::string Value;
};
VELMORA_JSON_RECORD(StringTableFileEntry, Key, Value)

struct StringTableFile {
  std::string Table;
  std::string Locale;
  std::vector<StringTableFileEntry> Entries;
};
VELMORA_JSON_RECORD(StringTableFile, Table, Locale, Entries)

}  // namespace engine::localization
