#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Text.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora {

// Other names of structures (Latin terms, everyday words, in any language),
// found ignoring letter case (Cyrillic too).
class IStructureNameDictionary {
 public:
  virtual ~IStructureNameDictionary() = default;
  // The catalogue names a name stands for (both sides of a paired
  // structure); empty when the dictionary does not know it.
  virtual std::vector<std::string> FindStructures(std::string_view name) const = 0;
  virtual std::size_t Count() const = 0;
};

// The name dictionary text:
//   { "Names": [ { "Name": "Kneecap", "Structure": "Patella" },
//                { "Name": "Коленная чашечка", "Structure": "Patella" }, ... ] }
// A structure is a catalogue name, or the name of a paired structure
// without its side suffix (then it stands for both sides). Entries naming no
// catalogue structure are left out (logged); the first entry of a name wins.
class StructureNameDictionary : public IStructureNameDictionary {
 public:
  static constexpr std::string_view kResourcePath = "scene/name_dictionary";
  // Used when the built-in text is missing.
  static constexpr std::string_view kBuiltInFallback = R"({ "Names": [] })";

  // The built-in text, or the fallback when it is missing; an unreadable
  // text is logged and gives an empty dictionary.
  static std::shared_ptr<StructureNameDictionary> LoadBuiltIn(const StructureCatalog& catalog, ILogService* log);
  static std::shared_ptr<StructureNameDictionary> Parse(std::string_view text, const StructureCatalog& catalog,
                                                        ILogService* log);

  std::vector<std::string> FindStructures(std::string_view name) const override;
  std::size_t Count() const override { return names_.size(); }

 private:
  std::unordered_map<std::string, std::vector<std::string>, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>
      names_;
};

}  // namespace velmora
