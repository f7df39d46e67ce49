/*
 * Runs the life of a screen on its object: enabling prepares the document root and hooks up
 * language and theme changes, showing and hiding drive a fade tracked in runningFade_, and
 * disabling takes the hooks off again. Showing activates the object before it localizes and fades;
 * hiding fades before it deactivates. Alpha is written to both the canvas group and the document
 * root, but read back from the group alone. Element slides run apart from this fade, and the
 * caller keeps their handles.
 */
#include "ui/screens/ScreenView.h"

#include <algorithm>

#include "app/host/ButtonClickBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualElement.h"
#include "engine/ui/canvas/Button.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/layout/ScreenShape.h"
#include "ui/localization/TextLocalizer.h"
#include "ui/theme/ThemeController.h"
#include "ui/layout/WindowButtons.h"

namespace velmora {

using engine::ui::VisualElement;

ScreenView::ScreenView() = default;

ScreenView::~ScreenView() = default;

void ScreenView::Construct(std::shared_ptr<IAnalyticsService> analytics,
                           std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILogService> log,
                           std::shared_ptr<ThemeController> theme) {
  analytics_ = std::move(analytics);
  localization_ = std::move(localization);
  log_ = std::move(log);
  theme_ = std::move(theme);
}

void ScreenView::Awake() { EnsureCanvasGroup(); }

void ScreenView::OnEnable() {
  if (auto root = DocumentRoot()) PrepareDocumentRoot(*root);
  // An active view follows the language, also one that shows itself in its
  // own way: what is on screen is redrawn in the new language.
  SubscribeLanguageChanged();
  // The token guards against a second handler. The handler captures this, so OnDisable has to
  // remove it, and it asks for the root on each call because the document builds a new tree on
  // every enable.
  if (theme_ && !themeToken_) {
    themeToken_ = theme_->AddThemeChanged([this](int theme) {
      if (auto root = DocumentRoot()) ThemeController::ApplyThemeClass(theme, root.get());
    });
  }
}

void ScreenView::OnDisable() {
  UnsubscribeLanguageChanged();
  if (theme_ && themeToken_) theme_->RemoveThemeChanged(themeToken_);
  themeToken_ = {};
}

void ScreenView::OnDestroy() { UnsubscribeLanguageChanged(); }

void ScreenView::PrepareDocumentRoot(VisualElement& root) {
  // Clicks that miss every element of the screen reach the 3D view.
  root.SetPickingMode(engine::ui::PickingMode::Ignore);
  if (shapeSet_) {
    ScreenShape::ApplyLayoutClasses(root, landscape_, nearSquare_);
    if (nearSquare_) ScreenShape::LiftFloatingElements(root);
  }
  ThemeController::ApplyThemeClass(theme_.get(), &root);
  if (showsWindowButtons_) WindowButtons::Install(root);
}

// Only records the shape. The classes reach the root in PrepareDocumentRoot on the next enable, so
// a call on an enabled view changes nothing on screen by itself.
void ScreenView::SetLayoutShape(bool landscape, bool nearSquare) {
  shapeSet_ = true;
  landscape_ = landscape;
  nearSquare_ = nearSquare;
}

engine::ui::UIDocument* ScreenView::Document() const {
  auto* owner = GameObjectPtr();
  return owner ? owner->GetComponent<engine::ui::UIDocument>().get() : nullptr;
}

std::shared_ptr<VisualElement> ScreenView::DocumentRoot() const {
  auto* document = Document();
  return document ? document->RootVisualElement() : nullptr;
}

void ScreenView::EnsureCanvasGroup() {
  auto* owner = GameObjectPtr();
  if (!owner) return;
  if (!canvasGroup_) {
    canvasGroup_ = owner->GetComponent<engine::canvas::CanvasGroup>();
    if (!canvasGroup_) canvasGroup_ = owner->AddComponent<engine::canvas::CanvasGroup>();
  }
  // An inactive screen is set to 0 so that its next ShowScreenView, which fades from the current
  // alpha, starts out invisible.
  if (!owner->ActiveSelf()) canvasGroup_->SetAlpha(0.0f);
}

void ScreenView::SetAlpha(float alpha) {
  if (engine::IsAlive(canvasGroup_)) canvasGroup_->SetAlpha(alpha);
  if (auto root = DocumentRoot()) root->Style().opacity = alpha;
}

float ScreenView::CurrentAlpha(float whenMissing) const {
  return engine::IsAlive(canvasGroup_) ? canvasGroup_->Alpha() : whenMissing;
}

void ScreenView::StopFade() {
  if (runningFade_.IsRunning()) StopCoroutine(runningFade_);
  runningFade_ = {};
}

void ScreenView::ShowScreenView() {
  if (IsDestroyed()) return;
  auto object = GetGameObject();
  if (!object) return;
  object->SetActive(true);
  // This does nothing if OnEnable has just subscribed. It is needed when a hide is interrupted:
  // the object is still active, so OnEnable does not run, yet HideScreenView has already dropped
  // the subscription.
  SubscribeLanguageChanged();
  LocalizeViewRoot();
  StopFade();
  // Starting from the current alpha avoids a jump when a hide is interrupted: stopped at 0.4, the
  // screen goes from 0.4 to 1 over the full fadeDuration_.
  auto fade = StartCoroutine(FadeCanvasRoutine(CurrentAlpha(0.0f), 1.0f, fadeDuration_));
  // With a duration of 0 the routine ends without yielding and clears runningFade_ itself, so only
  // a handle that is still running is stored.
  if (fade.IsRunning()) runningFade_ = fade;
  if (ReportsScreenEvents()) ReportScreenEvent();
}

void ScreenView::HideScreenView() {
  if (IsDestroyed()) return;
  auto object = GetGameObject();
  if (!object) return;
  StopFade();
  UnsubscribeLanguageChanged();
  if (object->ActiveInHierarchy()) {
    auto hide = StartCoroutine(HideRoutine(CurrentAlpha(1.0f)));
    if (hide.IsRunning()) runningFade_ = hide;
    if (ReportsScreenEvents()) ReportScreenEvent();
  } else {
    // No fade can be seen on an inactive object, so the end state is set at once. Clearing the
    // object's own active flag also matters when only a parent is inactive, or the screen would
    // come back with the parent.
    if (engine::IsAlive(canvasGroup_)) canvasGroup_->SetAlpha(0.0f);
    object->SetActive(false);
  }
}

void ScreenView::ReportScreenEvent() {
  if (analytics_) analytics_->ReportScreenShown(GetName());
}

engine::Routine ScreenView::FadeCanvasRoutine(float from, float to, float duration) {
  if (!engine::IsAlive(canvasGroup_)) {
    runningFade_ = {};
    co_return;
  }
  if (duration <= 0.0f) {
    SetAlpha(to);
    runningFade_ = {};
    co_return;
  }
  float elapsed = 0.0f;
  SetAlpha(from);
  while (elapsed < duration) {
    elapsed += engine::Time::DeltaTime();
    // The clamp keeps a long frame from overshooting: with a duration of 0.1 and frames of 0.04, t
    // is 0.4, 0.8 and then 1 instead of 1.2.
    float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    SetAlpha(from + (to - from) * t);
    co_yield nullptr;
    if (!engine::IsAlive(canvasGroup_)) {
      runningFade_ = {};
      co_return;
    }
  }
  SetAlpha(to);
  runningFade_ = {};
}

engine::Routine ScreenView::HideRoutine(float from) {
  co_yield FadeCanvasRoutine(from, 0.0f, fadeDuration_);
  runningFade_ = {};
  if (auto object = GetGameObject()) object->SetActive(false);
}

void ScreenView::LocalizeViewRoot() {
  if (auto root = DocumentRoot()) TextLocalizer::LocalizeTree(root.get(), localization_.get());
}

void ScreenView::BindButton(const std::shared_ptr<engine::canvas::Button>& button, std::function<void()> action) {
  if (!button) return;
  // Clearing first lets a view bind the same button again without the action running twice per
  // press; it also drops listeners added elsewhere.
  button->OnClick().RemoveAllListeners();
  ButtonClickBinder::Bind(button, std::move(action), nullptr, analytics_);
}

engine::CoroutineHandle ScreenView::StartSlideTransition(std::shared_ptr<VisualElement> element, bool show,
                                                         const engine::CoroutineHandle& running, float distance,
                                                         float duration) {
  if (running.IsRunning()) StopCoroutine(running);
  return StartCoroutine(SlideRoutine(std::move(element), show, distance, duration));
}

void ScreenView::SlideViewRoot(VisualElement* element, bool show, float distance) {
  if (!element) return;
  auto& style = element->Style();
  style.opacity = show ? 1.0f : 0.0f;
  style.translate = engine::ui::Translate{engine::ui::Length(0.0f), engine::ui::Length(show ? 0.0f : distance), 0.0f};
}

engine::Routine ScreenView::SlideRoutine(std::shared_ptr<VisualElement> element, bool show, float distance,
                                         float duration) {
  if (!element) co_return;
  // Opacity continues from what is on screen, but the offset starts from a fixed end: distance
  // when showing, 0 when hiding.
  const float startOpacity = element->GetComputedStyle().opacity;
  const float targetOpacity = show ? 1.0f : 0.0f;
  const float startOffset = show ? distance : 0.0f;
  const float endOffset = show ? 0.0f : distance;
  if (duration <= 0.0f) {
    SlideViewRoot(element.get(), show, distance);
    co_return;
  }
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += engine::Time::UnscaledDeltaTime();
    float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    // The easing is slow at both ends: showing from a distance of 40, t = 0.25 gives s = 0.15625
    // and an offset of 33.75.
    float s = t * t * (3.0f - 2.0f * t);
    auto& style = element->Style();
    style.opacity = startOpacity + (targetOpacity - startOpacity) * s;
    style.translate = engine::ui::Translate{engine::ui::Length(0.0f),
                                            engine::ui::Length(startOffset + (endOffset - startOffset) * s), 0.0f};
    co_yield nullptr;
  }
  SlideViewRoot(element.get(), show, distance);
}

void ScreenView::SubscribeLanguageChanged() {
  if (!localization_ || languageSubscribed_) return;
  // LocalizeViewRoot is virtual, so an override in a derived view is what runs on a language
  // change.
  localization_->LanguageChanged().Add(this, &ScreenView::LocalizeViewRoot);
  languageSubscribed_ = true;
}

void ScreenView::UnsubscribeLanguageChanged() {
  if (!localization_ || !languageSubscribed_) return;
  localization_->LanguageChanged().Remove(this, &ScreenView::LocalizeViewRoot);
  languageSubscribed_ = false;
}

}  // namespace velmora
