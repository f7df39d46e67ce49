#pragma once

#include <functional>
#include <memory>

#include "app/analytics/IAnalyticsService.h"
#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Routine.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/theme/ThemeController.h"

namespace engine::canvas {
class Button;
class CanvasGroup;
}  // namespace engine::canvas

namespace engine::ui {
class UIDocument;
class VisualElement;
}  // namespace engine::ui

namespace velmora {


// The base of every screen view: an engine component on the screen's own
// object, beside the UI document that shows the screen's layout. A view looks
// its elements up on every enable (the document builds a fresh tree then),
// turns user actions into plain events and offers plain methods to fill it;
// it never calls a service. The screen factory injects the base's services;
// a view that needs more declares its own Deps and Construct (the base's are
// injected first).
//
//   class SearchScreenView : public ScreenView {
//    public:
//     engine::Event<std::string> QueryChanged;
//     void OnEnable() override {
//       ScreenView::OnEnable();
//       field_ = DocumentRoot()->Q<engine::ui::TextField>("search-field");
//       ...
//     }
//   };
//
// Showing activates the object, localizes the tree (and again on every
// language change while shown), fades the canvas group in over FadeDuration of
// scaled time and reports the screen; hiding fades out and then deactivates.
// The fade writes the alpha to the canvas group and to the document root's
// opacity.
class ScreenView : public engine::MonoBehaviour {
 public:
  static constexpr float DefaultFadeDuration = 0.1f;

  using Deps = engine::Inject<engine::InjectOptional<IAnalyticsService>, engine::InjectOptional<ILocalizationService>,
                              engine::InjectOptional<ILogService>, engine::InjectOptional<ThemeController>>;
  void Construct(std::shared_ptr<IAnalyticsService> analytics, std::shared_ptr<ILocalizationService> localization,
                 std::shared_ptr<ILogService> log, std::shared_ptr<ThemeController> theme);

  ScreenView();
  ~ScreenView() override;

  float FadeDuration() const { return fadeDuration_; }
  void SetFadeDuration(float seconds) { fadeDuration_ = seconds; }

  // Derived views that override these call the base first.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Gets or adds the object's canvas group; while the object is inactive its
  // alpha is set to 0.
  void EnsureCanvasGroup();
  virtual void ShowScreenView();
  virtual void HideScreenView();
  // Localizes the document's tree (also the LanguageChanged handler).
  virtual void LocalizeViewRoot();
  // A canvas button whose only listener reports the press and runs the action.
  void BindButton(const std::shared_ptr<engine::canvas::Button>& button, std::function<void()> action);
  // Slides an element in (up from `distance` px, fading in) or out, over
  // `duration` s of unscaled time with smooth-step easing; stops `running`
  // first. Keep the returned handle and pass it to the next call.
  engine::CoroutineHandle StartSlideTransition(std::shared_ptr<engine::ui::VisualElement> element, bool show,
                                               const engine::CoroutineHandle& running, float distance,
                                               float duration);
  // The end state of a slide, at once.
  static void SlideViewRoot(engine::ui::VisualElement* element, bool show, float distance);
  void SubscribeLanguageChanged();
  void UnsubscribeLanguageChanged();
  // Whether showing and hiding send the screen event (yes by default).
  virtual bool ReportsScreenEvents() const { return true; }

  engine::ui::UIDocument* Document() const;
  // The document's root element (null without a document).
  std::shared_ptr<engine::ui::VisualElement> DocumentRoot() const;
  const std::shared_ptr<engine::canvas::CanvasGroup>& GetCanvasGroup() const { return canvasGroup_; }
  bool IsFading() const { return runningFade_.IsRunning(); }
  bool IsSubscribedToLanguage() const { return languageSubscribed_; }

  // The shape the screen was built for (set by the screen factory); the
  // document root carries its layout classes.
  void SetLayoutShape(bool landscape, bool nearSquare);
  // Screens (not panels) carry the window's buttons (set by the screen
  // factory).
  void SetShowsWindowButtons(bool shows) { showsWindowButtons_ = shows; }
  bool BuiltForLandscape() const { return landscape_; }
  bool BuiltForNearSquare() const { return nearSquare_; }

 protected:
  IAnalyticsService* Analytics() const { return analytics_.get(); }
  ILocalizationService* Localization() const { return localization_.get(); }
  ILogService* Logger() const { return log_.get(); }
  ThemeController* Theme() const { return theme_.get(); }
  const std::shared_ptr<IAnalyticsService>& AnalyticsPtr() const { return analytics_; }
  const std::shared_ptr<ILocalizationService>& LocalizationPtr() const { return localization_; }

  // Applies the layout classes, floating elements and the theme class to a
  // freshly built document root (OnEnable does it).
  void PrepareDocumentRoot(engine::ui::VisualElement& root);

 private:
  engine::Routine FadeCanvasRoutine(float from, float to, float duration);
  engine::Routine HideRoutine(float from);
  static engine::Routine SlideRoutine(std::shared_ptr<engine::ui::VisualElement> element, bool show, float distance,
                                      float duration);
  void SetAlpha(float alpha);
  float CurrentAlpha(float whenMissing) const;
  void ReportScreenEvent();
  void StopFade();

  float fadeDuration_ = DefaultFadeDuration;
  std::shared_ptr<engine::canvas::CanvasGroup> canvasGroup_;
  engine::CoroutineHandle runningFade_;
  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<ThemeController> theme_;
  bool languageSubscribed_ = false;
  engine::EventToken themeToken_;
  bool shapeSet_ = false;
  bool landscape_ = false;
  bool nearSquare_ = false;
  bool showsWindowButtons_ = false;
};

}  // namespace velmora
