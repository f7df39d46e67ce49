/*
 * Runs a quiz over marker pins. The constructor turns structures and their placement records into
 * an ordered list of steps, and the session walks that list by index with one pin revealed at a
 * time. Start isolates the structures, creates the pins and hides them; Advance then moves the
 * index, ResolvePinObject reveals the pin and BuildPresetStep fills the step that the screen
 * reads. Resume relies on the scene that Start prepared, and End puts back what Start recorded.
 * Steps hold no pin object: pins are searched by name under their host, because CreatePins
 * replaces them.
 */
#include "quiz/PresetQuizSession.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "quiz/QuizTextTable.h"
#include "quiz/SceneQuizSession.h"
#include "quiz/StructureReferences.h"

namespace velmora {

namespace txt = engine::text;

namespace {

// Pins that were cleared this frame are still in the hierarchy until the
// frame ends; they are not the quiz's pins.
void CollectMarkers(const std::shared_ptr<engine::GameObject>& object,
                    std::vector<std::shared_ptr<engine::GameObject>>& out) {
  if (!object || object->IsDestroyPending()) return;
  // The search goes on below a marker too, and parents come before their children in the result.
  if (StructureReferences::IsMarker(object.get())) out.push_back(object);
  for (const auto& child : object->transform().Children()) CollectMarkers(child, out);
}

}  // namespace

// The record's owner stands in once the host is destroyed, so ids and log lines still have a name.
std::string PresetStep::Name() const { return engine::IsAlive(Host) ? Host->GetName() : Record.Owner; }

// Ids built here can come back as orderIds; BuildPresetSteps strips the prefix and matches the
// rest against Key().
std::string PresetStep::QuestionId() const { return std::string(StructureReferences::MarkerPrefix) + Key(); }

PresetQuizSession::PresetQuizSession(const std::vector<ObjectPtr>& hosts,
                                     const std::optional<std::vector<ObjectPtr>>& markers,
                                     std::vector<ObjectPtr> isolateSet,
                                     std::shared_ptr<ILocalizationService> localization,
                                     std::shared_ptr<ISceneFacade> scene, std::string language,
                                     std::shared_ptr<ILogService> log,
                                     const std::optional<std::vector<std::string>>& orderIds, std::string baseLanguage)
    : log_(std::move(log)),
      localization_(std::move(localization)),
      scene_(std::move(scene)),
      isolateSet_(std::move(isolateSet)),
      language_(std::move(language)),
      baseLanguage_(std::move(baseLanguage)) {
  BuildPresetSteps(hosts, markers, orderIds);
  for (const auto& step : steps_) questionIds_.push_back(step.QuestionId());
  answerNames_ = ComputeAnswerNames();
}

// Keeps one step per key from the placement records of the living hosts, then sorts them. Without
// `markers` every named record counts; with an empty `markers` list none does.
void PresetQuizSession::BuildPresetSteps(const std::vector<ObjectPtr>& hosts,
                                         const std::optional<std::vector<ObjectPtr>>& markers,
                                         const std::optional<std::vector<std::string>>& orderIds) {
  std::unordered_set<std::string> markerKeys;
  if (markers) {
    for (const auto& marker : *markers) {
      if (!marker) continue;
      auto parent = marker->transform().GetParent();
      // Same shape as PresetStep::Key(), so a marker selects a step only if its direct parent
      // bears the host's name.
      std::string key = (parent ? parent->GetGameObject()->GetName() : std::string()) + "|" + marker->GetName();
      if (!txt::IsBlank(key)) markerKeys.insert(std::move(key));
    }
  }
  auto provider = scene_->Annotations().InfoProvider();
  std::unordered_set<std::string> seenKeys;
  for (const auto& host : DistinctAlive(hosts)) {
    if (!provider) break;
    for (auto& record : provider->GetInfo(host->GetName())) {
      if (txt::IsBlank(record.Name)) continue;
      PresetStep step{host, std::move(record)};
      if (markers && !markerKeys.contains(step.Key())) continue;
      if (!seenKeys.insert(step.Key()).second) continue;
      steps_.push_back(std::move(step));
    }
  }
  std::unordered_map<std::string, int> order;
  if (orderIds) {
    for (std::size_t i = 0; i < orderIds->size(); ++i) {
      std::string stripped = StructureReferences::StripIdPrefix((*orderIds)[i]);
      // emplace keeps the first position when an id is repeated.
      if (!txt::IsBlank(stripped)) order.emplace(std::move(stripped), static_cast<int>(i));
    }
  }
  auto position = [&](const PresetStep& step) {
    auto found = order.find(step.Key());
    // Pins without a stored id go last: with stored ids for b and then a, b gets 0, a gets 1 and
    // an unlisted c gets INT_MAX.
    return found == order.end() ? INT_MAX : found->second;
  };
  std::vector<std::size_t> indices(steps_.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
  // Sorts indices rather than steps, so that the original index can break the last tie; std::sort
  // alone does not keep equal elements in order.
  std::sort(indices.begin(), indices.end(), [&](std::size_t ia, std::size_t ib) {
    const auto& a = steps_[ia];
    const auto& b = steps_[ib];
    if (!order.empty() && position(a) != position(b)) return position(a) < position(b);
    if (a.Record.Order != b.Record.Order) return a.Record.Order < b.Record.Order;
    if (int c = txt::Compare(a.Name(), b.Name()); c != 0) return c < 0;
    if (int c = txt::Compare(a.PinId(), b.PinId()); c != 0) return c < 0;
    return ia < ib;
  });
  std::vector<PresetStep> sorted;
  for (auto i : indices) sorted.push_back(std::move(steps_[i]));
  steps_ = std::move(sorted);
  if (steps_.empty() && markers && log_) log_->Warning("No pin of the quiz's markers was found");
}

std::string PresetQuizSession::GetStepDisplayName(const PresetStep& step) const {
  if (!localization_ || QuizNames::AsksModelNames(language_, baseLanguage_, localization_.get())) return step.PinId();
  std::string name = step.Name();
  std::string key = name.empty() ? step.PinId() : name + std::string(KeySeparator) + step.PinId();
  std::string text = localization_->GetText(key, PinLabelTable);
  // A missing translation shows the base-language name, never the key.
  return QuizTextTable::IsTranslated(text, key) ? text : step.PinId();
}

std::vector<std::string> PresetQuizSession::ComputeAnswerNames() const {
  std::vector<std::string> names;
  for (const auto& step : steps_) names.push_back(GetStepDisplayName(step));
  return QuizNames::DistinctIgnoreCase(names);
}

// Expects index_ to be on `step` already, since the number comes from it. `step` must be an
// element of steps_, not a copy: it is left out of the wrong choices by address.
QuizStep PresetQuizSession::BuildPresetStep(const PresetStep& step, const ObjectPtr& pin) const {
  QuizStep result;
  result.Number = index_ + 1;
  result.QuestionCount = Count();
  result.Target = pin;
  result.Answer = GetStepDisplayName(step);
  std::vector<std::string> others;
  for (const auto& other : steps_) {
    if (&other != &step) others.push_back(GetStepDisplayName(other));
  }
  // Repeated names are dropped before the cut to three, so they cannot use up several places. With
  // the answer added there are at most four options, and the second shuffle keeps the answer from
  // standing last each time.
  others = QuizNames::DistinctIgnoreCase(others);
  QuizNames::Shuffle(others);
  if (others.size() > 3) others.resize(3);
  result.Options = std::move(others);
  result.Options.push_back(result.Answer);
  QuizNames::Shuffle(result.Options);
  return result;
}

std::shared_ptr<engine::GameObject> PresetQuizSession::FindPinObject(const PresetStep& step) const {
  if (!engine::IsAlive(step.Host)) return nullptr;
  std::vector<ObjectPtr> markers;
  CollectMarkers(step.Host, markers);
  for (const auto& marker : markers) {
    if (marker->GetName() == step.PinId()) return marker;
  }
  return nullptr;
}

std::vector<std::shared_ptr<engine::GameObject>> PresetQuizSession::AllPinObjects() const {
  std::vector<ObjectPtr> hosts;
  for (const auto& step : steps_) hosts.push_back(step.Host);
  std::vector<ObjectPtr> out;
  for (const auto& host : DistinctAlive(hosts)) CollectMarkers(host, out);
  return out;
}

// Rebuilds the pins of all quiz hosts. Several steps can share a host, so hosts are made distinct
// and each is shown once.
void PresetQuizSession::CreatePins() {
  auto state = scene_->Annotations().InfoState();
  auto provider = scene_->Annotations().InfoProvider();
  if (!state || !provider) return;
  state->Clear();
  std::vector<ObjectPtr> hosts;
  for (const auto& step : steps_) hosts.push_back(step.Host);
  for (const auto& host : DistinctAlive(hosts)) state->Show(host->GetName(), host, provider->GetInfo(host->GetName()));
}

// Turns off the display's own flag and then each pin object, so that ResolvePinObject can switch
// on a single one.
void PresetQuizSession::HidePins() {
  if (auto state = scene_->Annotations().InfoState()) state->SetPinsShown(false);
  for (const auto& pin : AllPinObjects()) pin->SetActive(false);
}

// Finds and reveals the step's pin. If it is gone, all pins are rebuilt and hidden once before the
// second search; null means it is still not there.
std::shared_ptr<engine::GameObject> PresetQuizSession::ResolvePinObject(const PresetStep& step) {
  auto pin = FindPinObject(step);
  if (!pin) {
    CreatePins();
    HidePins();
    pin = FindPinObject(step);
  }
  if (!pin) return nullptr;
  if (auto parent = pin->transform().GetParent()) parent->GetGameObject()->SetActive(true);
  pin->SetActive(true);
  if (auto state = scene_->Annotations().InfoState()) state->FocusPin(pin);
  // Searched again after focusing, so a pin object replaced by that call is not handed out; the
  // first one serves if the search finds nothing.
  auto again = FindPinObject(step);
  return again ? again : pin;
}

bool PresetQuizSession::Start() {
  if (steps_.empty()) {
    if (log_) log_->Info("The pin quiz has no question");
    return false;
  }
  auto state = scene_->Annotations().InfoState();
  if (state) {
    // Both states must be read before the display is switched on and the pins are hidden, as End
    // restores from them.
    pinsShownAtStart_ = state->PinsShown();
    infoVisibleAtStart_ = state->Enabled();
    state->SetEnabled(true);
  }
  // Set before Advance, so End restores the scene even when no pin can be shown and Start returns
  // false.
  started_ = true;
  scene_->Visibility().History()->Isolate(isolateSet_);
  CreatePins();
  HidePins();
  return Advance(false);
}

// Goes forward to the next step whose pin can be revealed. Skipped steps keep their number: if
// question 3 of 5 has no pin, the next one shown is question 4. When none is left, current_ still
// holds the last question shown.
bool PresetQuizSession::Advance(bool moveCamera) {
  while (true) {
    if (index_ + 1 >= Count()) {
      if (log_) log_->Info("The pin quiz has no further pin to show");
      return false;
    }
    HidePins();
    ++index_;
    const auto& step = steps_[static_cast<std::size_t>(index_)];
    if (auto pin = ResolvePinObject(step)) {
      current_ = BuildPresetStep(step, pin);
      if (moveCamera) FocusCurrentPin();
      return true;
    }
    if (log_) log_->Warning("Pin '" + step.PinId() + "' of '" + step.Name() + "' cannot be shown; skipped");
  }
}

bool PresetQuizSession::Resume(int questionIndex, int solvedCount) {
  solved_ = std::clamp(solvedCount, 0, Count());
  if (Count() == 0) return false;
  // Index 0 is the question Start has already asked, so nothing moves.
  if (questionIndex < 1) return true;
  if (questionIndex >= Count()) return false;
  // Advance increments first: for questionIndex 3, index_ becomes 2 here and 3 there, which is
  // shown as question 4.
  index_ = questionIndex - 1;
  return Advance(false);
}

bool PresetQuizSession::FocusCurrentPin() {
  if (index_ < 0 || index_ >= Count()) return false;
  const auto& step = steps_[static_cast<std::size_t>(index_)];
  auto pin = ResolvePinObject(step);
  if (!pin) {
    if (log_) log_->Warning("Pin '" + step.PinId() + "' of '" + step.Name() + "' cannot be focused");
    return false;
  }
  if (pin != current_.Target) {
    // Options already drawn for this question are kept when only the pin object changed;
    // rebuilding the step would reshuffle them.
    if (!current_.Options.empty()) {
      current_.Target = pin;
    } else {
      current_ = BuildPresetStep(step, pin);
    }
  }
  // The camera swings to the pin over 0.4 s.
  if (auto focus = scene_->Focus().Focus()) focus->FocusObjectSmoothly(pin);
  return true;
}

// Number 0 means no question has been asked yet. Each call with the right answer adds to solved_,
// so call it once per question.
bool PresetQuizSession::CheckAnswer(const std::string& answer) {
  if (current_.Number == 0 || answer != current_.Answer) return false;
  ++solved_;
  return true;
}

void PresetQuizSession::SetNamingLanguage(const std::string& code) {
  if (log_) log_->Info("Pin quiz naming language " + language_ + " -> " + code);
  if (code == language_) return;
  language_ = code;
  answerNames_ = ComputeAnswerNames();
  if (index_ >= 0 && index_ < Count()) {
    const auto& step = steps_[static_cast<std::size_t>(index_)];
    // Rebuilding the step translates the answer and draws new options, so the choices may differ
    // from those shown before the switch.
    if (auto pin = FindPinObject(step)) current_ = BuildPresetStep(step, pin);
  }
}

void PresetQuizSession::End() {
  // Nothing to restore when Start changed nothing.
  if (!started_) return;
  // Cleared first, which makes a second End do nothing.
  started_ = false;
  scene_->Visibility().History()->EndIsolation();
  auto state = scene_->Annotations().InfoState();
  if (state) {
    if (pinsShownAtStart_) {
      state->ShowAll();
    } else {
      state->SetPinsShown(false);
      for (const auto& pin : AllPinObjects()) pin->SetActive(false);
    }
    state->SetEnabled(infoVisibleAtStart_);
  }
}

}  // namespace velmora
