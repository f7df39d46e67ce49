// The profile view by itself: its arrangement by screen shape, the typed
// deletion confirmation and the avatar picture it stores on its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "account/AvatarPicture.h"
#include "account/ProfileLayout.h"
#include "account/support/ProfileScreenTest.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Screen.h"
#include "engine/scene/ImageCodec.h"
#include "ui/layout/ScreenShape.h"

namespace velmora::testing {
namespace {

using Names = ProfileView::Names;
namespace fs = std::filesystem;

// Puts a signed-in user in place, makes real PNG files for the picker to hand over, and reads the
// avatar back from the element that shows it. The tests tell pictures apart by their width.
class ProfileViewTest : public ProfileScreenTest {
 protected:
  // The default address has blanks round it and mixed case on purpose: a typed confirmation can
  // match it only if both are trimmed and compared without case. The user state is set before the
  // screen opens, so the first show already finds the user.
  void OpenSignedIn(std::string email = "  Ada@Example.org ") {
    userState_->state = FakeUserState::SignedIn(std::move(email));
    OpenProfile();
  }
  // A PNG of the given size filled with one colour.
  fs::path Picture(const std::string& name, int width, int height, engine::Color colour) {
    engine::Texture2D texture(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) texture.SetPixel(x, y, colour);
    }
    // The iterator range keeps the zero bytes that a PNG contains; building the string from a bare
    // pointer would stop at the first one.
    auto bytes = engine::ImageCodec::EncodeToPNG(texture);
    auto path = DataDir() / name;
    engine::files::WriteAtomically(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }
  // Gives null when no picture is set inline, so a test can ask for "no avatar" directly. The
  // element itself must exist, so the profile has to be open.
  std::shared_ptr<engine::Texture2D> ShownAvatar() {
    auto image = profile_->DocumentRoot()->Q({}, Names::AvatarImageClass);
    const auto& inline_ = image->InlineStyleValues().backgroundImage;
    return inline_.IsSet() ? inline_.value().texture : nullptr;
  }
};

TEST(ProfileLayoutShapeTest, ScreenRatiosGiveTheirClasses) {
  struct Case {
    int width, height;
    bool landscape, nearSquare;
  };
  // The cases sit round the limits of width divided by height. 1150x1000 (1.15) is already
  // landscape and no longer near-square, while 1000x1000 (1.0) still counts as portrait. 600x1000
  // (0.6) is near-square and 599x1000 (0.599) is not, so the lower limit itself belongs to the
  // near-square range. Near-square comes on top of portrait and does not replace it.
  for (const Case& c : {Case{1920, 1080, true, false}, Case{1080, 1920, false, false}, Case{1000, 1000, false, true},
                        Case{1150, 1000, true, false}, Case{600, 1000, false, true}, Case{599, 1000, false, false}}) {
    engine::Screen::SetSize(c.width, c.height);
    // A fresh root for each case, so that no class from the case before can satisfy a check.
    engine::ui::VisualElement root("root");
    EXPECT_EQ(ProfileLayout::ApplyShapeClasses(root), c.landscape) << c.width << "x" << c.height;
    EXPECT_EQ(root.ClassListContains(ScreenShape::LandscapeClass), c.landscape) << c.width;
    EXPECT_EQ(root.ClassListContains(ScreenShape::PortraitClass), !c.landscape) << c.width;
    EXPECT_EQ(root.ClassListContains(ScreenShape::NearSquareClass), c.nearSquare) << c.width;
  }
}

TEST(ProfileLayoutShapeTest, TheFloatingElementLeavesEmptyParentsHiddenBehind) {
  using engine::ui::VisualElement;
  auto root = std::make_shared<VisualElement>("root");
  auto grandparent = std::make_shared<VisualElement>("grandparent");
  auto parent = std::make_shared<VisualElement>("parent");
  auto floating = std::make_shared<VisualElement>("floating");
  floating->AddToClassList(ScreenShape::FloatingClass);
  root->Add(grandparent);
  grandparent->Add(parent);
  parent->Add(floating);
  // The parent holds nothing but the floating element, and the grandparent nothing but that
  // parent. Lifting the element to the root therefore empties both levels, and the hiding has to
  // climb the chain instead of stopping at the first parent.
  ProfileLayout::LiftFloatingElement(*root, true);
  EXPECT_EQ(floating->Parent(), root.get());
  for (const auto& hidden : {parent, grandparent}) {
    EXPECT_EQ(hidden->InlineStyleValues().display.value(), engine::ui::DisplayStyle::None) << hidden->Name();
    EXPECT_EQ(hidden->GetPickingMode(), engine::ui::PickingMode::Ignore) << hidden->Name();
  }
}

TEST_F(ProfileViewTest, LandscapeRegroupsTheBlocksOnceAndPutsTheHeaderFirstOnEveryShow) {
  // The size is set before the view opens, so the very first arrangement is the landscape one.
  engine::Screen::SetSize(1920, 1080);
  OpenSignedIn();
  auto wrapper = Q(ProfileLayout::kWrapper);
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->ElementAt(0)->Name(), Names::HeaderBlock);
  auto left = Q(ProfileLayout::kLeftColumn);
  auto right = Q(ProfileLayout::kRightColumn);
  ASSERT_TRUE(left && right);
  std::vector<std::string> leftNames, rightNames;
  for (const auto& child : left->Children()) leftNames.push_back(child->Name());
  for (const auto& child : right->Children()) rightNames.push_back(child->Name());
  // Whole lists are compared, so a block that is missing, doubled or out of order fails, as does
  // one that landed in the other column.
  EXPECT_EQ(leftNames, (std::vector<std::string>{std::string(Names::BlockA), std::string(Names::BlockC),
                                                 std::string(Names::BlockD)}));
  EXPECT_EQ(rightNames, (std::vector<std::string>{"profile-side", std::string(Names::BlockB)}));
  // A second show meets blocks that are already regrouped. Wrapping them again would nest a second
  // wrapper and row, hence the counts of exactly one below.
  profile_->ShowScreenView();
  Frames(1);
  EXPECT_EQ(profile_->DocumentRoot()->Query<engine::ui::VisualElement>(ProfileLayout::kWrapper).size(), 1u);
  EXPECT_EQ(profile_->DocumentRoot()->Query<engine::ui::VisualElement>(ProfileLayout::kRow).size(), 1u);
}

TEST_F(ProfileViewTest, TheConfirmationMatchesTheAddressInAnyCaseAndMarksOtherText) {
  OpenSignedIn();
  profile_->OpenDeleteConfirmation();
  auto confirm = Q(Names::ConfirmDeleteButton);
  auto field = Q(Names::ConfirmationField);
  EXPECT_FALSE(confirm->EnabledSelf());
  EXPECT_TRUE(Shown(Names::ConfirmationPlaceholder));
  Type(" ada@example.ORG  ");
  EXPECT_TRUE(confirm->EnabledSelf());
  EXPECT_FALSE(field->ClassListContains(ProfileView::Classes::FieldError));
  // One letter short: a beginning of the address is not enough, and it counts as an error, not as
  // typing in progress.
  Type("ada@example.or");
  EXPECT_FALSE(confirm->EnabledSelf());
  EXPECT_TRUE(field->ClassListContains(ProfileView::Classes::FieldError));
  EXPECT_TRUE(Shown(Names::ConfirmationError));
  EXPECT_FALSE(Shown(Names::ConfirmationPlaceholder));
  // An emptied field goes back to its starting state: the placeholder returns and the error mark
  // goes, although the text does not match.
  Type("");
  EXPECT_TRUE(Shown(Names::ConfirmationPlaceholder));
  EXPECT_FALSE(field->ClassListContains(ProfileView::Classes::FieldError));
  EXPECT_FALSE(Shown(Names::ConfirmationError));

  // Three blanks trim to nothing on both sides, so a plain comparison would find them equal and
  // enable the deletion. The empty expected text has to be ruled out by itself.
  profile_->SetExpectedConfirmationText("   ");
  Type("   ");
  EXPECT_FALSE(confirm->EnabledSelf()) << "an empty expected text never matches";
  // A negative count is shown as zero.
  profile_->SetQuizResultCount(-3);
  EXPECT_EQ(TextAt(Names::QuizCount), "Results: 0");
}

TEST_F(ProfileViewTest, APickedPictureIsStoredInOneFileAndShownAgainWhenTheViewComesBack) {
  OpenSignedIn();
  ClickButton(Names::AvatarButton);
  EXPECT_TRUE(Shown(Names::AvatarMenu)) << "opens on the first click although the sheet hides it";
  ClickButton(Names::AvatarButton);
  EXPECT_FALSE(Shown(Names::AvatarMenu));

  // 60 wide here and 40 wide below, so the width alone tells which picture is on the screen and
  // which is in the file.
  picker_->path = Picture("first.png", 60, 30, engine::Color::Red()).string();
  ClickButton(Names::ChoosePictureButton);
  EXPECT_EQ(ShownAvatar()->Width(), 60);
  picker_->path = Picture("second.png", 40, 20, engine::Color::Blue()).string();
  ClickButton(Names::ChoosePictureButton);
  // The preferences hold the path of the view's own copy, not the path the user picked, so the
  // avatar does not depend on the picked file staying where it was.
  const auto target = AvatarPicture::TargetPath();
  EXPECT_EQ(engine::PlayerPrefs::GetString(AvatarPicture::kPathKey), target.string());
  auto stored = engine::ImageCodec::DecodeFile(target);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Width(), 40) << "the file holds the second picture";
  EXPECT_EQ(ShownAvatar()->Width(), 40);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(target.parent_path())) files += entry.path().filename() == target.filename();
  EXPECT_EQ(files, 1);

  // Leaving for another screen and coming back must show the stored picture again, and it must be
  // the second one. The frames let each change of screen run before the avatar is read.
  Navigation().Open<SettingsScreenView>();
  Frames(2);
  Navigation().NavigateBack();
  Frames(3);
  ASSERT_TRUE(ShownAvatar());
  EXPECT_EQ(ShownAvatar()->Width(), 40);
}

TEST_F(ProfileViewTest, ALargePictureIsScaledToTheLimitAndAHugeFileIsRefusedUnread) {
  OpenSignedIn();
  auto huge = DataDir() / "huge.png";
  // The content is no picture either, so reading it would end in the refusal text that the
  // text-file test expects. Getting the "too large" text instead shows that the size is checked
  // before any decoding.
  engine::files::WriteAtomically(huge, "x");
  fs::resize_file(huge, AvatarPicture::kMaxFileBytes + 1);  // sparse: nothing is written
  picker_->path = huge.string();
  ClickButton(Names::ChoosePictureButton);
  EXPECT_EQ(TextAt(Names::AvatarMessage), ProfileView::kAvatarTooLargeDefault);
  EXPECT_FALSE(fs::exists(AvatarPicture::TargetPath()));

  // The sides are 2 to 1, so scaling the width to the limit must leave the height at half of it.
  // Cutting the picture or scaling each side by itself would break the second check.
  picker_->path = Picture("big.png", 2100, 1050, engine::Color::Red()).string();
  ClickButton(Names::ChoosePictureButton);
  auto stored = engine::ImageCodec::DecodeFile(AvatarPicture::TargetPath());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Width(), AvatarPicture::kMaxSize);
  EXPECT_EQ(stored->Height(), AvatarPicture::kMaxSize / 2);
}

TEST_F(ProfileViewTest, AFileThatIsNoPictureIsRefusedWithAMessageAndTheOldPictureStays) {
  OpenSignedIn();
  picker_->path = Picture("ok.png", 8, 8, engine::Color::Green()).string();
  ClickButton(Names::ChoosePictureButton);
  // The name ends in .png but the content is text: the content decides, not the extension.
  auto notImage = DataDir() / "notes.png";
  engine::files::WriteAtomically(notImage, "this is text");
  picker_->path = notImage.string();
  ClickButton(Names::ChoosePictureButton);
  EXPECT_TRUE(Shown(Names::AvatarMessage));
  EXPECT_EQ(TextAt(Names::AvatarMessage), ProfileView::kAvatarRefusedDefault);
  // The earlier picture is still 8 wide both on the screen and in the stored file, so a pick has
  // to decode before it may replace the target.
  EXPECT_EQ(ShownAvatar()->Width(), 8);
  EXPECT_EQ(engine::ImageCodec::DecodeFile(AvatarPicture::TargetPath())->Width(), 8);

  // A cancelled pick and a missing file change nothing.
  picker_->path = std::nullopt;
  ClickButton(Names::ChoosePictureButton);
  picker_->path = (DataDir() / "gone.png").string();
  ClickButton(Names::ChoosePictureButton);
  EXPECT_EQ(ShownAvatar()->Width(), 8);
}

TEST_F(ProfileViewTest, WithoutADesktopChooserTheProfilesOwnListsFoldersAndPicturesAndPicksOne) {
  // The user's pictures folder, found through the home folder.
  const auto home = DataDir() / "home";
  const auto pictures = home / "Pictures";
  fs::create_directories(pictures / "Holiday");
  fs::create_directories(pictures / "archive");
  const char* oldHome = std::getenv("HOME");
  // Copied at once, because the setenv that follows may invalidate the pointer from getenv. The
  // pointer is null when HOME is not set, and a std::string must not be built from null.
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", home.c_str(), 1);
  // The environment belongs to the whole process, so a changed HOME would reach later tests. A
  // destructor puts it back even when an ASSERT leaves the test early.
  struct RestoreHome {
    std::string home;
    ~RestoreHome() { ::setenv("HOME", home.c_str(), 1); }
  } restore{savedHome};
  fs::rename(Picture("b.png", 12, 6, engine::Color::Red()), pictures / "b.png");
  // The upper-case extension is deliberate: sea.PNG has to be offered just like a .png file.
  fs::rename(Picture("sea.png", 4, 4, engine::Color::Blue()), pictures / "Holiday" / "sea.PNG");
  engine::files::WriteAtomically(pictures / "notes.txt", "not offered");
  engine::files::WriteAtomically(pictures / ".hidden.png", "not offered");

  picker_->canPick = false;
  OpenSignedIn();
  // Asks the view for the chooser on each call, because the entries change with the folder. A
  // chooser must be open when it is called.
  auto entries = [&] {
    std::vector<std::string> texts;
    for (const auto& entry : profile_->OpenChooser()->Entries()) texts.push_back(entry->Text());
    return texts;
  };
  ClickButton(Names::ChoosePictureButton);
  ASSERT_NE(profile_->OpenChooser(), nullptr);
  EXPECT_TRUE(picker_->titles.empty()) << "the desktop's chooser is not asked";
  EXPECT_EQ(profile_->OpenChooser()->Folder(), pictures);
  // Folders come first, marked with a slash, then the pictures. The order ignores case: by bytes
  // "Holiday" would come before "archive", since capitals sort lower. The text file and the dot
  // file are left out.
  EXPECT_EQ(entries(), (std::vector<std::string>{"archive/", "Holiday/", "b.png"}));

  // Entry 1 is "Holiday/". Clicking a folder lists it in the same chooser and picks nothing; the
  // way up is a button of its own, not an entry.
  profile_->OpenChooser()->Entries()[1]->Clicked().Invoke();
  EXPECT_EQ(entries(), std::vector<std::string>{"sea.PNG"});
  profile_->DocumentRoot()->Q<engine::ui::Button>(InAppImageChooser::kUpName)->Clicked().Invoke();
  EXPECT_EQ(profile_->OpenChooser()->Folder(), pictures);
  profile_->DocumentRoot()->Q<engine::ui::Button>(InAppImageChooser::kCancelName)->Clicked().Invoke();
  EXPECT_EQ(profile_->OpenChooser(), nullptr);
  EXPECT_FALSE(ShownAvatar()) << "a cancelled choice changes nothing";

  ClickButton(Names::ChoosePictureButton);
  // Entry 2 is b.png, after the two folders. Clicking a picture closes the chooser and hands the
  // file on.
  profile_->OpenChooser()->Entries()[2]->Clicked().Invoke();
  EXPECT_EQ(profile_->OpenChooser(), nullptr);
  ASSERT_TRUE(ShownAvatar());
  EXPECT_EQ(ShownAvatar()->Width(), 12) << "the picked picture went through the same checks and store";
  EXPECT_EQ(engine::PlayerPrefs::GetString(AvatarPicture::kPathKey), AvatarPicture::TargetPath().string());
}

TEST_F(ProfileViewTest, RemovingForgetsThePictureAndAStoredPathWithoutItsFileLoadsNothing) {
  OpenSignedIn();
  ClickButton(Names::RemovePictureButton);  // nothing stored: no failure
  EXPECT_FALSE(ShownAvatar());
  picker_->path = Picture("ok.png", 8, 8, engine::Color::Green()).string();
  ClickButton(Names::ChoosePictureButton);
  ClickButton(Names::RemovePictureButton);
  // Removing has to clear three places: the shown texture, the stored path and the file. A
  // leftover path or file could bring the picture back later.
  EXPECT_FALSE(ShownAvatar());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(AvatarPicture::kPathKey));
  EXPECT_FALSE(fs::exists(AvatarPicture::TargetPath()));

  // Only the avatar's own file is ever deleted.
  auto other = Picture("keep.png", 4, 4, engine::Color::Green());
  // The stored path now names a picture outside the avatar's place. Deleting whatever the
  // preferences name would destroy a file of the user's.
  engine::PlayerPrefs::SetString(AvatarPicture::kPathKey, other.string());
  ClickButton(Names::RemovePictureButton);
  EXPECT_TRUE(fs::exists(other));

  // A path whose file has gone is treated as having no avatar: the view comes back without a
  // picture and without a warning on the console.
  engine::PlayerPrefs::SetString(AvatarPicture::kPathKey, (DataDir() / "deleted.png").string());
  Navigation().Open<SettingsScreenView>();
  Frames(2);
  Navigation().NavigateBack();
  Frames(3);
  EXPECT_FALSE(ShownAvatar());
  EXPECT_TRUE(Console().Warnings().empty());
}

}  // namespace
}  // namespace velmora::testing
