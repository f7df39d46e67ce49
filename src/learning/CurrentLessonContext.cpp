/*
 * Holds one entry id and one cue for the whole process, shared by all callers through static
 * accessors.
 */
#include "learning/CurrentLessonContext.h"

namespace velmora::learning {

namespace {
struct ContextState {
  std::string entryId;
  TimelineCuePtr cue;
};
// Built on first use. The getters return references into it, so a held reference sees later
// changes.
ContextState& State() {
  static ContextState state;
  return state;
}
}  // namespace

const std::string& CurrentLessonContext::EntryId() { return State().entryId; }
void CurrentLessonContext::SetEntryId(std::string_view entryId) { State().entryId = std::string(entryId); }
const TimelineCuePtr& CurrentLessonContext::Cue() { return State().cue; }
void CurrentLessonContext::SetCue(TimelineCuePtr cue) { State().cue = std::move(cue); }
// Leaves the previous cue in place, unlike Set and Clear.
void CurrentLessonContext::SetEntry(std::string_view entryId) { SetEntryId(entryId); }
void CurrentLessonContext::Set(std::string_view entryId, TimelineCuePtr cue) {
  SetEntryId(entryId);
  SetCue(std::move(cue));
}
void CurrentLessonContext::Clear() {
  State().entryId.clear();
  State().cue.reset();
}

}  // namespace velmora::learning
