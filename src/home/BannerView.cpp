/*
 * Connects the elements of the banner document to plain setters and two events. BindElements looks
 * the elements up by name, OnEnable hooks the button clicks and passes them on as ActionClicked
 * and CloseClicked, and OnDisable unhooks them. The setters work on the bound pointers and do
 * nothing for an element that was not found, so a text set before binding is lost.
 */
#include "home/BannerView.h"

#include "engine/core/GameObject.h"

namespace velmora {

using engine::ui::DisplayStyle;

void BannerView::Awake() {
  ScreenView::Awake();
  BindElements();
}

// Without a document root the method returns early and the pointers keep their earlier values.
void BannerView::BindElements() {
  auto root = DocumentRoot();
  if (!root) return;
  title_ = root->Q<engine::ui::Label>(TitleName);
  body_ = root->Q<engine::ui::Label>(BodyName);
  action_ = root->Q<engine::ui::Button>(ActionName);
  close_ = root->Q<engine::ui::Button>(CloseName);
}

void BannerView::OnEnable() {
  ScreenView::OnEnable();
  BindElements();
  // Dropping earlier handlers first keeps a repeated enable on the same buttons from raising each
  // event twice per click.
  UnregisterClicks();
  if (action_) actionToken_ = action_->Clicked().Add([this] { ActionClicked.Invoke(); });
  if (close_) closeToken_ = close_->Clicked().Add([this] { CloseClicked.Invoke(); });
}

void BannerView::OnDisable() {
  UnregisterClicks();
  ScreenView::OnDisable();
}

void BannerView::UnregisterClicks() {
  if (action_ && actionToken_) action_->Clicked().Remove(actionToken_);
  if (close_ && closeToken_) close_->Clicked().Remove(closeToken_);
  // Cleared tokens make a second call harmless, as when OnEnable follows OnDisable.
  actionToken_ = closeToken_ = {};
}

void BannerView::Show() {
  if (auto object = GetGameObject()) object->SetActive(true);
  LocalizeViewRoot();
  // The screen is reported under its game object's name, so renaming the object changes what
  // analytics receives.
  if (Analytics() && GetGameObject()) Analytics()->ReportScreenShown(GetGameObject()->GetName());
}

void BannerView::Hide() {
  if (auto object = GetGameObject()) object->SetActive(false);
}

void BannerView::SetTitle(std::string_view text) {
  if (title_) title_->SetText(std::string(text));
}

void BannerView::SetBody(std::string_view text) {
  if (body_) body_->SetText(std::string(text));
}

void BannerView::SetActionCaption(std::string_view text) {
  if (action_) action_->SetText(std::string(text));
}

void BannerView::SetActionVisible(bool visible) {
  if (action_) action_->Style().display = visible ? DisplayStyle::Flex : DisplayStyle::None;
}

void BannerView::SetCloseVisible(bool visible) {
  if (close_) close_->Style().display = visible ? DisplayStyle::Flex : DisplayStyle::None;
}

}  // namespace velmora
