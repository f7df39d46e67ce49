/*
 * Drives the section screen around one remembered value, sectionId_. Opening, a swipe, a pager
 * dot, a language change and a catalogue change can all lead to Load, which saves the route,
 * cancels the load before it, shows a loading state and starts LoadAsync. That builds the rows,
 * waits for their pictures and hands the view one finished record, unless its token was cancelled
 * meanwhile. The handlers are attached from Open until Close or disposal.
 */
#include "sections/SectionPanelPresenter.h"

#include "app/prefs/ContentSelectionPrefs.h"
#include "engine/core/Text.h"
#include "home/HomeScreenNames.h"
#include "home/LoadingScreenArgs.h"
#include "learning/ContentCatalog.h"
#include "learning/SectionTable.h"
#include "scene/names/ContentLanguage.h"
#include "sections/CatalogueQuiz.h"
#include "sections/CatalogueRows.h"
#include "sections/EntryListView.h"
#include "sections/EntryPictureSources.h"
#include "sections/ScreenRoutes.h"
#include "sections/SectionInfoView.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora::sections {

namespace text = engine::text;

SectionPanelPresenter::SectionPanelPresenter(
    std::shared_ptr<INavigationService> navigation, std::shared_ptr<SectionPanelView> view,
    std::shared_ptr<learning::IEntryCatalog> entries, std::shared_ptr<learning::IContentCatalog> catalog,
    std::shared_ptr<learning::IProgressStore> progress, std::shared_ptr<ILocalizationService> localization,
    std::shared_ptr<IRemoteImageCache> images, std::shared_ptr<ISettingsService> settings,
    std::shared_ptr<learning::IItemRecordStore> records, std::shared_ptr<IUserStateService> users,
    std::shared_ptr<learning::IStructureGroupResolver> groups, std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      entries_(std::move(entries)),
      catalog_(std::move(catalog)),
      progress_(std::move(progress)),
      localization_(std::move(localization)),
      images_(std::move(images)),
      settings_(std::move(settings)),
      records_(std::move(records)),
      users_(std::move(users)),
      groups_(std::move(groups)),
      sectionId_(learning::SectionTable::DefaultSectionId()) {}

void SectionPanelPresenter::Open(const ScreenArgs& args) {
  // The way back to this screen (after an item opened, or failed to) shows
  // the section the user paged to, not the one the screen opened with.
  if (!opened_) {
    auto id = args.Get<std::string>(0);
    sectionId_ = id && !text::IsBlank(*id) ? *id : learning::SectionTable::DefaultSectionId();
  }
  opened_ = true;
  Subscribe();
  view_->ShowScreenView();
  Load();
}

void SectionPanelPresenter::Close() {
  // Cancelled first, so that a load still waiting for pictures does not fill the view after it was
  // hidden.
  CancelLoad();
  view_->HideScreenView();
  Unsubscribe();
}

// Covers disposal without a Close; after a Close both calls find nothing left to do.
void SectionPanelPresenter::OnDispose() {
  CancelLoad();
  Unsubscribe();
}

void SectionPanelPresenter::Subscribe() {
  // Open may come again without a Close, and a second set of handlers would run every action
  // twice.
  if (subscribed_) return;
  subscribed_ = true;
  // Unsubscribe removes these tokens by position, so the order here must match the indices there.
  // A new handler goes at the end: SectionChosen, the eleventh, is tokens_[10].
  tokens_ = {
      view_->BackClicked.Add([this] { Navigation().ResetAndOpen<EntryListView>(); }),
      view_->EntryClicked.Add([this](const std::string& id) { OnEntryClicked(id); }),
      view_->SectionStepRequested.Add([this](int step) { OnSectionStep(step); }),
      view_->NavHomeClicked.Add([this] { Navigation().OpenByName(ScreenRoutes::Home); }),
      view_->NavCatalogClicked.Add([this] { Navigation().Open<EntryListView>(); }),
      view_->NavViewerClicked.Add([this] {
        // The selection is read at the press, not when the handler is attached.
        Navigation().Open<LoadingScreenView>(
            LoadingScreenArgs::OpenSelection(ContentSelectionPrefs::GetContentSelection()));
      }),
      view_->NavSearchClicked.Add([this] { Navigation().OpenByName(HomeScreenNames::Search); }),
      view_->NavProfileClicked.Add([this] { Navigation().OpenByName(ScreenRoutes::Profile); }),
      localization_->LanguageChanged().Add([this] { Load(); }),
      catalog_->CatalogChanged().Add([this] { Load(); }),
      view_->SectionChosen.Add([this](int index) { OnSectionChosen(index); }),
  };
}

void SectionPanelPresenter::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  view_->BackClicked.Remove(tokens_[0]);
  view_->EntryClicked.Remove(tokens_[1]);
  view_->SectionStepRequested.Remove(tokens_[2]);
  view_->NavHomeClicked.Remove(tokens_[3]);
  view_->NavCatalogClicked.Remove(tokens_[4]);
  view_->NavViewerClicked.Remove(tokens_[5]);
  view_->NavSearchClicked.Remove(tokens_[6]);
  view_->NavProfileClicked.Remove(tokens_[7]);
  localization_->LanguageChanged().Remove(tokens_[8]);
  catalog_->CatalogChanged().Remove(tokens_[9]);
  view_->SectionChosen.Remove(tokens_[10]);
  tokens_.clear();
}

void SectionPanelPresenter::CancelLoad() {
  if (!loadSource_) return;
  loadSource_->Cancel();
  // An empty source means there is nothing to cancel, which makes repeated calls harmless.
  loadSource_.reset();
}

void SectionPanelPresenter::Load() {
  // Saved before the loading starts, so the route is recorded even if this load is cancelled.
  SaveRoute();
  CancelLoad();
  // Each load has its own source, so cancelling the previous load does not touch this one.
  loadSource_ = std::make_unique<engine::CancellationTokenSource>();
  auto token = loadSource_->Token();
  ShowLoadingState();
  loading_ = RunSafeAsync([this, token]() { return LoadAsync(token); }, std::string(LoadOperation));
}

void SectionPanelPresenter::SaveRoute() {
  bool changed = false;
  if (settings_->GetLastRoute() != RouteId) {
    settings_->SetLastRoute(RouteId);
    changed = true;
  }
  if (settings_->GetLastSection() != sectionId_) {
    settings_->SetLastSection(sectionId_);
    changed = true;
  }
  // One save covers both values, and an unchanged route causes none. LoadAsync can therefore call
  // this again after Load did. The save is not awaited.
  if (changed) settings_->SaveSettingsAsync().Forget();
}

// Gives the pager position, comparing ids without regard to case. A blank or unknown id gives 0,
// the first section.
int SectionPanelPresenter::IndexOf(const learning::SectionDescriptor& descriptor) const {
  const auto& sections = catalog_->Sections();
  if (text::IsBlank(descriptor.Id())) return 0;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (text::EqualsIgnoreCase(sections[i].Id(), descriptor.Id())) return static_cast<int>(i);
  }
  return 0;
}

std::string SectionPanelPresenter::Caption(const learning::SectionDescriptor& descriptor) const {
  if (learning::ContentCatalog::IsQuizSection(descriptor.Id())) {
    return TextsOf().LocalizeOr(Texts::QuizCaptionKey, Texts::QuizCaptionFallback);
  }
  return TextsOf().LocalizeOr(Texts::CaptionKey, Texts::CaptionFallback);
}

std::string SectionPanelPresenter::SectionTitle(const learning::SectionDescriptor& descriptor) const {
  return TextsOf().SectionTitle(descriptor);
}

void SectionPanelPresenter::ShowLoadingState() {
  const auto descriptor = catalog_->GetSection(sectionId_);
  const auto texts = TextsOf();
  view_->ShowLoading(Caption(descriptor), SectionTitle(descriptor),
                     texts.LocalizeOr(Texts::LoadingKey, EntryListView::DefaultMessage), IndexOf(descriptor),
                     static_cast<int>(catalog_->Sections().size()));
}

// Builds a full row with progress when the entry catalogue holds a complete item, and otherwise a
// plain row with just the label and the catalogue's title. Both paths return a row, so the rows
// keep the numbering and order of the section's entries.
std::optional<EntryRow> SectionPanelPresenter::BuildRow(const learning::SectionEntry& entry, int position,
                                                        const learning::EntryIdSet& completed) const {
  const auto texts = TextsOf();
  // An entry without a label is numbered by its position counted from 1, so the third entry gets
  // the fallback with 3 put in.
  const std::string source = text::IsBlank(entry.Label())
                                 ? text::Replace(CatalogueRows::NumberFallback, "{0}", std::to_string(position))
                                 : entry.Label();
  // The catalogue numbers a quiz as a quiz: only a lesson's label is the
  // lesson number label.
  const bool quiz = learning::ContentCatalog::IsQuizSection(sectionId_);
  const std::string label = quiz ? source : CatalogueRows::FormatNumberLabel(source, texts);
  auto item = entries_->GetEntry(entry.Id());
  // An item lacking its id, body or content ids is treated here like one that was not found.
  if (item && !text::IsBlank(item->Id) && !text::IsBlank(item->Body) && !item->ContentIds.empty()) {
    return EntryRow(item->Id, label, item->Title, item->Subtitle, completed.count(item->Id) > 0,
                    EntryPictureSources::ForSectionPanel(*item), nullptr, progress_->GetProgress(item->Id), true);
  }
  return EntryRow(entry.Id(), label, texts.LocalizeCatalog(catalog_->GetEntryTitleKey(entry.Id()), entry.Title()), "",
                  false, {}, nullptr, 0.0f, false);
}

engine::Task<void> SectionPanelPresenter::LoadAsync(engine::CancellationToken token) {
  // The members are used again after the wait below, so the presenter has to outlive it.
  auto self = engine::KeepAlive(this);
  const auto descriptor = catalog_->GetSection(sectionId_);
  const auto& completed = progress_->CompletedIds();
  std::vector<EntryRow> rows;
  int position = 0;
  for (const auto& entry : catalog_->GetSectionEntries(descriptor.Id())) {
    if (auto row = BuildRow(entry, ++position, completed)) rows.push_back(std::move(*row));
  }
  rows = co_await CatalogueRows::LoadImagesAsync(std::move(rows), images_, LogPtr(), false, token);
  // A newer Load or a Close may have come while the pictures were loading. Going on would
  // overwrite the newer section's rows and set sectionId_ back.
  if (token.IsCancellationRequested()) co_return;
  const auto texts = TextsOf();
  SectionRecord record;
  record.SectionId = descriptor.Id();
  const bool quiz = learning::ContentCatalog::IsQuizSection(descriptor.Id());
  record.Caption = Caption(descriptor);
  record.Title = SectionTitle(descriptor);
  record.FooterText = quiz ? texts.LocalizeOr(Texts::QuizFooterKey, Texts::QuizFooterFallback)
                           : texts.LocalizeOr(Texts::FooterKey, SectionPanelView::FooterFallback);
  // Must come before rows is moved into the record, which leaves nothing dependable to choose
  // from.
  auto choice = ChooseContinue(rows);
  record.ContinueText = GetContinueText(choice.Kind);
  record.ContinueRow = std::move(choice.Row);
  record.Index = IndexOf(descriptor);
  record.Count = static_cast<int>(catalog_->Sections().size());
  record.Rows = std::move(rows);
  // Takes over the id as the catalogue's descriptor has it, because OnSectionStep and
  // OnSectionChosen compare ids exactly and SaveRoute below stores this form.
  sectionId_ = record.SectionId;
  view_->Apply(record);
  // Reads record.Rows, as rows was moved from. When markers may not be shown, the view is still
  // called, with an empty set.
  view_->SetMarkedItems(CatalogueRows::CanShowRecordMarkers(records_.get(), users_.get())
                            ? CatalogueRows::MarkedIds(records_.get(), record.Rows)
                            : IdSet{});
  SaveRoute();
}

// Prefers the last opened entry if unfinished (kind 1), then the next unfinished one after it (2),
// then the first with progress (1), then the first unfinished (2 or 3). Take four rows: two
// finished, one untouched, one at 40 percent. If the second was opened last, the third is chosen
// with kind 2; if the last opened entry is in another section, the fourth is chosen with kind 1.
// An empty or wholly finished section gives an empty choice.
ContinueChoice SectionPanelPresenter::ChooseContinue(const std::vector<EntryRow>& rows) const {
  if (rows.empty()) return {};
  const std::string last = progress_->GetLastOpened();
  bool lastFound = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!text::EqualsIgnoreCase(rows[i].Id(), last)) continue;
    if (!rows[i].IsCompleted()) return {rows[i], 1};
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (!rows[j].IsCompleted()) return {rows[j], 2};
    }
    // Reached when the last opened entry and all rows after it are finished; the loops below then
    // look at the earlier rows too.
    lastFound = true;
    break;
  }
  for (const auto& row : rows) {
    if (!row.IsCompleted() && row.ProgressPercent() > 0) return {row, 1};
  }
  for (const auto& row : rows) {
    // If the first row is untouched and the finished second row was opened last, the first is
    // offered as the next one (2). Without a last opened entry here it is a start (3).
    if (!row.IsCompleted()) return {row, lastFound ? 2 : 3};
  }
  return {};
}

std::string SectionPanelPresenter::GetContinueText(int kind) const {
  // Kinds count from 1 and the text arrays from 0, so kind 2 reads index 1; any other kind has no
  // text.
  if (kind < 1 || kind > 3) return {};
  const std::string code = localization_->LanguageCode();
  // A regional code such as ru-RU counts as Russian too. This picks only the fallback; the lookup
  // by key goes through LocalizeOr either way.
  const bool russian = text::EqualsIgnoreCase(code, LocalizationNames::Russian) ||
                       text::StartsWith(code, Texts::RussianRegionPrefix, text::StringComparison::OrdinalIgnoreCase);
  const auto index = static_cast<std::size_t>(kind - 1);
  return TextsOf().LocalizeOr(Texts::ContinueKeys[index],
                              russian ? Texts::ContinueRussian[index] : Texts::ContinueEnglish[index]);
}

void SectionPanelPresenter::OnEntryClicked(const std::string& id) {
  if (auto entry = entries_->GetEntry(id)) {
    // Tested before the ordinary opening, because a quiz needs loading arguments of its own: its
    // question names and the content language.
    if (CatalogueQuiz::IsQuiz(*entry)) {
      Navigation().Open<LoadingScreenView>(CatalogueQuiz::LoadingArgs(
          *entry, CatalogueQuiz::QuestionNames(*entry, groups_.get()), ContentLanguageCode(*settings_)));
      return;
    }
    Navigation().Open<LoadingScreenView>(LoadingScreenArgs::OpenItem(id));
    return;
  }
  // The entry catalogue has no such entry. SectionInfoPresenter reads the section id first and the
  // entry id second, so this order matters.
  Navigation().Open<SectionInfoView>({sectionId_, id});
}

void SectionPanelPresenter::OnSectionChosen(int index) {
  const auto& sections = catalog_->Sections();
  // The catalogue can change between the drawing of the pager and the press, so the index is
  // checked against the current sections.
  if (index < 0 || index >= static_cast<int>(sections.size())) return;
  const auto& chosen = sections[static_cast<std::size_t>(index)].Id();
  // Choosing the section already shown does not start a new load.
  if (chosen == sectionId_) return;
  sectionId_ = chosen;
  Load();
}

void SectionPanelPresenter::OnSectionStep(int step) {
  const auto& sections = catalog_->Sections();
  if (sections.empty()) return;
  // If the current id is not among the sections, the step counts from the first one.
  int current = 0;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (sections[i].Id() == sectionId_) {
      current = static_cast<int>(i);
      break;
    }
  }
  // Steps stop at both ends instead of wrapping: with five sections, a step of 1 from index 4 is
  // clamped back to 4, and the check below then skips the load.
  const int target = std::clamp(current + step, 0, static_cast<int>(sections.size()) - 1);
  if (target == current) return;
  sectionId_ = sections[static_cast<std::size_t>(target)].Id();
  Load();
}

}  // namespace velmora::sections
