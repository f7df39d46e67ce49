/*
 * Binds the profile screen's controls and keeps what the presenter sets, so that the values
 * survive hiding and showing. BindElements looks up the elements and restores the starting state
 * of the buttons and the confirmation; OnEnable runs it between Unsubscribe and Subscribe, and
 * ShowScreenView runs it again after activation. Most clicks are passed on as events for the
 * presenter, while the avatar menu and the checking of the typed confirmation are handled here.
 * Lookups may find nothing, so elements are tested before use.
 */
#include "account/ProfileView.h"

#include <algorithm>

#include "account/AccountTexts.h"
#include "account/AvatarPicture.h"
#include "account/DesktopImagePicker.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/UIDocument.h"
#include "ui/layout/ScreenShape.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::VisualElement;

namespace {

constexpr std::string_view kWarningPrefix = "Profile: ";

}  // namespace

// Changes display, pointer picking and the enabled state together, so that a hidden button cannot
// be used either. SetDisplayed changes the display alone and leaves the enabled state to others,
// such as ValidateConfirmation.
void ProfileView::SetElementVisible(VisualElement* element, bool visible) {
  if (!element) return;
  element->Style().display = visible ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
  element->SetPickingMode(visible ? engine::ui::PickingMode::Position : engine::ui::PickingMode::Ignore);
  element->SetEnabled(visible);
}

void ProfileView::SetDisplayed(VisualElement* element, bool displayed) {
  if (!element) return;
  element->Style().display = displayed ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
}

// An absent text and one made of blanks both become the empty string.
std::string ProfileView::NormalizeText(const std::optional<std::string>& text) {
  return text ? engine::text::Trim(*text) : std::string();
}

void ProfileView::Awake() { BindElements(); }

// May run several times for one view. Each run looks the elements up again and puts the delete
// button and the confirmation back to hidden, so whoever calls it for a signed-in account must
// show the button afterwards.
void ProfileView::BindElements() {
  auto root = DocumentRoot();
  if (!root) {
    engine::Debug::LogError("The profile screen has no UI document; nothing can be shown.");
    return;
  }
  root_ = root;
  ProfileLayout::ApplyShapeClasses(*root);
  contentRoot_ = root->Q({}, ScreenShape::ContentRootClass);
  // With no marked content element the whole document takes its place, so the visibility set at
  // the end always has a target.
  if (!contentRoot_) contentRoot_ = root;

  blocks_.scrollView = root->Q<engine::ui::ScrollView>(Names::ScrollView);
  blocks_.header = root->Q(Names::HeaderBlock);
  blocks_.side = root->Q({}, Names::SideBlockClass);
  blocks_.a = root->Q(Names::BlockA);
  blocks_.b = root->Q(Names::BlockB);
  blocks_.c = root->Q(Names::BlockC);
  blocks_.d = root->Q(Names::BlockD);
  avatarImage_ = root->Q({}, Names::AvatarImageClass);
  avatarMenu_ = root->Q(Names::AvatarMenu);
  avatarMessage_ = root->Q<Label>(Names::AvatarMessage);
  confirmationPanel_ = root->Q(Names::ConfirmationPanel);
  headerName_ = root->Q<Label>(Names::HeaderName);
  headerEmail_ = root->Q<Label>(Names::HeaderEmail);
  nameValue_ = root->Q<Label>(Names::NameValue);
  emailValue_ = root->Q<Label>(Names::EmailValue);
  quizCount_ = root->Q<Label>(Names::QuizCount);
  placeholder_ = root->Q<Label>(Names::ConfirmationPlaceholder);
  confirmationError_ = root->Q<Label>(Names::ConfirmationError);
  confirmationField_ = root->Q<engine::ui::TextField>(Names::ConfirmationField);
  copy_ = root->Q<Button>(Names::CopyButton);
  quizResults_ = root->Q<Button>(Names::QuizResultsButton);
  avatarButton_ = root->Q<Button>(Names::AvatarButton);
  choosePicture_ = root->Q<Button>(Names::ChoosePictureButton);
  removePicture_ = root->Q<Button>(Names::RemovePictureButton);
  settings_ = root->Q<Button>(Names::SettingsButton);
  voiceOver_ = root->Q<Button>(Names::VoiceOverButton);
  firstLink_ = root->Q<Button>(Names::FirstLinkButton);
  secondLink_ = root->Q<Button>(Names::SecondLinkButton);
  support_ = root->Q<Button>(Names::SupportButton);
  deleteAccount_ = root->Q<Button>(Names::DeleteAccountButton);
  confirmDelete_ = root->Q<Button>(Names::ConfirmDeleteButton);
  signOut_ = root->Q<Button>(Names::SignOutButton);
  navHome_ = root->Q<Button>(SectionNavBar::HomeItem);
  navCatalog_ = root->Q<Button>(SectionNavBar::CatalogueItem);
  navViewer_ = root->Q<Button>(SectionNavBar::ViewerItem);
  navSearch_ = root->Q<Button>(SectionNavBar::SearchItem);
  windowButtons_ = root->Q(Names::WindowButtons);
  // The three buttons are looked up inside their container; without it they are null, and Bind
  // skips null buttons.
  quit_ = windowButtons_ ? windowButtons_->Q<Button>(Names::QuitButton) : nullptr;
  minimize_ = windowButtons_ ? windowButtons_->Q<Button>(Names::MinimizeButton) : nullptr;
  windowMode_ = windowButtons_ ? windowButtons_->Q<Button>(Names::WindowModeButton) : nullptr;

  // The delete button waits for the presenter, which shows it for an account.
  SetElementVisible(deleteAccount_.get(), false);
  ResetDeleteConfirmation();
  // The tool is for staff only: hidden until the presenter says otherwise.
  SetDisplayed(voiceOver_.get(), voiceOverVisible_);
  // Comes after the lookups because the regrouping needs the blocks found above, and it does
  // nothing when one of them is missing.
  if (ProfileLayout::IsLandscapeLayout(root.get())) ProfileLayout::BuildLandscapeLayout(blocks_);
  if (windowButtons_) {
    for (const auto& button : {quit_, minimize_, windowMode_}) {
      if (!button) continue;
      button->SetEnabled(true);
      button->BringToFront();
    }
    // The container is raised after its buttons: their calls order them among their siblings, this
    // one orders the group among its own.
    windowButtons_->BringToFront();
  }
  // Ends the hiding that ShowScreenView starts before a landscape regrouping; without this line
  // the content would stay invisible.
  contentRoot_->Style().visibility = engine::ui::Visibility::Visible;
}

void ProfileView::OnEnable() {
  ScreenView::OnEnable();
  // Handlers of an earlier enabling go first, otherwise a second one would connect the buttons
  // twice and a click would count double.
  Unsubscribe();
  BindElements();
  ApplyLocalizedTexts();
  if (root_) SectionNavBar::MarkCurrentSection(root_.get(), SectionNavBar::ProfileItem);
  // The labels may be new objects, so the kept values are written again. The setter receives its
  // own stored string here, which is harmless because std::string allows self-assignment.
  if (displayName_ && !displayName_->empty()) SetDisplayName(*displayName_);
  if (accountEmail_ && !accountEmail_->empty()) SetAccountEmail(*accountEmail_);
  if (quizCountValue_) SetQuizResultCount(*quizCountValue_);
  LoadSavedAvatar();
  Subscribe();
}

void ProfileView::OnDisable() {
  // The chooser must not stay open over a screen that is going away.
  if (chooser_) chooser_->Close();
  chooser_.reset();
  Unsubscribe();
  ScreenView::OnDisable();
}

void ProfileView::Bind(const std::shared_ptr<Button>& button, std::function<void()> action) {
  if (!button) return;
  // The binding keeps the button as well as the token, so Unsubscribe reaches the right button
  // even after BindElements has replaced the member.
  bindings_.push_back({button, button->Clicked().Add(std::move(action))});
}

void ProfileView::Subscribe() {
  // The size must equal the number of rows: a smaller table would leave null pointers at the end,
  // and the loop below dereferences each entry.
  const std::array<std::pair<std::shared_ptr<Button>*, engine::Event<>*>, 17> raised = {{
      {&copy_, &CopyContactClicked},
      {&quizResults_, &QuizResultsClicked},
      {&settings_, &SettingsClicked},
      {&voiceOver_, &VoiceOverToolClicked},
      {&firstLink_, &FirstInfoLinkClicked},
      {&secondLink_, &SecondInfoLinkClicked},
      {&deleteAccount_, &DeleteAccountClicked},
      {&confirmDelete_, &ConfirmDeleteClicked},
      {&signOut_, &SignOutClicked},
      {&navHome_, &NavHomeClicked},
      {&navCatalog_, &NavCatalogClicked},
      {&navViewer_, &NavViewerClicked},
      {&navSearch_, &NavSearchClicked},
      {&support_, &SupportClicked},
      {&quit_, &QuitClicked},
      {&minimize_, &MinimizeClicked},
      {&windowMode_, &WindowModeToggleClicked},
  }};
  for (const auto& [button, event] : raised) Bind(*button, [event] { event->Invoke(); });
  Bind(avatarButton_, [this] { ToggleAvatarMenu(); });
  Bind(choosePicture_, [this] { PickAvatarFromGallery(); });
  Bind(removePicture_, [this] { RemoveAvatar(); });
  if (confirmationField_) {
    // The field that received the callback is remembered apart from confirmationField_, which a
    // later binding may replace before the callback is removed.
    subscribedField_ = confirmationField_;
    fieldCallback_ = confirmationField_->RegisterValueChangedCallback(
        [this](engine::ui::ChangeEvent<std::string>&) { ValidateConfirmation(true); });
  }
}

void ProfileView::Unsubscribe() {
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
  if (subscribedField_) subscribedField_->UnregisterValueChangedCallback(fieldCallback_);
  subscribedField_ = nullptr;
}

// The order matters: shape classes and hiding come before activation, so that the blocks are not
// seen in their old places, and BindElements then regroups them and makes the content visible. It
// also hides the delete button, so the presenter shows that one again later.
void ProfileView::ShowScreenView() {
  auto object = GetGameObject();
  if (!object) return;
  if (auto root = DocumentRoot()) {
    ProfileLayout::ApplyShapeClasses(*root);
    if (ProfileLayout::IsLandscapeLayout(root.get())) {
      // Hidden until the regrouping below is done.
      auto content = root->Q({}, ScreenShape::ContentRootClass);
      (content ? content : root)->Style().visibility = engine::ui::Visibility::Hidden;
    }
  }
  object->SetActive(true);
  LocalizeViewRoot();
  BindElements();
  if (Analytics()) Analytics()->ReportScreenShown(object->GetName());
}

void ProfileView::HideScreenView() {
  // Done while the object is still active, so the next showing starts with a closed panel and an
  // empty field.
  ResetDeleteConfirmation();
  if (auto object = GetGameObject()) object->SetActive(false);
}

void ProfileView::SetDisplayName(const std::string& text) {
  // Stored before the labels are tested, so a name set before the elements exist is applied by the
  // next OnEnable.
  displayName_ = text;
  if (headerName_) headerName_->SetText(text);
  if (nameValue_) nameValue_->SetText(text);
}

void ProfileView::SetAccountEmail(const std::string& text) {
  accountEmail_ = text;
  if (emailValue_) emailValue_->SetText(text);
  if (headerEmail_) headerEmail_->SetText(text);
}

void ProfileView::SetQuizResultCount(int count) {
  // Kept, like the name and the e-mail, for a view that is shown later.
  quizCountValue_ = count;
  if (!quizCount_) return;
  // The number replaces the {0} of the localized text, and a negative count is shown as zero: -2
  // becomes 0, while 5 stays 5.
  quizCount_->SetText(engine::text::Replace(LocalizedText(kCountKey, kCountDefault), "{0}",
                                            std::to_string(std::max(count, 0))));
}

void ProfileView::ShowDeleteAccountButton() { SetElementVisible(deleteAccount_.get(), true); }

void ProfileView::HideDeleteAccountButton() {
  SetElementVisible(deleteAccount_.get(), false);
  // An open confirmation must not outlast the button that leads to it.
  ResetDeleteConfirmation();
}

void ProfileView::ShowSignOutButton() { SetElementVisible(signOut_.get(), true); }
void ProfileView::HideSignOutButton() { SetElementVisible(signOut_.get(), false); }
void ProfileView::SetVoiceOverButtonVisible(bool visible) {
  // Remembered because BindElements sets the button's display from this value each time it runs.
  voiceOverVisible_ = visible;
  SetDisplayed(voiceOver_.get(), visible);
}

void ProfileView::SetExpectedConfirmationText(const std::string& text) {
  expected_ = engine::text::Trim(text);
  // A new expected text can turn a match into a mismatch or back, so the button is decided again,
  // without showing the error message.
  ValidateConfirmation(false);
}

void ProfileView::SetConfirmationPanelVisible(bool visible) { SetDisplayed(confirmationPanel_.get(), visible); }
void ProfileView::SetConfirmationErrorVisible(bool visible) { SetDisplayed(confirmationError_.get(), visible); }

void ProfileView::SetConfirmationErrorClass(bool on) {
  if (confirmationField_) confirmationField_->EnableInClassList(Classes::FieldError, on);
}

void ProfileView::ShowConfirmationError() {
  SetConfirmationErrorClass(true);
  SetConfirmationErrorVisible(true);
}

std::string ProfileView::GetConfirmationText() const {
  return confirmationField_ ? engine::text::Trim(confirmationField_->Value()) : std::string();
}

bool ProfileView::IsConfirmationMatch() const { return MatchesExpectedText(GetConfirmationText()); }

bool ProfileView::MatchesExpectedText(const std::string& text) const {
  // A blank expectation matches nothing; otherwise an empty field would count as a confirmation
  // for an account without an e-mail.
  if (engine::text::IsBlank(expected_)) return false;
  // Case and outer blanks do not count: with "Abc" expected, " aBC " matches and "ab" does not.
  return engine::text::EqualsIgnoreCase(engine::text::Trim(text), expected_);
}

// Sets the button, the placeholder and both error signs from one reading of the field. With "abc"
// expected, an empty field gives a disabled button, the placeholder and no error; "ab" gives a
// disabled button and the error class, with the message added only if showErrors is true; "abc"
// enables the button and clears both signs.
void ProfileView::ValidateConfirmation(bool showErrors) {
  const std::string typed = GetConfirmationText();
  const bool blank = engine::text::IsBlank(typed);
  const bool match = MatchesExpectedText(typed);
  if (confirmDelete_) confirmDelete_->SetEnabled(match);
  SetDisplayed(placeholder_.get(), blank);
  SetConfirmationErrorClass(!blank && !match);
  SetConfirmationErrorVisible(showErrors && !blank && !match);
}

void ProfileView::ResetDeleteConfirmation() {
  SetConfirmationPanelVisible(false);
  // The silent write does not trigger the change callback, so the validation below has to be
  // called by hand to disable the button again.
  if (confirmationField_) confirmationField_->SetValueWithoutNotify("");
  ValidateConfirmation(false);
}

void ProfileView::OpenDeleteConfirmation() {
  SetConfirmationPanelVisible(true);
  if (confirmationField_) confirmationField_->SetValueWithoutNotify("");
  ValidateConfirmation(false);
  // The panel is made visible before the scroll view is asked to move to it.
  if (blocks_.scrollView && confirmationPanel_) blocks_.scrollView->ScrollTo(*confirmationPanel_);
  if (confirmationField_) {
    // The focus is set from a scheduled callback and not in this call; the weak pointer lets the
    // field be destroyed before the callback runs.
    std::weak_ptr<engine::ui::TextField> field = confirmationField_;
    confirmationField_->Schedule().Execute([field] {
      if (auto f = field.lock()) f->Focus();
    });
  }
}

std::string ProfileView::LocalizedText(std::string_view key, std::string_view fallback) const {
  return AccountTexts::LocalizeOr(Localization(), key, fallback);
}

void ProfileView::ApplyLocalizedTexts() { AccountTexts::LocalizeByNames(root_.get(), Localization(), kCaptions); }

void ProfileView::LogEngineWarning(const std::string& message) const {
  engine::Debug::LogWarning(std::string(kWarningPrefix) + message);
}

// ---- the avatar picture ------------------------------------------------------

void ProfileView::ToggleAvatarMenu() {
  if (!avatarMenu_) return;
  // The menu counts as open only when its own inline display is Flex. A menu whose inline value
  // was never set counts as closed, so the first click opens it.
  const auto& display = avatarMenu_->InlineStyleValues().display;
  const bool open = display.IsSet() && display.keyword() == engine::ui::StyleKeyword::Undefined &&
                    display.value() == engine::ui::DisplayStyle::Flex;
  SetDisplayed(avatarMenu_.get(), !open);
  if (avatarButton_) avatarButton_->EnableInClassList(Classes::MenuOpen, !open);
}

void ProfileView::CloseAvatarMenu() {
  SetDisplayed(avatarMenu_.get(), false);
  if (avatarButton_) avatarButton_->RemoveFromClassList(Classes::MenuOpen);
}

void ProfileView::PickAvatarFromGallery() {
  CloseAvatarMenu();
  // Clears the message of an earlier attempt, so that it is not taken for the result of this one.
  ShowAvatarMessage({});
  const std::string title = LocalizedText(kPickerTitleKey, kPickerTitleDefault);
  // The choice may come back after the view is gone, so the callback holds a weak pointer and
  // tests that the view is still alive before using it.
  std::weak_ptr<ProfileView> self = std::static_pointer_cast<ProfileView>(shared_from_this());
  auto onPicked = [self](std::optional<std::string> path) {
    if (auto view = self.lock(); view && engine::IsAlive(view)) view->OnAvatarPicked(path);
  };
  if (picker_ && picker_->CanPick()) {
    // The callback is moved away here, so this branch has to return before the chooser below would
    // use it again.
    picker_->PickImage(title, kImageFilter, std::move(onPicked));
    return;
  }
  // No chooser on this desktop: the profile's own.
  if (!root_) return;
  // A chooser left from an earlier click is closed first, so that two are not stacked on the
  // screen.
  if (chooser_) chooser_->Close();
  InAppImageChooser::Texts texts{title, LocalizedText(kChooserUpKey, kChooserUpDefault),
                                 LocalizedText(kChooserCancelKey, kChooserCancelDefault),
                                 LocalizedText(kChooserEmptyKey, kChooserEmptyDefault)};
  chooser_ = InAppImageChooser::Open(*root_, std::move(texts), DesktopImagePicker::PicturesFolder(), std::move(onPicked));
}

void ProfileView::OnAvatarPicked(const std::optional<std::string>& path) {
  // No path means that nothing was chosen, and the current picture stays.
  if (!path || engine::text::IsBlank(*path)) return;
  SaveAvatarFromPath(*path);
}

void ProfileView::SaveAvatarFromPath(const std::string& path) {
  auto result = AvatarPicture::SaveFromPath(path);
  // Only a saved picture changes what is shown. A file that is too large or not readable as a
  // picture is logged and also explained to the user; a failed write goes to the log alone, and a
  // missing file ends without either.
  switch (result.outcome) {
    case AvatarPicture::Outcome::Missing:
      return;
    case AvatarPicture::Outcome::TooLarge:
      LogEngineWarning("The avatar picture is too large: " + result.detail);
      ShowAvatarMessage(LocalizedText(kAvatarTooLargeKey, kAvatarTooLargeDefault));
      return;
    case AvatarPicture::Outcome::NotImage:
      LogEngineWarning("The avatar picture could not be read: " + result.detail);
      ShowAvatarMessage(LocalizedText(kAvatarRefusedKey, kAvatarRefusedDefault));
      return;
    case AvatarPicture::Outcome::WriteFailed:
      LogEngineWarning("The avatar picture could not be stored: " + result.detail);
      return;
    case AvatarPicture::Outcome::Saved:
      ShowAvatar(result.texture);
      return;
  }
}

void ProfileView::RemoveAvatar() {
  CloseAvatarMenu();
  ShowAvatarMessage({});
  AvatarPicture::Remove();
  // Takes away the picture set by ShowAvatar at once, without waiting for the next enabling of the
  // view.
  if (avatarImage_) avatarImage_->Style().backgroundImage = engine::ui::StyleKeyword::Null;
}

void ProfileView::LoadSavedAvatar() {
  // Having no stored picture is a normal case and ends here without a warning; a stored one that
  // fails to load is logged below.
  if (AvatarPicture::SavedPath().empty()) return;
  std::string error;
  auto texture = AvatarPicture::LoadSaved(&error);
  if (!texture) {
    LogEngineWarning("The stored avatar picture could not be loaded: " + error);
    return;
  }
  ShowAvatar(texture);
}

void ProfileView::ShowAvatar(const std::shared_ptr<engine::Texture2D>& texture) {
  // A null texture leaves the present picture as it is; clearing is left to RemoveAvatar.
  if (avatarImage_ && texture) avatarImage_->Style().backgroundImage = engine::ui::Background(texture);
}

void ProfileView::ShowAvatarMessage(const std::string& text) {
  if (!avatarMessage_) return;
  avatarMessage_->SetText(text);
  // An empty text hides the label, which is how the callers that pass {} remove an old message.
  SetDisplayed(avatarMessage_.get(), !text.empty());
}

}  // namespace velmora
