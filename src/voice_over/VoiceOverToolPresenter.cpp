/*
 * Drives the screen where an operator listens to, generates and reviews narration one text at a
 * time. Opening the screen or choosing a language starts a cancellable load that fills the full
 * item list, which is then narrowed to the category and group matches and again to the status
 * matches on display. View events move the selection or start coroutines, which run through one
 * guard that logs failures. A backend reply is written back into the lists by item key before the
 * view is redrawn. The three lists hold separate copies of the items, so a change to one has to be
 * carried to the others.
 */
#include "voice_over/VoiceOverToolPresenter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Text.h"
#include "engine/scene/AudioClip.h"
#include "ui/localization/LocalizationNames.h"
#include "voice_over/TextToSpeechClient.h"
#include "voice_over/VoiceOverKeyCatalog.h"
#include "voice_over/VoiceOverTexts.h"

namespace velmora {

// The view shows the labels in this order and reports a choice as an index, which is looked up
// here again, so position and value belong together. A new value also needs a rule in
// CategoryMatches unless it equals a tag literally.
const std::array<VoiceOverToolPresenter::Option, 8> VoiceOverToolPresenter::CategoryOptions = {{
    {kAll, "vo.filter.all", "All"},
    {"bone", "vo.category.bones", "Bones"},
    {"muscle", "vo.category.muscles", "Muscles"},
    {"vessel", "vo.category.vessels", "Vessels"},
    {"nerves", "vo.category.nerves", "Nerves"},
    {"ligaments", "vo.category.ligaments", "Ligaments"},
    {"organs", "vo.category.organs", "Organs"},
    {"other", "vo.category.other", "Other"},
}};

// Apart from the first entry, the values are compared directly with the item's group tags, so they
// have to be spelled like those tags; letter case does not matter.
const std::array<VoiceOverToolPresenter::Option, 6> VoiceOverToolPresenter::GroupOptions = {{
    {kAll, "vo.filter.all", "All"},
    {"head", "vo.group.head", "Head and neck"},
    {"trunk", "vo.group.trunk", "Trunk"},
    {"upperlimb", "vo.group.upperlimb", "Upper limb"},
    {"lowerlimb", "vo.group.lowerlimb", "Lower limb"},
    {"internal", "vo.group.internal", "Internal organs"},
}};

// The first entry is also the fallback for an unknown index or value, so a bad choice here leads
// to the to-do list and not to the full one.
const std::array<VoiceOverToolPresenter::Option, 6> VoiceOverToolPresenter::StatusOptions = {{
    {kToDo, "vo.filter.todo", "To do"},
    {VoiceOverStatus::Approved, "vo.filter.approved", "Approved"},
    {VoiceOverStatus::Rejected, "vo.filter.rejected", "Rejected"},
    {VoiceOverStatus::Pending, "vo.filter.pending", "Pending"},
    {VoiceOverStatus::Missing, "vo.filter.missing", "Missing"},
    {kAll, "vo.filter.all", "All"},
}};

namespace {

constexpr std::string_view kLoadOverlay = "vo-load";
constexpr std::string_view kWarningPrefix = "Voice-over tool: ";

struct TagSet {
  std::vector<std::string> tags;
  // Compares whole tags without regard to case: "Bone" matches "bone", but "bones" does not.
  bool Has(std::string_view tag) const {
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& t) { return engine::text::EqualsIgnoreCase(t, tag); });
  }
  bool HasAny(std::initializer_list<std::string_view> wanted) const {
    return std::any_of(wanted.begin(), wanted.end(), [&](std::string_view tag) { return Has(tag); });
  }
  bool HasPrefix(std::string_view prefix) const {
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& t) {
      return engine::text::StartsWith(t, prefix, engine::text::StringComparison::OrdinalIgnoreCase);
    });
  }
};

// Splits a comma-separated list, trimming the parts and dropping empty ones, so "bone, ,joint"
// gives the two tags "bone" and "joint".
TagSet TagsOf(std::string_view text) { return {engine::text::Split(text, ',', engine::text::SplitTrim | engine::text::SplitRemoveEmpty)}; }

// One filter can cover several tags, and one item can fall under several filters: tags "bone,
// nerve" match both "bone" and "nerves". An item whose tags fit none of the rules appears only
// when the filter is blank or kAll.
bool CategoryMatches(std::string_view filter, const VoiceOverItem& item) {
  if (engine::text::IsBlank(filter) || filter == VoiceOverToolPresenter::kAll) return true;
  auto tags = TagsOf(item.Tags);
  if (filter == "bone") return tags.HasAny({"bone", "joint"});
  if (filter == "muscle") return tags.Has("muscle");
  // Veins match by prefix, so "vein" and "veins" both count, while an artery needs the exact tag.
  if (filter == "vessel") return tags.HasPrefix("vein") || tags.Has("artery");
  if (filter == "nerves") return tags.Has("nerve");
  if (filter == "ligaments") return tags.Has("ligament");
  if (filter == "organs") return tags.HasAny({"organ", "gland"});
  if (filter == "other") return tags.HasAny({"other", "fascia", "skin", "cartilage", "tendon", "bursa", "region"});
  return tags.Has(filter);
}

bool GroupMatches(std::string_view filter, const VoiceOverItem& item) {
  if (engine::text::IsBlank(filter) || filter == VoiceOverToolPresenter::kAll) return true;
  return TagsOf(item.Groups).Has(filter);
}

// "To do" is no status of its own but the union of missing and pending; a rejected item is
// therefore not part of it and has its own filter entry.
bool StatusMatches(std::string_view filter, const VoiceOverItem& item) {
  if (engine::text::IsBlank(filter) || filter == VoiceOverToolPresenter::kAll) return true;
  if (filter == VoiceOverToolPresenter::kToDo) {
    return engine::text::EqualsIgnoreCase(item.Status, VoiceOverStatus::Missing) ||
           engine::text::EqualsIgnoreCase(item.Status, VoiceOverStatus::Pending);
  }
  return engine::text::EqualsIgnoreCase(item.Status, filter);
}

// An unknown value gives 0, the first entry, so the view is always handed an index that exists in
// these non-empty tables.
int IndexOf(std::span<const VoiceOverToolPresenter::Option> table, std::string_view value) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].value == value) return static_cast<int>(i);
  }
  return 0;
}

// Gives one character in every case, so the bracketed marks in the item list have the same length.
// Missing and unknown statuses share the blank.
std::string_view StatusMark(std::string_view status) {
  if (status == VoiceOverStatus::Approved) return "+";
  if (status == VoiceOverStatus::Rejected) return "x";
  if (status == VoiceOverStatus::Pending) return "?";
  return " ";
}

}  // namespace

VoiceOverToolPresenter::VoiceOverToolPresenter(std::shared_ptr<INavigationService> navigation,
                                               std::shared_ptr<VoiceOverToolView> view,
                                               std::shared_ptr<ISettingsService> settings,
                                               std::shared_ptr<ITextToSpeechClient> client,
                                               std::shared_ptr<IVoiceOverKeyCatalog> catalog,
                                               std::shared_ptr<IAssetLoader> assets,
                                               std::shared_ptr<ILoadingOverlay> overlay,
                                               std::shared_ptr<ILocalizationService> localization,
                                               std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      settings_(std::move(settings)),
      client_(std::move(client)),
      catalog_(std::move(catalog)),
      assets_(std::move(assets)),
      overlay_(std::move(overlay)),
      localization_(std::move(localization)) {
  // Without a view nothing is subscribed and tokens_ stays empty, which OnDispose recognises by
  // its size check.
  if (!view_) return;
  auto& v = *view_;
  // Wraps a coroutine factory in a click handler: the factory runs anew on each click, and the
  // resulting task goes through RunGuarded because nobody awaits it.
  auto guarded = [this](auto operation) {
    return [this, operation] { RunGuarded(operation()).Forget(); };
  };
  // A braced list is evaluated from left to right, so the tokens are stored in the order written
  // here. OnDispose removes them by position and relies on exactly this order.
  tokens_ = {
      v.LanguageSelected.Add([this](const std::string& code) {
        language_ = NormalizeLanguage(code);
        ReloadItems();
      }),
      v.CategorySelected.Add([this](int index) { SetFilter(CategoryOptions, category_, index); }),
      v.GroupSelected.Add([this](int index) { SetFilter(GroupOptions, group_, index); }),
      v.StatusFilterSelected.Add([this](int index) { SetFilter(StatusOptions, status_, index); }),
      v.ItemSelected.Add([this](int index) {
        // shown_ may have shrunk since the view built its choices, so an index outside it is
        // ignored and the selection stays as it was.
        if (index < 0 || index >= static_cast<int>(shown_.size())) return;
        selected_ = index;
        StopPlayback();
        Refresh();
      }),
      v.BackClicked.Add([this] {
        auto navigation = NavigationPtr();
        if (!navigation) return;
        // With no screen to go back to, the button leads to the profile screen instead, so the
        // operator is not stuck here.
        if (navigation->CanGoBack()) {
          navigation->NavigateBack();
        } else {
          navigation->OpenScreenByName("ProfileView", {});
        }
      }),
      v.PreviousClicked.Add([this] {
        if (shown_.empty()) return;
        // The selection stops at the first item and, in the next handler, at the last; it does not
        // wrap round. With 5 items shown, next on index 4 stays at 4.
        selected_ = std::max(0, selected_ - 1);
        StopPlayback();
        Refresh();
      }),
      v.NextClicked.Add([this] {
        if (shown_.empty()) return;
        selected_ = std::min(static_cast<int>(shown_.size()) - 1, selected_ + 1);
        StopPlayback();
        Refresh();
      }),
      v.PlayClicked.Add([this] {
        // The item is passed by value, so the playback coroutine keeps its own copy even if a
        // filter change rebuilds shown_ while it waits.
        if (auto* item = SelectedItem()) RunGuarded(PlayItemAsync(*item)).Forget();
      }),
      v.PauseClicked.Add([this] { view_->TogglePause(); }),
      v.StopClicked.Add([this] { view_->StopPlayback(); }),
      v.InsertPauseClicked.Add([this] { view_->InsertPauseMark(); }),
      v.GenerateClicked.Add(guarded([this] { return GenerateSelectedAsync(); })),
      v.ResetClicked.Add(guarded([this] { return ResetSelectedAsync(); })),
      v.ApproveClicked.Add(guarded([this] { return ReviewSelectedAsync(true); })),
      v.RejectClicked.Add(guarded([this] { return ReviewSelectedAsync(false); })),
      v.ExportClicked.Add(guarded([this] { return ExportLanguageFileAsync(); })),
  };
}

void VoiceOverToolPresenter::OnDispose() {
  CancelLoad();
  // 17 is the 5 selection events plus the 12 button events of the constructor. Adding or removing
  // a subscription means changing this number and the removal list below; otherwise the check
  // fails and no handler is removed.
  if (!view_ || tokens_.size() != 17) return;
  auto& v = *view_;
  std::size_t i = 0;
  v.LanguageSelected.Remove(tokens_[i++]);
  v.CategorySelected.Remove(tokens_[i++]);
  v.GroupSelected.Remove(tokens_[i++]);
  v.StatusFilterSelected.Remove(tokens_[i++]);
  v.ItemSelected.Remove(tokens_[i++]);
  for (auto* event : {&v.BackClicked, &v.PreviousClicked, &v.NextClicked, &v.PlayClicked, &v.PauseClicked,
                      &v.StopClicked, &v.InsertPauseClicked, &v.GenerateClicked, &v.ResetClicked, &v.ApproveClicked,
                      &v.RejectClicked, &v.ExportClicked}) {
    event->Remove(tokens_[i++]);
  }
  // Emptying the list makes a second call return at the size check instead of removing the
  // handlers twice.
  tokens_.clear();
}

// The tool works in two languages only: English in any letter case gives English, and every other
// code gives Russian.
std::string VoiceOverToolPresenter::NormalizeLanguage(std::string_view code) {
  return std::string(engine::text::EqualsIgnoreCase(code, LocalizationNames::English) ? LocalizationNames::English
                                                                                      : LocalizationNames::Russian);
}

std::string VoiceOverToolPresenter::LocalizeOr(std::string_view key, std::string_view fallback) const {
  if (!localization_) return std::string(fallback);
  std::string text = localization_->GetText(key, VoiceOverTexts::kTable);
  // A blank result or one equal to the key is treated as a missing translation, so the operator
  // sees the built-in text and not a raw key.
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

// Fills numbered placeholders from the values by position: "Saved: {0}" takes values[0]. Since
// they are numbered, a translation may reorder, repeat or leave out placeholders.
std::string VoiceOverToolPresenter::Formatted(std::string_view key, std::string_view fallback,
                                              const std::vector<std::string>& values) const {
  std::string text = LocalizeOr(key, fallback);
  for (std::size_t i = 0; i < values.size(); ++i) {
    text = engine::text::Replace(text, "{" + std::to_string(i) + "}", values[i]);
  }
  return text;
}

std::vector<std::string> VoiceOverToolPresenter::Labels(std::span<const Option> table) const {
  std::vector<std::string> labels;
  for (const auto& option : table) labels.push_back(LocalizeOr(option.key, option.fallback));
  return labels;
}

// The category, group and status filters are not reset, so a reopened screen keeps the previous
// choice; the view's choices are set from those members.
void VoiceOverToolPresenter::Open(const ScreenArgs&) {
  language_ = NormalizeLanguage(settings_ ? settings_->GetLanguageCode() : "");
  // Generation stays blocked until the load has asked for the service status again, whatever the
  // last visit found.
  serviceReady_ = false;
  if (!engine::IsAlive(view_)) return;
  view_->ShowScreenView();
  view_->SetLanguageChoices(language_);
  view_->SetCategoryChoices(Labels(CategoryOptions), IndexOf(CategoryOptions, category_));
  view_->SetGroupChoices(Labels(GroupOptions), IndexOf(GroupOptions, group_));
  view_->SetStatusChoices(Labels(StatusOptions), IndexOf(StatusOptions, status_));
  view_->SetServiceState(LocalizeOr("vo.service.checking", "Checking the speech service..."), false);
  ReloadItems();
}

void VoiceOverToolPresenter::Close() {
  CancelLoad();
  if (engine::IsAlive(view_)) view_->HideScreenView();
}

// Cancels before dropping the source, so work that already holds its token sees the request.
// Afterwards Token() returns a default token until the next reload.
void VoiceOverToolPresenter::CancelLoad() {
  if (!load_) return;
  load_->Cancel();
  load_.reset();
}

// The source outlives the load that created it, and later operations take their token from here.
// Closing the screen or changing the language therefore also requests cancellation of a running
// playback, generation, review or export.
engine::CancellationToken VoiceOverToolPresenter::Token() const { return load_ ? load_->Token() : engine::CancellationToken{}; }

// The old load is cancelled before the new one starts, so two loads cannot both deliver: the
// earlier one stops at its token check before it touches the lists.
void VoiceOverToolPresenter::ReloadItems() {
  CancelLoad();
  load_ = std::make_unique<engine::CancellationTokenSource>();
  RunGuarded(LoadItemsAsync(load_->Token())).Forget();
}

// The last stop for errors of tasks that are started and forgotten. A cancellation ends silently,
// as it is an expected result of closing or reloading; another standard exception is logged and
// shown as a general message.
engine::Task<void> VoiceOverToolPresenter::RunGuarded(engine::Task<void> task) {
  auto self = engine::KeepAlive(this);
  try {
    co_await task;
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    Log().Error(std::string(kWarningPrefix) + "the operation failed: " + error.what());
    // The view may have gone while the task was suspended, so it is checked again before use.
    if (engine::IsAlive(view_)) view_->SetMessage(LocalizeOr("vo.unexpected", "Something went wrong. See the log."));
  }
}

// Fetches the review records, then the service status, and only then builds the items, which need
// the records. It handles its own failures, so busy state and overlay are released below after
// success, cancellation and error alike.
engine::Task<void> VoiceOverToolPresenter::LoadItemsAsync(engine::CancellationToken token) {
  auto self = engine::KeepAlive(this);
  LoadingOverlayToken overlay = overlay_ ? overlay_->Acquire(kLoadOverlay) : LoadingOverlayToken{};
  view_->SetBusy(true);
  try {
    std::vector<VoiceOverRecord> records;
    auto listed = co_await client_->ListRecordsAsync(language_, "", token);
    if (listed.IsSuccess()) {
      records = listed.Value().Records;
    } else {
      // Unreadable records do not stop the load: the catalogue is then built with an empty record
      // list, and the operator still gets the texts.
      Log().Warning(std::string(kWarningPrefix) + "the review records could not be read: " + listed.Error());
    }
    co_await RefreshServiceStatusAsync(token);
    auto items = co_await catalog_->BuildItemsAsync(language_, std::move(records), token);
    // Has to stay between the last await and the first write. If the language changed meanwhile,
    // this token is cancelled and the outdated items are dropped instead of replacing the newer
    // list.
    token.ThrowIfCancellationRequested();
    all_ = std::move(items);
    // The order matters: filtering rebuilds shown_ from all_, the start index is searched in
    // shown_, and the redraw uses both.
    ApplyFilters();
    selected_ = FirstOpenIndex();
    Refresh();
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& error) {
    Log().Error(std::string(kWarningPrefix) + "the items could not be loaded: " + error.what());
    if (engine::IsAlive(view_)) view_->SetMessage(LocalizeOr("vo.load_failed", "The items could not be loaded."));
  }
  if (engine::IsAlive(view_)) view_->SetBusy(false);
  overlay.Dispose();
}

// A failed status request is turned into a view state and a warning, not an exception, so the item
// load goes on and existing audio can still be reviewed. serviceReady_ blocks generation alone.
engine::Task<void> VoiceOverToolPresenter::RefreshServiceStatusAsync(engine::CancellationToken token) {
  auto status = co_await client_->GetStatusAsync(token);
  if (status.IsSuccess()) {
    serviceReady_ = status.Value().CanGenerate;
    view_->SetDefaults(status.Value().DefaultVoice, status.Value().DefaultModel);
    view_->SetServiceState(DescribeServiceStatus(status.Value()), serviceReady_);
  } else {
    serviceReady_ = false;
    view_->SetServiceState(LocalizeOr("vo.service.unavailable", "The speech service is not available."), false);
    Log().Warning(std::string(kWarningPrefix) + "the speech service status failed: " + status.Error());
  }
}

// The checks run from the most basic obstacle onwards and the first match wins, so an unreachable
// service is reported as such even if it is also not configured.
std::string VoiceOverToolPresenter::DescribeServiceStatus(const TtsServiceStatus& status) const {
  if (!status.Reachable) return LocalizeOr("vo.service.unreachable", "The speech service does not answer.");
  if (!status.Configured) return LocalizeOr("vo.service.unconfigured", "The speech service is not set up.");
  if (status.QuotaLeft && !status.HasModels) return LocalizeOr("vo.service.no_models", "The speech service has no models.");
  auto model = engine::text::Trim(status.DefaultModel);
  // The status may come without a default model; the client's own default then fills the {0} of
  // the message.
  if (model.empty()) model = std::string(TextToSpeechClient::kDefaultModelId);
  if (status.HasVoices) {
    return Formatted(status.HasModels ? "vo.service.ready" : "vo.service.ready_no_models",
                     status.HasModels ? "Speech service ready, model {0}." : "Speech service ready without models, model {0}.",
                     {model});
  }
  if (status.HasModels) return LocalizeOr("vo.service.no_voices", "The speech service has no voices.");
  return LocalizeOr("vo.service.limited", "The speech service is limited.");
}

// The pointer leads into shown_ and is invalid once ApplyFilters rebuilds that list. Coroutines
// therefore copy the item before their first co_await. An empty list gives null, even though
// selected_ is 0 then.
const VoiceOverItem* VoiceOverToolPresenter::SelectedItem() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(shown_.size())) return nullptr;
  return &shown_[static_cast<std::size_t>(selected_)];
}

void VoiceOverToolPresenter::StopPlayback() {
  if (engine::IsAlive(view_)) view_->StopPlayback();
}

// Index 9 in a table of 6 becomes 0 and so selects the first entry. The filter reference is one of
// the three filter members, which ApplyFilters reads next, so it has to be assigned before that
// call.
void VoiceOverToolPresenter::SetFilter(std::span<const Option> table, std::string& filter, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) index = 0;
  filter = std::string(table[static_cast<std::size_t>(index)].value);
  StopPlayback();
  ApplyFilters();
  selected_ = FirstOpenIndex();
  Refresh();
}

// Works in two stages because the summary counts matches_, which ignores the status filter;
// progress would otherwise change with the status chosen. Both lists hold copies and keep the
// order of all_. The caller must set selected_ afterwards.
void VoiceOverToolPresenter::ApplyFilters() {
  matches_.clear();
  shown_.clear();
  for (const auto& item : all_) {
    if (CategoryMatches(category_, item) && GroupMatches(group_, item)) matches_.push_back(item);
  }
  for (const auto& item : matches_) {
    if (StatusMatches(status_, item)) shown_.push_back(item);
  }
}

// Starts the operator at the first item not yet approved; a rejected one counts as open. If all
// are approved or the list is empty, the result is 0.
int VoiceOverToolPresenter::FirstOpenIndex() const {
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (shown_[i].Status != VoiceOverStatus::Approved) return static_cast<int>(i);
  }
  return 0;
}

// Moves on to the next item after a decision. With 3 items and index 1: if the reviewed item left
// the list, its successor now sits at 1 and is taken; if it is still there, its key matches and 2
// is taken.
void VoiceOverToolPresenter::ReselectAfterReview(std::string_view key, int index) {
  const int count = static_cast<int>(shown_.size());
  if (count == 0) {
    selected_ = 0;
    return;
  }
  const int start = std::clamp(index, 0, count - 1);
  for (int i = 0; i < count; ++i) {
    // The upper bound keeps the search at the last entry, so a reviewed item that remains last
    // stays selected; the search does not go back to earlier items.
    const int candidate = std::min(count - 1, start + i);
    if (!engine::text::EqualsIgnoreCase(shown_[static_cast<std::size_t>(candidate)].Key, key)) {
      selected_ = candidate;
      return;
    }
  }
  selected_ = start;
}

void VoiceOverToolPresenter::Refresh() {
  if (!engine::IsAlive(view_)) return;
  std::vector<std::string> labels;
  for (const auto& item : shown_) labels.push_back("[" + std::string(StatusMark(item.Status)) + "] " + item.Title);
  view_->SetItemChoices(labels, selected_);
  view_->ShowItem(SelectedItem(), selected_, static_cast<int>(shown_.size()));
  view_->SetSummary(BuildSummary());
}

// The counts cover the category and group matches; only the final number, the shown items, depends
// on the status filter. The order of the values is fixed by the placeholder numbers in the text
// and its translations.
std::string VoiceOverToolPresenter::BuildSummary() const {
  int approved = 0, missing = 0, pending = 0, rejected = 0;
  for (const auto& item : matches_) {
    if (engine::text::EqualsIgnoreCase(item.Status, VoiceOverStatus::Approved)) ++approved;
    if (engine::text::EqualsIgnoreCase(item.Status, VoiceOverStatus::Missing)) ++missing;
    if (engine::text::EqualsIgnoreCase(item.Status, VoiceOverStatus::Pending)) ++pending;
    if (engine::text::EqualsIgnoreCase(item.Status, VoiceOverStatus::Rejected)) ++rejected;
  }
  const int total = static_cast<int>(matches_.size());
  // With no matches there is nothing to divide by, so a dash stands in place of the percentage.
  std::string percent = std::string(kNoPercent);
  if (total > 0) {
    const float share = static_cast<float>(approved) * 100.0f / static_cast<float>(total);
    // In the default rounding mode 1 approved of 8 is 12.5 and shows as 12, while 3 of 8 is 37.5
    // and shows as 38.
    percent = std::to_string(static_cast<long>(std::nearbyint(share)));  // halves to even
  }
  return Formatted("vo.summary", "Approved {0} of {1} ({2}%), to do {3}: missing {4}, pending {5}; rejected {6}; shown {7}",
                   {std::to_string(approved), std::to_string(total), percent, std::to_string(missing + pending),
                    std::to_string(missing), std::to_string(pending), std::to_string(rejected),
                    std::to_string(shown_.size())});
}

// Searches the unfiltered list, so an item is found even when the current filters hide it. The
// pointer holds until all_ is replaced by a load.
VoiceOverItem* VoiceOverToolPresenter::FindItem(std::string_view key) {
  for (auto& item : all_) {
    if (item.Key == key) return &item;
  }
  return nullptr;
}

void VoiceOverToolPresenter::ApplyReviewState(VoiceOverItem& item, const VoiceOverRecord& record) {
  ApplyReviewRecord(item, record);
}

// Tries the clip at the item's audio address first and, if there is none, the built-in clip stored
// under the item's key. Standard exceptions end here as a message, so a playback error after a
// successful generation is not reported as a failed generation.
engine::Task<void> VoiceOverToolPresenter::PlayItemAsync(VoiceOverItem item) {
  auto self = engine::KeepAlive(this);
  view_->SetBusy(true);
  try {
    std::shared_ptr<engine::AudioClip> clip;
    if (!engine::text::IsBlank(item.AudioAddress)) clip = co_await client_->FetchAudioClipAsync(item.AudioAddress, Token());
    if (!clip && assets_) {
      try {
        clip = co_await assets_->LoadAsync(item.Key, Token());
      } catch (const engine::OperationCanceledException&) {
        // Cancellation is passed on, since it says nothing about whether a clip exists; other load
        // errors just leave the clip empty.
        throw;
      } catch (const std::exception&) {
        // Not in the content system: no built-in clip.
      }
    }
    if (!clip) {
      view_->SetMessage(LocalizeOr("vo.audio_not_found", "No audio was found for this item."));
    } else {
      view_->PlayClip(clip);
      view_->SetMessage(engine::text::IsBlank(item.AudioAddress)
                            ? LocalizeOr("vo.playing_builtin", "Playing the built-in narration.")
                            : LocalizeOr("vo.playing_generated", "Playing the generated speech."));
    }
  } catch (const std::exception& error) {
    Log().Warning(std::string(kWarningPrefix) + "playback failed: " + item.Key + " | " + error.what());
    view_->SetMessage(LocalizeOr("vo.playback_failed", "The audio could not be played."));
  }
  view_->SetBusy(false);
}

// The preconditions are checked before the overlay and the busy state are taken, so the early
// returns have nothing to release. The text comes from the view's field, so the operator's edits
// are what gets spoken.
engine::Task<void> VoiceOverToolPresenter::GenerateSelectedAsync() {
  auto self = engine::KeepAlive(this);
  const auto* selected = SelectedItem();
  if (!selected) co_return;
  if (!serviceReady_) {
    view_->SetMessage(LocalizeOr("vo.service_not_ready", "The speech service is not ready."));
    co_return;
  }
  auto text = view_->TextValue();
  if (engine::text::IsBlank(text)) {
    view_->SetMessage(LocalizeOr("vo.enter_text", "Enter the text to speak."));
    co_return;
  }
  VoiceOverItem item = *selected;
  LoadingOverlayToken overlay = overlay_ ? overlay_->Acquire(VoiceOverToolView::Names::Generate) : LoadingOverlayToken{};
  view_->SetBusy(true);
  try {
    auto result = co_await client_->GenerateSpeechAsync(item, text, view_->VoiceValue(), view_->ModelValue(), Token());
    if (result.IsSuccess() && result.Value().Record) {
      // Updates the copies in place without filtering again, so the item stays selected for
      // listening even if its new status no longer fits the status filter.
      for (auto* list : {&all_, &matches_, &shown_}) {
        for (auto& entry : *list) {
          if (entry.Key == item.Key) ApplyReviewState(entry, *result.Value().Record);
        }
      }
      // The local copy is separate from the list entries and is what gets played next, so it needs
      // the new record as well.
      ApplyReviewState(item, *result.Value().Record);
      Refresh();
      co_await PlayItemAsync(item);
    } else {
      view_->SetMessage(Formatted("vo.generate_failed", "Speech could not be generated: {0}", {result.Error()}));
    }
  } catch (...) {
    // Releases the busy state and rethrows, leaving the logging and the message to RunGuarded.
    view_->SetBusy(false);
    throw;
  }
  view_->SetBusy(false);
  overlay.Dispose();
}

engine::Task<void> VoiceOverToolPresenter::ReviewSelectedAsync(bool approve) {
  auto self = engine::KeepAlive(this);
  const auto* selected = SelectedItem();
  if (!selected) co_return;
  // The position is saved before the await, because the selection can move while the backend
  // answers and ReselectAfterReview needs the place where the reviewed item stood.
  const int index = selected_;
  VoiceOverItem item = *selected;
  LoadingOverlayToken overlay = overlay_ ? overlay_->Acquire(approve ? VoiceOverToolView::Names::Approve
                                                                     : VoiceOverToolView::Names::Reject)
                                         : LoadingOverlayToken{};
  view_->SetBusy(true);
  try {
    auto result = approve ? co_await client_->ApproveAsync(item, std::nullopt, Token())
                          : co_await client_->RejectAsync(item, std::nullopt, Token());
    if (result.IsSuccess() && result.Value().Record) {
      // Writing to all_ is enough here, because ApplyFilters rebuilds the other two lists from it.
      // The item may be absent after a reload, in which case nothing is written.
      if (auto* stored = FindItem(item.Key)) ApplyReviewState(*stored, *result.Value().Record);
      ApplyFilters();
      ReselectAfterReview(item.Key, index);
      Refresh();
    } else {
      view_->SetMessage(Formatted("vo.review_failed", "The decision could not be saved: {0}", {result.Error()}));
    }
  } catch (...) {
    view_->SetBusy(false);
    throw;
  }
  view_->SetBusy(false);
  overlay.Dispose();
}

engine::Task<void> VoiceOverToolPresenter::ResetSelectedAsync() {
  auto self = engine::KeepAlive(this);
  const auto* selected = SelectedItem();
  if (!selected) co_return;
  VoiceOverItem item = *selected;
  LoadingOverlayToken overlay = overlay_ ? overlay_->Acquire(VoiceOverToolView::Names::Reset) : LoadingOverlayToken{};
  view_->SetBusy(true);
  try {
    auto result = co_await client_->ResetReviewAsync(item, std::nullopt, Token());
    if (result.IsSuccess() && result.Value().Record) {
      // As after generation, the three lists are patched and not filtered again: with the filter
      // on approved, a reset item stays visible until the lists are next rebuilt.
      for (auto* list : {&all_, &matches_, &shown_}) {
        for (auto& entry : *list) {
          if (entry.Key == item.Key) ApplyReviewState(entry, *result.Value().Record);
        }
      }
      StopPlayback();
      Refresh();
      view_->SetMessage(LocalizeOr("vo.reset_done", "The review was reset."));
    } else {
      view_->SetMessage(Formatted("vo.reset_failed", "The review could not be reset: {0}", {result.Error()}));
    }
  } catch (...) {
    view_->SetBusy(false);
    throw;
  }
  view_->SetBusy(false);
  overlay.Dispose();
}

// Exports by language alone; the filters and the selection have no influence on the request. A
// refused download becomes a message here, while an exception clears the busy state and goes on to
// RunGuarded.
engine::Task<void> VoiceOverToolPresenter::ExportLanguageFileAsync() {
  auto self = engine::KeepAlive(this);
  LoadingOverlayToken overlay = overlay_ ? overlay_->Acquire(VoiceOverToolView::Names::Export) : LoadingOverlayToken{};
  view_->SetBusy(true);
  try {
    auto result = co_await client_->DownloadLanguageFileAsync(language_, Token());
    view_->SetMessage(result.IsSuccess()
                          // The file's name: the machine's folders are nobody's business on screen.
                          ? Formatted("vo.export_done", "Saved: {0}",
                                      {std::filesystem::path(result.Value()).filename().string()})
                          : Formatted("vo.export_failed", "The language file could not be saved: {0}", {result.Error()}));
  } catch (...) {
    view_->SetBusy(false);
    throw;
  }
  view_->SetBusy(false);
  overlay.Dispose();
}

}  // namespace velmora
