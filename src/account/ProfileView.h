/*
 * Carries the profile screen's traffic in two directions: clicks leave as events without
 * arguments, while names, counts and visibility come in through setters. The avatar calls raise no
 * event of their own; a picked path goes from the picker or the chooser to the saving step.
 * BindElements has to fill the element pointers before Subscribe can attach handlers to them. What
 * is attached is remembered in bindings_, themeToken_ and the field callback members, so that
 * Unsubscribe can take the same handlers off again.
 */
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "account/IAvatarImagePicker.h"
#include "account/InAppImageChooser.h"
#include "account/ProfileLayout.h"
#include "engine/core/Event.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "ui/screens/ScreenView.h"

namespace velmora {

// The profile screen's view: the signed-in account (name and e-mail in the
// header and in rows), the avatar picture, rows that open the quiz results,
// the settings, the voice-over tool, two information links, support and a
// copy action, the sign-out button, the account deletion with a typed
// confirmation, the section bar and the window buttons. In landscape its
// blocks are regrouped into two columns. The avatar picture is the view's
// own job (picked, stored and shown without the presenter): the platform's
// chooser picks it, else the view's own.
class ProfileView : public ScreenView {
 public:
  // Strings shared with the screen's layout, so a rename has to be made on both sides. The
  // placeholder and error names of the confirmation stand a second time in kCaptions, where they
  // are paired with text keys; changing one place alone would part the element from its caption.
  struct Names {
    static constexpr std::string_view ScrollView = "profile-scroll";
    static constexpr std::string_view HeaderBlock = "profile-header";
    static constexpr std::string_view AvatarImageClass = "profile-avatar__image";
    static constexpr std::string_view SideBlockClass = "profile-side";
    static constexpr std::string_view BlockA = "profile-block-account";
    static constexpr std::string_view BlockB = "profile-block-app";
    static constexpr std::string_view BlockC = "profile-block-learning";
    static constexpr std::string_view BlockD = "profile-block-session";
    static constexpr std::string_view AvatarMenu = "profile-avatar-menu";
    static constexpr std::string_view AvatarMessage = "profile-avatar-message";
    static constexpr std::string_view ConfirmationPanel = "profile-delete-panel";
    static constexpr std::string_view HeaderName = "profile-header-name";
    static constexpr std::string_view HeaderEmail = "profile-header-email";
    static constexpr std::string_view NameValue = "profile-name-value";
    static constexpr std::string_view EmailValue = "profile-email-value";
    static constexpr std::string_view QuizCount = "profile-quiz-count";
    static constexpr std::string_view ConfirmationPlaceholder = "profile-delete-placeholder";
    static constexpr std::string_view ConfirmationError = "profile-delete-error";
    static constexpr std::string_view ConfirmationField = "profile-delete-field";
    static constexpr std::string_view CopyButton = "profile-copy";
    static constexpr std::string_view QuizResultsButton = "profile-quiz-results";
    static constexpr std::string_view AvatarButton = "profile-avatar-button";
    static constexpr std::string_view ChoosePictureButton = "profile-avatar-choose";
    static constexpr std::string_view RemovePictureButton = "profile-avatar-remove";
    static constexpr std::string_view SettingsButton = "profile-settings";
    static constexpr std::string_view VoiceOverButton = "profile-voice-over";
    static constexpr std::string_view FirstLinkButton = "profile-link-first";
    static constexpr std::string_view SecondLinkButton = "profile-link-second";
    static constexpr std::string_view SupportButton = "profile-support";
    static constexpr std::string_view DeleteAccountButton = "profile-delete-account";
    static constexpr std::string_view ConfirmDeleteButton = "profile-delete-confirm";
    static constexpr std::string_view SignOutButton = "profile-sign-out";
    static constexpr std::string_view WindowButtons = "window-buttons";
    static constexpr std::string_view QuitButton = "close-button";
    static constexpr std::string_view MinimizeButton = "minimize-button";
    static constexpr std::string_view WindowModeButton = "maximize-button";
  };
  // State classes built from an element's name and a suffix: the field "profile-delete-field" gets
  // "--error", the button "profile-avatar-button" gets "--open". Renaming the element in Names
  // leaves these strings behind unless they are changed too.
  struct Classes {
    static constexpr std::string_view FieldError = "profile-delete-field--error";
    static constexpr std::string_view MenuOpen = "profile-avatar-button--open";
  };
  // Captions localized by key on every enable (a key without text keeps the
  // layout's caption).
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kCaptions = {{
      {"profile-caption-name", "profile.name"},
      {"profile-caption-email", "profile.email"},
      {"profile-caption-settings", "profile.settings"},
      {"profile-caption-voice-over", "profile.voice_over"},
      {"profile-caption-link-first", "profile.link.first"},
      {"profile-caption-link-second", "profile.link.second"},
      {"profile-caption-support", "profile.support"},
      {"profile-caption-sign-out", "profile.sign_out"},
      {"profile-caption-copy", "profile.copy"},
      {"profile-caption-quiz-results", "profile.quiz_results"},
      {"profile-caption-avatar-choose", "profile.avatar.choose"},
      {"profile-caption-avatar-remove", "profile.avatar.remove"},
      {"profile-delete-instruction", "profile.delete.instruction"},
      {"profile-delete-second", "profile.delete.second"},
      {"profile-delete-third", "profile.delete.third"},
      {"profile-delete-placeholder", "profile.delete.placeholder"},
      {"profile-delete-error", "profile.delete.error"},
      {"profile-delete-confirm-caption", "profile.delete.confirm"},
      {"profile-caption-account", "profile.section.account"},
      {"profile-caption-app", "profile.section.app"},
      {"profile-caption-delete-account", "profile.delete_account"},
  }};
  // The {0} in the default marks the place of the count, so 7 results read "Results: 7". A
  // translation needs the same mark, or the number has nowhere to go.
  static constexpr std::string_view kCountKey = "profile.quiz_count";
  static constexpr std::string_view kCountDefault = "Results: {0}";
  // From here on a text key is followed by its default, the pair that LocalizedText takes as key
  // and fallback.
  static constexpr std::string_view kPickerTitleKey = "profile.avatar.picker_title";
  static constexpr std::string_view kPickerTitleDefault = "Choose a picture";
  static constexpr std::string_view kAvatarRefusedKey = "profile.avatar.refused";
  static constexpr std::string_view kAvatarRefusedDefault = "This file is not a picture that can be used.";
  static constexpr std::string_view kAvatarTooLargeKey = "profile.avatar.too_large";
  static constexpr std::string_view kAvatarTooLargeDefault = "This picture is too large.";
  // A MIME pattern for any image subtype, image/png as well as image/webp. It says nothing about
  // size or whether the content can be decoded, which is why the refusal texts above are still
  // needed after a pick.
  static constexpr std::string_view kImageFilter = "image/*";
  // The profile's own chooser, where the desktop has none.
  static constexpr std::string_view kChooserUpKey = "profile.avatar.chooser_up";
  static constexpr std::string_view kChooserUpDefault = "Up";
  static constexpr std::string_view kChooserCancelKey = "profile.avatar.chooser_cancel";
  static constexpr std::string_view kChooserCancelDefault = "Cancel";
  static constexpr std::string_view kChooserEmptyKey = "profile.avatar.chooser_empty";
  static constexpr std::string_view kChooserEmptyDefault = "No folders or pictures here.";

  // A subscriber gets a token from Add and has to hand it back to the same event's Remove. A
  // handler that captures its owner must be removed before that owner goes, since the event would
  // otherwise call into a dead object.
  engine::Event<> CopyContactClicked;
  engine::Event<> QuizResultsClicked;
  engine::Event<> SettingsClicked;
  engine::Event<> VoiceOverToolClicked;
  engine::Event<> FirstInfoLinkClicked;
  engine::Event<> SecondInfoLinkClicked;
  engine::Event<> DeleteAccountClicked;
  // Carries no text: the handler reads the typed words through GetConfirmationText or asks
  // IsConfirmationMatch.
  engine::Event<> ConfirmDeleteClicked;
  engine::Event<> SignOutClicked;
  engine::Event<> NavHomeClicked;
  engine::Event<> NavCatalogClicked;
  engine::Event<> NavViewerClicked;
  engine::Event<> NavSearchClicked;
  engine::Event<> SupportClicked;
  engine::Event<> QuitClicked;
  engine::Event<> MinimizeClicked;
  engine::Event<> WindowModeToggleClicked;

  using Deps = engine::Inject<engine::InjectOptional<IAvatarImagePicker>>;
  // The picker is an optional dependency, so null is a valid argument and picker_ has to be tested
  // before use. The parameter list must stay in step with the types in Deps, as the container
  // fills one from the other.
  void Construct(std::shared_ptr<IAvatarImagePicker> picker) { picker_ = std::move(picker); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void ShowScreenView() override;
  void HideScreenView() override;

  // Fill and query operations for the presenter.
  void SetDisplayName(const std::string& text);
  void SetAccountEmail(const std::string& text);
  void SetQuizResultCount(int count);
  void ShowDeleteAccountButton();
  void HideDeleteAccountButton();
  void ShowSignOutButton();
  void HideSignOutButton();
  void SetVoiceOverButtonVisible(bool visible);
  void SetExpectedConfirmationText(const std::string& text);
  void OpenDeleteConfirmation();
  void ResetDeleteConfirmation();
  void SetConfirmationPanelVisible(bool visible);
  void SetConfirmationErrorVisible(bool visible);
  void SetConfirmationErrorClass(bool on);
  void ShowConfirmationError();
  std::string GetConfirmationText() const;
  bool IsConfirmationMatch() const;
  bool MatchesExpectedText(const std::string& text) const;
  void ValidateConfirmation(bool showErrors);
  // Returns a new string, so the result may outlive both the key and the fallback, which are mere
  // views of the caller's characters.
  std::string LocalizedText(std::string_view key, std::string_view fallback) const;
  void LogEngineWarning(const std::string& message) const;
  // Hands out a reference to the member, not a copy. It ends with the view, and a later change of
  // the expected text shows through it, so copy the string if it must last.
  const std::string& ExpectedConfirmationText() const { return expected_; }

  // The raw pointer is borrowed; ownership stays with the shared pointers. Being static, the call
  // can't reach the view's members.
  static void SetElementVisible(engine::ui::VisualElement* element, bool visible);
  static void SetDisplayed(engine::ui::VisualElement* element, bool displayed);
  // Takes an optional so that a missing text can be passed as it is; the caller gets a plain
  // string in either case.
  static std::string NormalizeText(const std::optional<std::string>& text);

  // The avatar picture (the view's own).
  void ToggleAvatarMenu();
  void CloseAvatarMenu();
  void PickAvatarFromGallery();
  // The path is optional because a pick can end without a file. SaveAvatarFromPath takes a plain
  // string, so the case without a path has to be settled here.
  void OnAvatarPicked(const std::optional<std::string>& path);
  void SaveAvatarFromPath(const std::string& path);
  void RemoveAvatar();
  void LoadSavedAvatar();
  // The profile's own chooser while it is open; null otherwise.
  InAppImageChooser* OpenChooser() const { return chooser_ && chooser_->IsOpen() ? chooser_.get() : nullptr; }

 private:
  void BindElements();
  void ApplyLocalizedTexts();
  // Pair it with Unsubscribe: a handler added a second time to the same event would run twice for
  // one click.
  void Subscribe();
  void Unsubscribe();
  void Bind(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> action);
  void ShowAvatar(const std::shared_ptr<engine::Texture2D>& texture);
  void ShowAvatarMessage(const std::string& text);

  std::shared_ptr<IAvatarImagePicker> picker_;
  // May still be held after it has closed, so a non-null pointer doesn't mean an open chooser.
  // OpenChooser therefore asks IsOpen as well.
  std::shared_ptr<InAppImageChooser> chooser_;
  std::shared_ptr<engine::ui::VisualElement> root_, contentRoot_;
  ProfileLayout::Blocks blocks_;
  std::shared_ptr<engine::ui::VisualElement> avatarImage_, avatarMenu_, confirmationPanel_, windowButtons_;
  std::shared_ptr<engine::ui::Label> headerName_, headerEmail_, nameValue_, emailValue_, quizCount_;
  std::shared_ptr<engine::ui::Label> placeholder_, confirmationError_, avatarMessage_;
  std::shared_ptr<engine::ui::TextField> confirmationField_;
  std::shared_ptr<engine::ui::Button> copy_, quizResults_, avatarButton_, choosePicture_, removePicture_, settings_,
      voiceOver_, firstLink_, secondLink_, support_, deleteAccount_, confirmDelete_, signOut_, navHome_, navCatalog_,
      navViewer_, navSearch_, quit_, minimize_, windowMode_;
  // No value means that no name has been given yet, which differs from a name given as empty text.
  std::optional<std::string> displayName_;
  std::optional<std::string> accountEmail_;
  // The same distinction for the count: no value is "not known yet", while 0 is a real count.
  std::optional<int> quizCountValue_;
  bool voiceOverVisible_ = false;
  std::string expected_;
  // A token is of use only with the event that issued it, so the button is kept beside it. The
  // shared pointer also keeps that button alive until the binding is dropped, even if the member
  // it came from points elsewhere by then.
  struct Binding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  std::vector<Binding> bindings_;
  // Doesn't belong to a button, so it has no place in bindings_ and must be released separately.
  engine::EventToken themeToken_;
  engine::ui::CallbackId fieldCallback_{};
  // The field that fieldCallback_ was registered on, held apart from confirmationField_. If the
  // elements are bound anew, the callback can still be taken off the old field rather than the new
  // one.
  std::shared_ptr<engine::ui::TextField> subscribedField_;
};

}  // namespace velmora
