#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "learning/SectionDescriptor.h"
#include "learning/SectionEntry.h"

namespace velmora::learning {

// The lesson catalogue of the current language, with its sections and the
// rows each section screen shows. It always holds a catalogue (cached,
// built-in or empty); CatalogChanged is raised after it was replaced.
class IContentCatalog {
 public:
  virtual ~IContentCatalog() = default;

  virtual engine::Event<>& CatalogChanged() = 0;
  // The applied document's version, else the label of where it came from.
  virtual std::string CatalogVersion() const = 0;
  // Whether the catalogue came from the cache file or the content service.
  virtual bool IsRemoteContent() const = 0;
  virtual const std::vector<SectionDescriptor>& Sections() const = 0;
  // The section of the id (ignoring case); the first section for a blank or
  // unknown id.
  virtual SectionDescriptor GetSection(std::string_view sectionId) const = 0;
  // The rows of a section (blank: the default section); empty when unknown.
  virtual const std::vector<SectionEntry>& GetSectionEntries(std::string_view sectionId) const = 0;
  virtual bool TryGetSectionIdOfEntry(std::string_view entryId, std::string& sectionId) const = 0;
  // Text keys of the built-in section table.
  virtual std::string GetSectionTitleKey(std::string_view sectionId) const = 0;
  virtual std::string GetSectionSubtitleKey(std::string_view sectionId) const = 0;
  virtual std::string GetEntryTitleKey(std::string_view entryId) const = 0;
  // Fetches the current language's catalogue from the content service and,
  // when it is valid and the language still current, applies and caches it.
  // Completes normally whatever happens.
  virtual engine::Task<void> LoadCatalogAsync(engine::CancellationToken token) = 0;
};

}  // namespace velmora::learning
