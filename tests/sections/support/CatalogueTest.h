/*
 * Supplies a fixture for section screens that read a catalogue the test writes. CatalogueFakes
 * holds the two fake catalogues and a real progress store, binds them in the container and
 * registers the panel and info screens. CatalogueTest adds this on top of SectionsTest, whose
 * constructor has already bound the sections' fakes, and binds the real settings classes. Tests
 * fill the fakes through the fixture's reference members, and the presenters meet that data
 * through the bound interfaces.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "learning/IContentCatalog.h"
#include "learning/IEntryCatalog.h"
#include "learning/ProgressStore.h"
#include "learning/SectionTable.h"
#include "sections/SectionInfoPresenter.h"
#include "sections/SectionPanelPresenter.h"
#include "sections/support/SectionsTest.h"

namespace velmora::testing {

// A catalogue of sections and entries the test writes; its keys are the
// section table's.
class FakeContentCatalog final : public learning::IContentCatalog {
 public:
  engine::Event<>& CatalogChanged() override { return changed; }
  std::string CatalogVersion() const override { return "test"; }
  bool IsRemoteContent() const override { return false; }
  const std::vector<learning::SectionDescriptor>& Sections() const override { return sections; }
  // Ids match ignoring case. An unknown id does not fail: it gets the first section the test
  // wrote, or the first of the section table when the test wrote none. A test about an unknown
  // section has to look at which descriptor came back.
  learning::SectionDescriptor GetSection(std::string_view id) const override {
    for (const auto& section : sections) {
      if (engine::text::EqualsIgnoreCase(section.Id(), id)) return section;
    }
    return sections.empty() ? learning::SectionTable::AllSections()[0] : sections.front();
  }
  // Unlike GetSection, this lookup is case-sensitive, because the ids are plain map keys: entries
  // stored under "bones" are not found for "Bones". The empty list is static because a reference
  // is returned and must outlive the call.
  const std::vector<learning::SectionEntry>& GetSectionEntries(std::string_view id) const override {
    static const std::vector<learning::SectionEntry> none;
    auto found = entries.find(std::string(id));
    return found != entries.end() ? found->second : none;
  }
  bool TryGetSectionIdOfEntry(std::string_view entryId, std::string& sectionId) const override {
    return learning::SectionTable::GetSectionDescriptors(entryId, sectionId);
  }
  std::string GetSectionTitleKey(std::string_view id) const override {
    return learning::SectionTable::GetSectionEntryTitleKey(id);
  }
  // As the content catalogue answers: the table's title key for its own
  // sections only.
  std::string GetSectionSubtitleKey(std::string_view id) const override {
    return learning::SectionTable::TryGetBuiltInSection(id) ? learning::SectionTable::GetSectionEntryIconKey(id)
                                                             : std::string();
  }
  std::string GetEntryTitleKey(std::string_view id) const override {
    return learning::SectionTable::GetSectionEntryKey(id);
  }
  engine::Task<void> LoadCatalogAsync(engine::CancellationToken) override { co_return; }

  std::vector<learning::SectionDescriptor> sections;
  std::map<std::string, std::vector<learning::SectionEntry>> entries;
  engine::Event<> changed;
};

// Catalogue items by id (ignoring case).
class FakeEntryCatalog final : public learning::IEntryCatalog {
 public:
  learning::CatalogEntryPtr GetEntry(std::string_view id) override {
    // A blank id matches nothing, even if an item was added with an empty id.
    if (engine::text::IsBlank(id)) return nullptr;
    for (const auto& entry : entries) {
      if (engine::text::EqualsIgnoreCase(entry->Id, id)) return entry;
    }
    return nullptr;
  }
  const std::vector<learning::CatalogEntryPtr>& Entries() override { return entries; }
  // A listable item: an id, a body and one content key.
  learning::CatalogEntry& Add(std::string id, std::string title, std::string subtitle = "", std::string body = "text") {
    // The item is held by a shared pointer, so the returned reference stays valid when the vector
    // grows, and a test can set further fields after adding. Duplicate ids are accepted; GetEntry
    // then returns the one added first.
    auto entry = std::make_shared<learning::CatalogEntry>();
    entry->Id = std::move(id);
    entry->Title = std::move(title);
    entry->Subtitle = std::move(subtitle);
    entry->Body = std::move(body);
    entry->ContentIds = {"bone_system"};
    entries.push_back(entry);
    return *entry;
  }
  std::vector<learning::CatalogEntryPtr> entries;
};

// A catalogue the test writes and real progress over the preferences, with
// the section screens registered.
struct CatalogueFakes {
  void Bind(engine::Container& container, ScreenRegistry& registry) {
    container.Bind<learning::IContentCatalog>().FromInstance(catalog);
    container.Bind<learning::IEntryCatalog>().FromInstance(entries);
    container.Bind<learning::IProgressStore>().FromInstance(progress);
    registry.Add(ScreenRegistration::RegisterScreenPair<sections::SectionPanelView, sections::SectionPanelPresenter>(
        "SectionPanelView"));
    registry.Add(ScreenRegistration::RegisterScreenPair<sections::SectionInfoView, sections::SectionInfoPresenter>(
        "SectionInfoView"));
  }

  std::shared_ptr<FakeContentCatalog> catalog = std::make_shared<FakeContentCatalog>();
  std::shared_ptr<FakeEntryCatalog> entries = std::make_shared<FakeEntryCatalog>();
  std::shared_ptr<learning::ProgressStore> progress = std::make_shared<learning::ProgressStore>();
};

// The sections' shell with the catalogue and the settings over the preferences.
class CatalogueTest : public SectionsTest {
 protected:
  // The base constructor has finished and catalogue_ is built before this body runs, so the
  // container, the registry and the fakes exist when they are bound together.
  CatalogueTest() {
    catalogue_.Bind(container_, *registry_);
    container_.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    container_.Bind<ISettingsService>().To<SettingsService>().AsSingle();
  }
  // Resolves through the interface, so a test changes the same single instance that the container
  // gives the screens.
  ISettingsService& Settings() { return *container_.Resolve<ISettingsService>(); }

  CatalogueFakes catalogue_;
  // These are references to the pointers inside catalogue_, not copies, so catalogue_ must stay
  // declared above them.
  std::shared_ptr<FakeContentCatalog>& catalog_ = catalogue_.catalog;
  std::shared_ptr<FakeEntryCatalog>& entries_ = catalogue_.entries;
  std::shared_ptr<learning::ProgressStore>& progress_ = catalogue_.progress;
};

}  // namespace velmora::testing
