/*
 * Declares the banner screen's view, which holds no banner logic: it turns button clicks into
 * events and takes texts and visibility from outside. Elements are bound on Awake and again on
 * OnEnable, and the click handlers live from OnEnable to OnDisable.
 */
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// The start-up banner screen: a title, a text, an optional action button
// and an optional close button.
class BannerView : public ScreenView {
 public:
  static constexpr std::string_view TitleName = "banner-title";
  static constexpr std::string_view BodyName = "banner-body";
  static constexpr std::string_view ActionName = "banner-action";
  static constexpr std::string_view CloseName = "banner-close";

  engine::Event<> ActionClicked;
  engine::Event<> CloseClicked;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Show();
  void Hide();
  void SetTitle(std::string_view text);
  void SetBody(std::string_view text);
  void SetActionCaption(std::string_view text);
  void SetActionVisible(bool visible);
  void SetCloseVisible(bool visible);

 private:
  void BindElements();
  void UnregisterClicks();

  // A pointer is null before binding or when the document has no element of that name, so test it
  // before use.
  std::shared_ptr<engine::ui::Label> title_, body_;
  std::shared_ptr<engine::ui::Button> action_, close_;
  engine::EventToken actionToken_, closeToken_;
};

}  // namespace velmora
