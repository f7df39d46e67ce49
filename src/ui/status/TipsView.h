#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/localization/BuiltInText.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The busy panel: a busy line and, when the tips are switched on, a block of
// rotating tips. Both follow the language while the panel is up: the tips
// are read again from their source.
class TipsView : public ScreenView {
 public:
  static constexpr std::string_view BusyLabelName = "busy-label";
  static constexpr std::string_view TipsBlockName = "tips-block";
  static constexpr std::string_view TipLabelName = "tips-label";

  static const BuiltInText& BusyText();

  using TipSource = std::function<std::vector<std::string>()>;

  // Shows the panel with the source's tips (the block stays hidden when
  // showTips is off or there are none).
  void ShowBusyPanel(TipSource tips, bool showTips);
  const std::vector<std::string>& Tips() const { return tips_; }
  bool TipsShown() const { return tipsShown_; }

  void OnEnable() override;
  void LocalizeViewRoot() override;

 private:
  void BindElements();
  void FillTexts();

  std::shared_ptr<engine::ui::Label> busyLabel_;
  std::shared_ptr<engine::ui::VisualElement> tipsBlock_;
  std::shared_ptr<engine::ui::Label> tipLabel_;
  TipSource source_;
  std::vector<std::string> tips_;
  bool showTips_ = false;
  bool tipsShown_ = false;
  engine::CoroutineHandle rotation_;
};

}  // namespace velmora
