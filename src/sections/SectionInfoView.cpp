/*
 * Fills three labels from a section id and an entry id that the view keeps while it is disabled.
 * SetSection, a language change and a catalogue change all end in RefreshTexts, which looks
 * everything up again from those two ids. OnEnable finds the elements and subscribes, and
 * OnDisable undoes both. RefreshTexts skips labels that are not there, so ids may be set before
 * the view is enabled and appear once it is.
 */
#include "sections/SectionInfoView.h"

#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "learning/SectionTable.h"
#include "sections/CatalogueRows.h"
#include "sections/SectionsTexts.h"
#include "ui/layout/SectionNavBar.h"

namespace velmora::sections {

namespace text = engine::text;
using learning::SectionTable;

std::string SectionInfoView::DefaultEntryId() {
  // The default section must have at least one entry in the built-in table, since front() on an
  // empty range is undefined.
  return SectionTable::GetEntriesOfSection(SectionTable::DefaultSectionId()).front().Id();
}

void SectionInfoView::Construct(std::shared_ptr<learning::IContentCatalog> catalog,
                                std::shared_ptr<INavigationService> navigation) {
  catalog_ = std::move(catalog);
  // Kept as a weak pointer, so the view does not prolong the life of the navigation service.
  navigation_ = navigation;
  sectionId_ = SectionTable::DefaultSectionId();
  entryId_ = DefaultEntryId();
}

void SectionInfoView::OnEnable() {
  ScreenView::OnEnable();
  auto root = DocumentRoot();
  if (!root) return;
  sectionLine_ = root->Q<engine::ui::Label>(Names::SectionLine);
  entryLine_ = root->Q<engine::ui::Label>(Names::EntryLine);
  note_ = root->Q<engine::ui::Label>(Names::Note);
  auto navigation = navigation_.lock();
  // The bar is installed once per document root. Enabling again with the same root, or without a
  // navigation service, only marks the current item.
  if (navigation && navBarRoot_ != root.get()) {
    SectionNavBar::InstallSectionNavBar(root.get(), navigation, SectionNavBar::CatalogueItem);
    navBarRoot_ = root.get();
  } else {
    SectionNavBar::MarkCurrentSection(root.get(), SectionNavBar::CatalogueItem);
  }
  back_ = root->Q<engine::ui::Button>(Names::Back);
  if (back_) backToken_ = back_->Clicked().Add([this] { BackClicked.Invoke(); });
  if (Localization()) languageToken_ = Localization()->LanguageChanged().Add([this] { RefreshTexts(); });
  if (catalog_) catalogToken_ = catalog_->CatalogChanged().Add([this] { RefreshTexts(); });
  RefreshTexts();
}

void SectionInfoView::OnDisable() {
  // The handlers capture this, so they must be detached while the button, localization and
  // catalogue are still at hand; the pointers are cleared only afterwards.
  if (back_ && backToken_) back_->Clicked().Remove(backToken_);
  if (Localization() && languageToken_) Localization()->LanguageChanged().Remove(languageToken_);
  if (catalog_ && catalogToken_) catalog_->CatalogChanged().Remove(catalogToken_);
  backToken_ = languageToken_ = catalogToken_ = {};
  back_ = nullptr;
  sectionLine_ = entryLine_ = note_ = nullptr;
  ScreenView::OnDisable();
}

void SectionInfoView::SetSection(std::string_view sectionId, std::string_view entryId) {
  sectionId_ = text::IsBlank(sectionId) ? SectionTable::DefaultSectionId() : std::string(sectionId);
  entryId_ = text::IsBlank(entryId) ? DefaultEntryId() : std::string(entryId);
  RefreshTexts();
}

void SectionInfoView::RefreshTexts() {
  const SectionsTexts texts(LocalizationPtr());
  // Section, entries and title key each come from the catalogue when there is one, and from the
  // built-in table otherwise.
  const learning::SectionDescriptor descriptor =
      catalog_ ? catalog_->GetSection(sectionId_) : SectionTable::FindSectionEntries(sectionId_);
  std::vector<learning::SectionEntry> entries;
  if (catalog_) {
    entries = catalog_->GetSectionEntries(descriptor.Id());
  } else {
    auto builtIn = SectionTable::GetEntriesOfSection(descriptor.Id());
    entries.assign(builtIn.begin(), builtIn.end());
  }
  learning::SectionEntry entry;
  // An entry id not found in the section shows the section's first entry. entryId_ itself stays as
  // it was, so a later catalogue change can still match it.
  if (!entries.empty()) entry = entries.front();
  for (const auto& candidate : entries) {
    if (candidate.Id() == entryId_) {
      entry = candidate;
      break;
    }
  }
  if (sectionLine_) {
    const std::string title = texts.SectionTitle(descriptor);
    // With the fallback text, a section titled Heart reads: From the section “Heart”.
    sectionLine_->SetText(
        text::Replace(texts.LocalizeOr(Texts::SectionLineKey, Texts::SectionLineFallback), "{0}", title));
  }
  if (entryLine_) {
    const std::string key =
        catalog_ ? catalog_->GetEntryTitleKey(entry.Id()) : SectionTable::GetSectionEntryKey(entry.Id());
    entryLine_->SetText(CatalogueRows::FormatNumberLabel(entry.Label(), texts) + std::string(Texts::Separator) +
                        texts.LocalizeCatalog(key, entry.Title()));
  }
  if (note_) note_->SetText(texts.LocalizeOr(Texts::NoteKey, Texts::NoteFallback));
}

}  // namespace velmora::sections
