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

void TipsView::LocalizeViewRoot() {
  ScreenView::LocalizeViewRoot();
  if (busyLabel_) busyLabel_->SetText(BusyText().Resolve(Localization()));
}

void TipsView::BindElements() {
  auto root = DocumentRoot();
  if (!root) return;
  busyLabel_ = root->Q<engine::ui::Label>(BusyLabelName);
  tipsBlock_ = root->Q(TipsBlockName);
  tipLabel_ = root->Q<engine::ui::Label>(TipLabelName);
}

void TipsView::ShowBusyPanel(std::vector<std::string> tips, bool showTips) {
  auto object = GetGameObject();
  if (!object) return;
  tips_ = std::move(tips);
  object->SetActive(true);
  BindElements();
  // The start shows the panel before the language is settled: it follows.
  SubscribeLanguageChanged();
  if (busyLabel_) busyLabel_->SetText(BusyText().Resolve(Localization()));
  tipsShown_ = showTips && !tips_.empty();
  if (tipsBlock_) {
    tipsBlock_->Style().display = tipsShown_ ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
  }
  if (rotation_.IsRunning()) StopCoroutine(rotation_);
  rotation_ = {};
  if (tipsShown_) {
    rotation_ = StartCoroutine(RotatingHints::Run(tipLabel_, &tips_, RotatingHints::DefaultDisplaySeconds,
                                                  RotatingHints::DefaultFadeSeconds));
  }
}

}  // namespace velmora
