/*
 * Fills the busy panel and keeps its tips rotating. ShowBusyPanel stores the tip source and the
 * switch, and FillTexts renders from them, both then and whenever LocalizeViewRoot runs, so the
 * source is asked again each time.
 */
#include "ui/status/TipsView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"
#include "ui/widgets/RotatingHints.h"

namespace velmora {

const BuiltInText& TipsView::BusyText() {
  static const BuiltInText text{"busy.text", "Загрузка…", "Loading…"};
  return text;
}

void TipsView::OnEnable() {
  ScreenView::OnEnable();
  BindElements();
}

void TipsView::BindElements() {
  auto root = DocumentRoot();
  if (!root) return;
  busyLabel_ = root->Q<engine::ui::Label>(BusyLabelName);
  tipsBlock_ = root->Q(TipsBlockName);
  tipLabel_ = root->Q<engine::ui::Label>(TipLabelName);
}

void TipsView::ShowBusyPanel(TipSource tips, bool showTips) {
  auto object = GetGameObject();
  if (!object) return;
  // Stored before activation, so that a fill triggered while the panel comes up already uses the
  // new source.
  source_ = std::move(tips);
  showTips_ = showTips;
  object->SetActive(true);
  BindElements();
  // The start shows the panel before the language is settled: it follows.
  SubscribeLanguageChanged();
  FillTexts();
}

void TipsView::LocalizeViewRoot() {
  ScreenView::LocalizeViewRoot();
  FillTexts();
}

void TipsView::FillTexts() {
  if (busyLabel_) busyLabel_->SetText(BusyText().Resolve(Localization()));
  tips_ = source_ ? source_() : std::vector<std::string>{};
  // Three tips with the switch off still fill tips_, but the block stays hidden and no rotation
  // starts.
  tipsShown_ = showTips_ && !tips_.empty();
  if (tipsBlock_) {
    tipsBlock_->Style().display = tipsShown_ ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
  }
  // The old rotation is stopped first, or two would write to the same label. The coroutine gets a
  // pointer to tips_, so the list must stay a member that outlives it.
  if (rotation_.IsRunning()) StopCoroutine(rotation_);
  rotation_ = {};
  if (tipsShown_) {
    rotation_ = StartCoroutine(RotatingHints::Run(tipLabel_, &tips_, RotatingHints::DefaultDisplaySeconds,
                                                  RotatingHints::DefaultFadeSeconds));
  }
}

}  // namespace velmora
