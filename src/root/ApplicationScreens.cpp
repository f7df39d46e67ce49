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
#include "home/HomeScreens.h"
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
  // Screen pairs (home, settings, profile and voice-over tool come first,
  // then the loading screen, then the viewer, gallery, quiz, account,
  // section, lesson and story screens).
  // The home screen, the banner and the loading screen with the item opener.
  HomeScreens::AddScreens(*registry);
  registry->Add(ScreenRegistration::RegisterScreenPair<SettingsScreenView, SettingsScreenPresenter>(
      "SettingsScreenView"));
  registry->Add(ShellScreens::LoadingScreen());
  // The viewer keeps its one layout in portrait too, and carries the second mark.
  registry->Add(ScreenRegistration::RegisterScreenPair<MainViewerView, MainViewerPresenter>(
      "MainViewerView", std::nullopt, /*useAlternate=*/true, ScreenFlags::Mark32));
  registry->Add(ScreenRegistration::RegisterScreenPair<SelfUpdateView, SelfUpdatePresenter>("SelfUpdateView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<GalleryView, GalleryPresenter>("GalleryView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<QuizScreenView, QuizScreenPresenter>("QuizScreenView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<QuizResultsView, QuizResultsPresenter>("QuizResultsView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<QuizHistoryView, QuizHistoryPresenter>("QuizHistoryView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<SearchScreenView, SearchScreenPresenter>("SearchScreenView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<TutorialView, TutorialFlow>("TutorialView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<LessonScreenView, LessonScreenPresenter>("LessonScreenView"));
  // The narrated lesson, opened by name with the entry id.
  registry->Add(ScreenRegistration::RegisterScreenPair<learning::NarrationPlayerView, learning::NarratedLessonPresenter>(
      "NarrationPlayerView"));
  // The account screens: the profile and the sign-in screen.
  registry->Add(ScreenRegistration::RegisterScreenPair<ProfileView, ProfilePresenter>("ProfileView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<SignInView, SignInPresenter>("SignInView"));
  // The registration form.
  registry->Add(ScreenRegistration::RegisterScreenPair<RegistrationView, RegistrationPresenter>("RegistrationView"));
  // The first step of a password reset.
  registry->Add(ScreenRegistration::RegisterScreenPair<PasswordResetRequestView, PasswordResetRequestPresenter>(
      "PasswordResetRequestView"));
  // The e-mail code screen of registration and password reset.
  registry->Add(ScreenRegistration::RegisterScreenPair<VerificationCodeView, VerificationCodePresenter>(
      "VerificationCodeView"));
  // The last two pages of a password reset.
  registry->Add(ScreenRegistration::RegisterScreenPair<NewPasswordView, NewPasswordPresenter>("NewPasswordView"));
  registry->Add(
      ScreenRegistration::RegisterScreenPair<PasswordChangedView, PasswordChangedPresenter>("PasswordChangedView"));
  // Sections and stories: the catalogue screens, the stories and the announcements.
  registry->Add(ScreenRegistration::RegisterScreenPair<sections::AnnouncementsView, sections::AnnouncementsPresenter>(
      "AnnouncementsView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<sections::SectionPanelView, sections::SectionPanelPresenter>(
      "SectionPanelView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<sections::EntryListView, sections::EntryListPresenter>(
      "EntryListView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<sections::SectionInfoView, sections::SectionInfoPresenter>(
      "SectionInfoView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<sections::StoriesView, sections::StoriesPresenter>(
      "StoriesView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<VoiceOverToolView, VoiceOverToolPresenter>(
      "VoiceOverToolView"));
  // Stand-alone panels, then route names.
  ShellScreens::AddPanelsAndRoutes(*registry);
  return registry;
}

}  // namespace velmora
