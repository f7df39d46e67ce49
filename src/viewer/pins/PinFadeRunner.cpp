/*
 * Runs one fade over a list of pins. Each live pin with a billboard becomes an Entry that holds
 * its renderers and target colours, is made transparent at once, and is then brought up by
 * StaggeredFade calling Show.
 */
#include "viewer/pins/PinFadeRunner.h"

#include "viewer/pins/PinStyle.h"
#include "viewer/pins/StaggeredFade.h"

namespace velmora {

void PinFadeRunner::FadeIn(const std::vector<std::shared_ptr<engine::GameObject>>& pins, float stagger,
                           float duration) {
  std::vector<Entry> entries;
  for (const auto& pin : pins) {
    if (!engine::IsAlive(pin)) continue;
    if (auto billboard = pin->GetComponent<PinBillboard>()) entries.push_back(Prepare(billboard));
  }
  if (!IsActiveAndEnabled()) {
    for (const auto& entry : entries) Show(entry, 1.0f);
    return;
  }
  // A stopped fade leaves its pins at the alpha they had reached; those that are also in the new
  // list were just reset to 0 by Prepare.
  if (running_.IsRunning()) StopCoroutine(running_);
  running_ = StartCoroutine(
      StaggeredFade::Run(std::move(entries), StaggeredFade::StepFor(pins.size(), stagger), duration, &Show));
}

PinFadeRunner::Entry PinFadeRunner::Prepare(const std::shared_ptr<PinBillboard>& billboard) {
  auto& pin = *billboard->GameObjectPtr();
  Entry entry{billboard, PinStyle::FindHead(pin), billboard->HeadBaseColour(), PinStyle::FindLine(pin),
              billboard->LineBaseColour()};
  // A pin whose head is its line draws the line once.
  if (entry.head == entry.line) entry.head.reset();
  Show(entry, 0.0f);
  return entry;
}

void PinFadeRunner::Show(const Entry& entry, float alpha) {
  // Entries outlive the call that made them, so a pin may be destroyed in mid-fade; hence the
  // check on each part.
  if (!engine::IsAlive(entry.billboard)) return;
  entry.billboard->SetDotAlpha(alpha);
  bool visible = alpha > 0.0f;
  if (engine::IsAlive(entry.head)) {
    engine::Color colour = entry.headColour;
    colour.a = alpha;
    PinStyle::SetBlockColour(*entry.head, colour);
    entry.head->SetEnabled(visible);
  }
  if (engine::IsAlive(entry.line)) {
    PinStyle::ApplyLineColour(*entry.line, entry.lineColour, alpha);
    entry.line->SetEnabled(visible);
  }
}

}  // namespace velmora
