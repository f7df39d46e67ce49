// The lesson catalogue: the same document as the content service sends it
// and as the cache file holds it, read by the catalogue from the cache at
// start, applied as the service's answer (which rewrites the cache), and
// walked the way the section and entry screens walk it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzEngine.h"
#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "learning/CatalogCacheFile.h"
#include "learning/CatalogFile.h"
#include "learning/ContentCatalog.h"
#include "learning/StructureInfoTable.h"
#include "learning/support/ScriptedContentSource.h"
#include "ui/ShellTestSupport.h"

namespace {

using namespace velmora;
using namespace velmora::learning;

void Walk(ContentCatalog& catalog) {
  (void)catalog.CatalogVersion();
  for (const auto& section : catalog.Sections()) {
    (void)catalog.GetSection(section.Id());
    (void)catalog.GetSectionTitleKey(section.Id());
    (void)catalog.GetSectionSubtitleKey(section.Id());
    for (const auto& row : catalog.GetSectionEntries(section.Id())) {
      if (!catalog.GetEntry(row.Id())) __builtin_trap();
      std::string sectionId;
      (void)catalog.TryGetSectionIdOfEntry(row.Id(), sectionId);
    }
  }
  for (const auto& entry : catalog.Entries()) {
    if (!entry) __builtin_trap();
    (void)catalog.GetEntryTitleKey(entry->Id);
    (void)ContentCatalog::GetSectionKey(*entry);
    (void)catalog.FormatEntryNumber(ContentCatalog::GetEntrySortKey(*entry), 1);
    (void)ContentCatalog::StripMarkup(entry->Title);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzEngine::Get().Clear();
  engine::PlayerPrefs::DeleteAll();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto cache = CatalogCacheFile::GetCatalogCacheFilePath("ru");
  if (!engine::files::WriteAtomically(cache, text)) __builtin_trap();

  auto log = std::make_shared<ConsoleLogService>();
  auto source = std::make_shared<learning::testing::ScriptedContentSource>();
  auto localization = std::make_shared<velmora::testing::FakeLocalization>();
  localization->code = "ru";
  auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  auto catalog = std::make_shared<ContentCatalog>(source, settings, localization, log,
                                                  std::make_shared<StructureInfoTable>(log, nullptr));
  Walk(*catalog);

  // The same text as the service's answer, and as a built-in catalogue file.
  if (auto document = engine::json::TryDeserialize<CatalogDocument>(text)) {
    (void)ContentCatalog::ValidateCatalog(&*document, "ru");
    (void)ContentCatalog::ValidateCatalog(&*document, "en");
    (void)ContentCatalog::BuildSections(document->Sections, document->Entries, true);
    auto load = catalog->LoadCatalogAsync({});
    if (source->calls.empty()) __builtin_trap();
    source->Answer(0, *document);
    if (!load.IsCompleted() || load.IsFaulted()) __builtin_trap();
    Walk(*catalog);
  }
  if (auto file = engine::json::TryDeserialize<CatalogFile>(text)) {
    (void)ContentCatalog::BuildSections({}, file->Entries, false);
  }
  localization->SetLanguage("en");
  Walk(*catalog);
  catalog->Dispose();
  // A load still waiting for the service ends, as a real request would.
  for (std::size_t i = 0; i < source->calls.size(); ++i) source->Fail(i, 503, "unavailable");
  std::error_code ignored;
  std::filesystem::remove(cache, ignored);
  return 0;
}
