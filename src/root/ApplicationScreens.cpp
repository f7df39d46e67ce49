/*
 * Builds the table that tells the application which view and presenter belong to a layout key.
 * CreateRegistry adds one registration per pair through a small local helper, then has
 * ShellScreens add the stand-alone panels and the route names to the same registry, and returns
 * it. The view and presenter types are template arguments, so a misspelt type fails at compile
 * time, while the keys are plain strings that the compiler does not check.
 */
#include "root/ApplicationScreens.h"

#include "account/ProfilePresenter.h"
#include "account/PasswordResetRequestPresenter.h"
#include "account/PasswordResetRequestView.h"
#include "account/ProfileView.h"
#include "account/SignInPresenter.h"
#include "account/RegistrationPresenter.h"
#include "account/RegistrationView.h"
#include "account/SignInView.h"
#include "account/VerificationCodePresenter.h"
#include "account/VerificationCodeView.h"
#include "account/NewPasswordPresenter.h"
#include "account/NewPasswordView.h"
#include "account/PasswordChangedPresenter.h"
#include "account/PasswordChangedView.h"
#include "gallery/GalleryPresenter.h"
#include "home/BannerPresenter.h"
#include "home/BannerView.h"
#include "home/HomeScreenPresenter.h"
#include "home/HomeScreenView.h"
#include "home/HomeScreens.h"
#include "home/ItemOpenerPresenter.h"
#include "ui/loading/LoadingScreenView.h"
#include "gallery/GalleryView.h"
#include "lesson_screen/LessonScreenPresenter.h"
#include "lesson_screen/LessonScreenView.h"
#include "learning/NarratedLessonPresenter.h"
#include "learning/NarrationPlayerView.h"
#include "main_viewer/MainViewerPresenter.h"
#include "main_viewer/MainViewerView.h"
#include "telemetry/update/SelfUpdatePresenter.h"
#include "telemetry/update/SelfUpdateView.h"
#include "settings_tools/search/SearchScreenPresenter.h"
#include "settings_tools/search/SearchScreenView.h"
#include "settings_tools/settings/SettingsScreenPresenter.h"
#include "settings_tools/settings/SettingsScreenView.h"
#include "settings_tools/tutorial/TutorialFlow.h"
#include "settings_tools/tutorial/TutorialView.h"
#include "quiz/QuizHistoryPresenter.h"
#include "quiz/QuizHistoryView.h"
#include "quiz/QuizResultsPresenter.h"
#include "quiz/QuizResultsView.h"
#include "quiz/QuizScreenPresenter.h"
#include "quiz/QuizScreenView.h"
#include "ui/screens/ShellScreens.h"
// Sections and stories.
#include "sections/AnnouncementsPresenter.h"
#include "sections/EntryListPresenter.h"
#include "sections/SectionInfoPresenter.h"
#include "sections/SectionPanelPresenter.h"
#include "sections/StoriesPresenter.h"
#include "voice_over/VoiceOverToolPresenter.h"
#include "voice_over/VoiceOverToolView.h"

namespace velmora {

std::shared_ptr<ScreenRegistry> ApplicationScreens::CreateRegistry() {
  auto registry = std::make_shared<ScreenRegistry>();
  // Moves each temporary registration into the registry. The reference capture holds because the
  // helper is used only inside this function, while registry lives.
  auto add = [&registry](ScreenRegistration registration) { registry->Add(std::move(registration)); };
  // The screen pairs, in the order of the application's screen list. The
  // home screen, the settings and the profile keep their layout in portrait
  // (the alternate key is the key itself); the home screen and the viewer
  // carry the second mark, the self-update screen the first.
  add(ScreenRegistration::RegisterScreenPair<HomeScreenView, HomeScreenPresenter>(
      std::string(HomeScreens::HomeLayout), std::nullopt, /*useAlternate=*/true, ScreenFlags::Mark32));
  // The optional alternate key stands before useAlternate, so nullopt has to be written out to
  // reach the flag. The flags argument is left at its default.
  add(ScreenRegistration::RegisterScreenPair<SettingsScreenView, SettingsScreenPresenter>(
      "SettingsScreenView", std::nullopt, /*useAlternate=*/true));
  add(ScreenRegistration::RegisterScreenPair<ProfileView, ProfilePresenter>("ProfileView", std::nullopt,
                                                                            /*useAlternate=*/true));
  // A registration with only a name leaves the alternate key, useAlternate and the flags at their
  // defaults. The literal names in this list repeat the view's class name without its namespace;
  // renaming a class does not change its key, which must stay equal to the name the screen is
  // opened by.
  add(ScreenRegistration::RegisterScreenPair<VoiceOverToolView, VoiceOverToolPresenter>("VoiceOverToolView"));
  // The loading screen, driven by the item opener.
  add(ScreenRegistration::RegisterScreenPair<LoadingScreenView, ItemOpenerPresenter>(
      std::string(ShellScreens::LoadingScreenLayout)));
  add(ScreenRegistration::RegisterScreenPair<MainViewerView, MainViewerPresenter>(
      "MainViewerView", std::nullopt, /*useAlternate=*/true, ScreenFlags::Mark32));
  add(ScreenRegistration::RegisterScreenPair<GalleryView, GalleryPresenter>("GalleryView"));
  add(ScreenRegistration::RegisterScreenPair<QuizScreenView, QuizScreenPresenter>("QuizScreenView"));
  add(ScreenRegistration::RegisterScreenPair<QuizResultsView, QuizResultsPresenter>("QuizResultsView"));
  add(ScreenRegistration::RegisterScreenPair<QuizHistoryView, QuizHistoryPresenter>("QuizHistoryView"));
  add(ScreenRegistration::RegisterScreenPair<SignInView, SignInPresenter>("SignInView"));
  add(ScreenRegistration::RegisterScreenPair<RegistrationView, RegistrationPresenter>("RegistrationView"));
  // The section views have no header of their own among the includes; their types come in through
  // other headers, the presenters' being the ones listed for sections, so check the views before
  // removing such an include.
  add(ScreenRegistration::RegisterScreenPair<sections::AnnouncementsView, sections::AnnouncementsPresenter>(
      "AnnouncementsView"));
  // The e-mail code screen of registration and password reset.
  add(ScreenRegistration::RegisterScreenPair<VerificationCodeView, VerificationCodePresenter>(
      "VerificationCodeView"));
  // The screens of a password reset stand apart in this list: the request, registered further
  // down, is the first step and PasswordChangedView the last, so the order of the lines is not the
  // order of the flow.
  add(ScreenRegistration::RegisterScreenPair<NewPasswordView, NewPasswordPresenter>("NewPasswordView"));
  // The message that ends a password reset.
  add(ScreenRegistration::RegisterScreenPair<PasswordChangedView, PasswordChangedPresenter>("PasswordChangedView"));
  add(ScreenRegistration::RegisterScreenPair<SearchScreenView, SearchScreenPresenter>("SearchScreenView"));
  // The first step of a password reset.
  add(ScreenRegistration::RegisterScreenPair<PasswordResetRequestView, PasswordResetRequestPresenter>(
      "PasswordResetRequestView"));
  add(ScreenRegistration::RegisterScreenPair<sections::StoriesView, sections::StoriesPresenter>("StoriesView"));
  // The key comes from HomeScreens, as the home screen's does, so code that uses the constant
  // follows a change of the name.
  add(ScreenRegistration::RegisterScreenPair<BannerView, BannerPresenter>(std::string(HomeScreens::BannerLayout)));
  // TutorialFlow takes the presenter's place in the pair although its name does not say so.
  add(ScreenRegistration::RegisterScreenPair<TutorialView, TutorialFlow>("TutorialView"));
  add(ScreenRegistration::RegisterScreenPair<sections::EntryListView, sections::EntryListPresenter>("EntryListView"));
  add(ScreenRegistration::RegisterScreenPair<LessonScreenView, LessonScreenPresenter>("LessonScreenView"));
  // The narrated lesson, opened by name with the entry id.
  add(ScreenRegistration::RegisterScreenPair<learning::NarrationPlayerView, learning::NarratedLessonPresenter>(
      "NarrationPlayerView"));
  add(ScreenRegistration::RegisterScreenPair<sections::SectionPanelView, sections::SectionPanelPresenter>(
      "SectionPanelView"));
  add(ScreenRegistration::RegisterScreenPair<sections::SectionInfoView, sections::SectionInfoPresenter>(
      "SectionInfoView"));
  // The flags are the last argument, so the two before them are written out; false keeps
  // useAlternate off, unlike the four screens that set it to true.
  add(ScreenRegistration::RegisterScreenPair<SelfUpdateView, SelfUpdatePresenter>("SelfUpdateView", std::nullopt,
                                                                                  false, ScreenFlags::Mark16));
  // Stand-alone panels, then route names.
  ShellScreens::AddPanelsAndRoutes(*registry);
  // Only now is the registry complete: the panels and routes went in after the pairs, on the same
  // object. Each call builds another registry, so a caller that wants a common one has to keep
  // this pointer.
  return registry;
}

}  // namespace velmora
