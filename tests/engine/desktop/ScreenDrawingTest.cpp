// UI panels in the window: what is drawn, and pointer, wheel, key and text
// events through SDL's queue reaching buttons, fields, toggles and scroll
// views. The panel is at scale 1, so panel units are window pixels.
#include <gtest/gtest.h>

#include "DesktopTest.h"
#include "engine/core/Input.h"
#include "engine/desktop/FontAtlas.h"
#include "engine/desktop/SdlWindow.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/ui/ApproximateTextMeasurer.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelRegistry.h"
#include "engine/ui/PanelSettings.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/StyleSheet.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvents.h"

namespace {

using engine::Color;
namespace ui = engine::ui;

// Builds one panel from this style sheet, then compares drawn pixels and element state with what
// the sheet and the pushed SDL events should give. SetUp attaches the root and fills it before
// each test; the helpers queue events, and Frames makes the engine read them, lay out and draw.
// Positions in the tests come straight from these rules: the button covers 20..220 by 20..80, the
// field 20..320 by 160..200. Changing a rule here means checking the pixel coordinates in the
// tests below.
constexpr const char* kSheet = R"(
#button { position: absolute; left: 20px; top: 20px; width: 200px; height: 60px;
          background-color: rgb(200, 30, 30); border-top-left-radius: 12px; font-size: 24px; color: #ffffff; }
.dark #button { background-color: rgb(30, 30, 200); }
#title { position: absolute; left: 20px; top: 100px; font-size: 32px; color: #ffff00; }
#field { position: absolute; left: 20px; top: 160px; width: 300px; height: 40px;
         background-color: #333333; font-size: 20px; color: #ffffff;
         border-left-width: 3px; border-left-color: #00ff00; }
#toggle { position: absolute; left: 20px; top: 220px; width: 200px; height: 30px; font-size: 18px; color: #ffffff; }
#scroll { position: absolute; left: 350px; top: 20px; width: 200px; height: 100px; }
.item { height: 50px; flex-shrink: 0; }
#faded { position: absolute; left: 350px; top: 300px; width: 60px; height: 40px;
         background-color: #ffffff; opacity: 0.5; translate: 100px 0; }
)";

// Holds the panel and its elements for the tests. Helpers take window coordinates from the
// top-left and turn the row over when they read a frame, whose rows count from the bottom.
class ScreenDrawingTest : public velmora::testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A skip or fatal failure inside DesktopTest::SetUp returns from that function only, so
    // without this check the panel would be built with no window open.
    if (IsSkipped() || HasFatalFailure()) return;
    settings_ = std::make_shared<ui::PanelSettings>("Screen");
    panel_ = &ui::PanelRegistry::GetOrCreatePanel(settings_);
    root_ = std::make_shared<ui::VisualElement>("root");
    root_->AddToClassList("velmora-document-root");
    // With the root out of picking, a point covered by nothing else belongs to the 3D view, as the
    // click at (600, 380) expects.
    root_->SetPickingMode(ui::PickingMode::Ignore);
    root_->AddStyleSheet(ui::StyleSheet::Parse(kSheet, "test"));
    panel_->AttachDocument(root_, 0);

    button_ = Add<ui::Button>("button");
    button_->SetText("OK");
    title_ = Add<ui::Label>("title");
    title_->SetText("Сердце <color=#00ffff>аорта</color>");
    field_ = Add<ui::TextField>("field");
    toggle_ = Add<ui::Toggle>("toggle");
    toggle_->SetText("Звук");
    scroll_ = Add<ui::ScrollView>("scroll");
    // Four items of 50 units make 200 units of content in a view 100 high, so two show at first
    // and the rest can be scrolled to. The flex-shrink of 0 in the sheet keeps them from being
    // squeezed to fit.
    const Color colours[] = {Color::Red(), Color::Green(), Color::Blue(), Color::White()};
    for (const auto& colour : colours) {
      auto item = std::make_shared<ui::VisualElement>();
      item->AddToClassList("item");
      item->Style().backgroundColor = colour;
      scroll_->Add(item);
    }
    Add<ui::VisualElement>("faded");
    // The elements are laid out and drawn before a test body reads a pixel.
    Frames(2);
  }

  // Creates an element under the root. The name is what the sheet's # rules match, so it must
  // agree with them for the element to get its place and size.
  template <class T>
  std::shared_ptr<T> Add(const std::string& name) {
    auto element = std::make_shared<T>();
    element->SetName(name);
    root_->Add(element);
    return element;
  }

  // A pixel by window coordinates (from the top-left, as the panel counts).
  Color Pixel(int x, int y) { return Frame()->GetPixel(x, kHeight - 1 - y); }
  // Press and release go into separate frames, so the engine sees the button held for one frame
  // before it comes up. On return both have been handled.
  void Click(int x, int y) {
    PushMouseButton(x, y, true);
    Frames(1);
    PushMouseButton(x, y, false);
    Frames(1);
  }
  // Queues the text without running a frame, so several calls can arrive together. The event's
  // buffer is fixed and longer text would be cut, so long strings need more than one call or the
  // clipboard.
  void Type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = FrontEnd().GetWindow().Id();
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    Push(event);
  }
  // Counts pixels near a colour in a rectangle whose right and bottom limits are excluded. The
  // frame is captured once for the whole count, whereas Pixel captures it on each call.
  int CountNear(int x0, int y0, int x1, int y1, Color colour, int tolerance) {
    auto frame = Frame();
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += velmora::testing::ColoursNear(frame->GetPixel(x, kHeight - 1 - y), colour, tolerance);
    }
    return count;
  }

  std::shared_ptr<ui::PanelSettings> settings_;
  // Not owned here: it points at the panel the registry returned for settings_.
  ui::Panel* panel_ = nullptr;
  std::shared_ptr<ui::VisualElement> root_;
  std::shared_ptr<ui::Button> button_;
  std::shared_ptr<ui::Label> title_;
  std::shared_ptr<ui::TextField> field_;
  std::shared_ptr<ui::Toggle> toggle_;
  std::shared_ptr<ui::ScrollView> scroll_;
};

TEST_F(ScreenDrawingTest, BackgroundsCornersBordersOpacityTranslateAndTheDarkClass) {
  Color red = Color::FromBytes(200, 30, 30);
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(200, 70), red));
  // The corner's circle has its centre at (32, 32) and a radius of 12. The middle of this pixel is
  // about 14.8 away, so it lies outside the fill.
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(21, 21), Color::Black())) << "the rounded corner is cut";
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(218, 22), red)) << "the other corners are square";
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(21, 180), Color::Green())) << "the field's left border";
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(300, 195), Color::FromBytes(0x33, 0x33, 0x33)));
  // Half-transparent white over black, moved right by its translate.
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(480, 320), Color::FromBytes(128, 128, 128), 3));
  // The box is laid out at 350..410 and drawn 100 further right, at 450..510. This pixel is in the
  // old place, which must stay empty.
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(360, 320), Color::Black()));

  // The class goes on the root, and the ".dark #button" rule reaches the button as a descendant.
  root_->AddToClassList("dark");
  Frames(1);
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(200, 70), Color::FromBytes(30, 30, 200)));
  EXPECT_GT(FrontEnd().GetUiRenderer().LastElementCount(), 8);
}

TEST_F(ScreenDrawingTest, ABoxWithoutABorderOnASideHasNoFringeOfAnotherSidesBorderAlongIt) {
  // Blue boxes starting and ending a quarter pixel into a pixel, so their
  // edge pixels are partly covered: one with a green left border, one with a
  // red top border.
  root_->AddStyleSheet(ui::StyleSheet::Parse(R"(
    .edge { position: absolute; top: 260.25px; width: 100.5px; height: 100.5px; background-color: #0000ff; }
    #left-line { left: 20.25px; border-left-width: 4px; border-left-color: #00ff00; }
    #top-line { left: 150.25px; border-top-width: 4px; border-top-color: #ff0000; }
  )", "edges"));
  for (const char* name : {"left-line", "top-line"}) {
    auto box = Add<ui::VisualElement>(name);
    // The class brings the shared size and fill, and the name brings the side's position and
    // border.
    box->AddToClassList("edge");
  }
  Frames(2);
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(22, 300), Color::Green())) << "the left border";
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(200, 262), Color::Red())) << "the top border";
  // The ranges stay clear of the corners and of the box's real border. For example, the rows of
  // left-line start at x = 26, past the border that ends at 24.25.
  struct Edge {
    const char* name;
    int x0, y0, x1, y1;  // the pixels of one edge (inclusive)
    int borderChannel;   // 0 red, 1 green: the other side's border colour
  };
  // The boxes cover pixels 20..120 and 150..250 across, 260..360 down; the
  // first and last of each are three quarters covered.
  const std::vector<Edge> edges{
      {"left-line: last column", 120, 266, 120, 355, 1}, {"left-line: last row", 26, 360, 115, 360, 1},
      {"left-line: first row", 26, 260, 115, 260, 1},    {"top-line: last column", 250, 266, 250, 355, 0},
      {"top-line: last row", 155, 360, 245, 360, 0},     {"top-line: first column", 150, 266, 150, 355, 0},
  };
  auto frame = Frame();
  for (const auto& edge : edges) {
    SCOPED_TRACE(edge.name);
    int fringed = 0, drawn = 0;
    for (int y = edge.y0; y <= edge.y1; ++y) {
      for (int x = edge.x0; x <= edge.x1; ++x) {
        Color pixel = frame->GetPixel(x, kHeight - 1 - y);
        float channels[3] = {pixel.r, pixel.g, pixel.b};
        // Two 8-bit steps of the border's colour are let through as rounding; three count as a
        // fringe.
        fringed += channels[edge.borderChannel] > 2.5f / 255;
        // A pixel three quarters covered by blue over black has about 191 of 255, well over the
        // limit of 150. This keeps the fringe check from passing on an edge that was not drawn.
        drawn += pixel.b > 150.0f / 255;
      }
    }
    EXPECT_EQ(fringed, 0);
    // Both ends of the ranges are included, hence the + 1: the last column from 266 to 355 has 90
    // pixels.
    EXPECT_EQ(drawn, (edge.x1 - edge.x0 + 1) * (edge.y1 - edge.y0 + 1)) << "the edge is drawn, in the fill";
  }
}

// A picture keeps inside rounded corners: a background image inside its own
// element's (a round avatar), an image inside its rounded card that hides
// what overflows it.
TEST_F(ScreenDrawingTest, PicturesKeepInsideRoundedCorners) {
  root_->AddStyleSheet(ui::StyleSheet::Parse(R"(
    #avatar { position: absolute; left: 400px; top: 200px; width: 64px; height: 64px; border-radius: 32px; }
    #card { position: absolute; left: 500px; top: 200px; width: 100px; height: 80px; border-radius: 20px;
            overflow: hidden; }
    #picture { width: 100px; height: 80px; }
  )", "pictures"));
  auto red = std::make_shared<engine::Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) red->SetPixel(x, y, Color::Red());
  }
  auto avatar = Add<ui::VisualElement>("avatar");
  // Here the element's own radius has to cut the image. A radius of 32 on a 64 pixel box makes a
  // circle round (432, 232).
  avatar->Style().backgroundImage = ui::Background(red);
  auto card = Add<ui::VisualElement>("card");
  auto picture = std::make_shared<ui::Image>();
  picture->SetName("picture");
  // The square texture has to fill the whole 100 by 80 card, so that black at a corner can come
  // only from the clipping and not from bands left by keeping its proportions.
  picture->SetScaleMode(ui::ScaleMode::StretchToFill);
  picture->SetTexture(red);
  // The picture has no radius of its own; the card's overflow: hidden and radius have to cut it.
  card->Add(picture);
  Frames(2);
  struct Point {
    const char* where;
    int x, y;
    bool picture;
  };
  // Corner points lie just outside the arcs. At the card, (502, 202) is about 24.7 from the arc's
  // centre at (520, 220), more than the radius of 20.
  const Point points[] = {
      {"the avatar's middle", 432, 232, true},       {"the avatar's top-left corner", 403, 203, false},
      {"the avatar's bottom-right corner", 460, 260, false}, {"the avatar's left edge", 402, 232, true},
      {"the card's middle", 550, 240, true},         {"the card's top-left corner", 502, 202, false},
      {"the card's bottom-left corner", 502, 277, false},    {"the card's top edge", 550, 201, true},
  };
  for (const auto& p : points) {
    EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(p.x, p.y), p.picture ? Color::Red() : Color::Black(), 8))
        << p.where;
  }
}

TEST_F(ScreenDrawingTest, TextsAreSetWithTheWindowsFontIncludingCyrillicAndRichTextColours) {
  auto& font = FrontEnd().GetFont();
  for (char32_t c : {U'С', U'е', U'р', U'д', U'ц', U'Ж', U'A', U'ü'}) EXPECT_TRUE(font.HasGlyph(c)) << int(c);
  // The layout measured the label with the window's font, not the headless
  // engine's approximation.
  EXPECT_NE(&panel_->TextMeasurer(), ui::ApproximateTextMeasurer::Shared().get());
  float width = title_->Layout().width;
  // PlainText leaves out the colour tags, so the markup must not add to the label's width.
  EXPECT_FLOAT_EQ(width, panel_->TextMeasurer().Measure(title_->PlainText(), title_->LayoutParams(), NAN).x);
  EXPECT_GT(width, 150.0f);
  EXPECT_LT(width, 400.0f);
  // Glyph edges are blended with what is behind them, so the text checks use a wide tolerance and
  // a minimum count instead of exact pixels.
  EXPECT_GT(CountNear(20, 100, 20 + static_cast<int>(width), 145, Color::Yellow(), 40), 150) << "the plain words";
  EXPECT_GT(CountNear(20, 100, 20 + static_cast<int>(width), 145, {0, 1, 1}, 40), 150) << "the coloured span";
  // The rectangle lies round the button's middle at (120, 50), where the caption is centred.
  EXPECT_GT(CountNear(100, 30, 140, 70, Color::White(), 60), 30) << "the button's caption";
}

TEST_F(ScreenDrawingTest, ClicksReachButtonsAndToggleAndAreOverTheUi) {
  int clicks = 0;
  button_->Clicked().Add([&] { ++clicks; });
  Click(100, 50);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(engine::Input::IsPointerOverUi()) << "the 3D view leaves this click alone";

  EXPECT_FALSE(toggle_->Value());
  Click(30, 235);
  EXPECT_TRUE(toggle_->Value());
  // Gives the toggle's new value another frame to be drawn before its pixels are counted.
  Frames(1);
  EXPECT_GT(CountNear(20, 220, 50, 250, Color::FromBytes(74, 143, 227), 3), 10) << "the check mark";

  // A click on nothing is the 3D view's.
  Click(600, 380);
  EXPECT_FALSE(engine::Input::IsPointerOverUi());
  // The button's count is unchanged, so the click on empty space did not reach it.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenDrawingTest, TypingGoesIntoTheFocusedTextField) {
  Click(100, 180);
  EXPECT_TRUE(field_->HasFocus());
  // Both texts are queued before one frame and must be added in the order they were pushed.
  Type("Привет");
  Type(" mir");
  Frames(1);
  EXPECT_EQ(field_->Text(), "Привет mir");
  PushKey(SDLK_BACKSPACE, true);
  PushKey(SDLK_BACKSPACE, false);
  Frames(1);
  EXPECT_EQ(field_->Text(), "Привет mi");
  // The rectangle starts at x = 25, past the field's 3 pixel border.
  EXPECT_GT(CountNear(25, 165, 320, 195, Color::White(), 60), 40) << "the value is drawn";

  // Clicking elsewhere takes the focus away; typing goes nowhere.
  Click(600, 380);
  EXPECT_FALSE(field_->HasFocus());
  Type("x");
  Frames(1);
  EXPECT_EQ(field_->Text(), "Привет mi");
}

TEST_F(ScreenDrawingTest, TheDesktopsClipboardAndSelectionPasteAndCopyAndAHeldReturnPressesOnce) {
  Click(100, 180);
  ASSERT_TRUE(field_->HasFocus());
  // Sends a shortcut as a press and a release in one frame. The modifiers travel with the key
  // events; no event for Ctrl or Shift itself is pushed.
  auto chord = [&](SDL_Keycode key, Uint16 modifiers) {
    PushKey(key, true, false, modifiers);
    PushKey(key, false, false, modifiers);
    Frames(1);
  };
  // Another program's copy comes in by Ctrl+V and by Shift+Insert.
  ASSERT_EQ(SDL_SetClipboardText("ada@example.org\n"), 0) << SDL_GetError();
  chord(SDLK_v, KMOD_LCTRL);
  // The copied text ended in a line break, which the one-line field does not keep.
  EXPECT_EQ(field_->Text(), "ada@example.org");
  chord(SDLK_a, KMOD_LCTRL);
  // Everything is selected and the same text is pasted again: an insert that did not replace the
  // selection would show it twice.
  chord(SDLK_INSERT, KMOD_LSHIFT);
  EXPECT_EQ(field_->Text(), "ada@example.org") << "in place of the selection";
  // With a Cyrillic layout the V key gives "м": the key's place counts.
  chord(SDLK_a, KMOD_LCTRL);
  // Built by hand because PushKey takes a key code and no scancode, and here the two must differ:
  // the code is the Cyrillic letter, the scancode the V key.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = FrontEnd().GetWindow().Id();
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = 0x43C;  // м
  key.key.keysym.scancode = SDL_SCANCODE_V;
  key.key.keysym.mod = KMOD_RCTRL;
  ASSERT_EQ(SDL_SetClipboardText("Лёгкое"), 0);
  Push(key);
  Type("м");  // the layout's text for the key, which a shortcut does not type
  Frames(1);
  EXPECT_EQ(field_->Text(), "Лёгкое");
  Type("ж");
  Frames(1);
  EXPECT_EQ(field_->Text(), "Лёгкоеж") << "typing goes on";
  // Takes the "ж" off again, so the copy below starts from the six letters of "Лёгкое".
  PushKey(SDLK_BACKSPACE, true);
  Frames(1);
  // Ctrl+C hands the selection to the desktop.
  field_->SelectRange(6, 2);
  // The selection runs backwards from 6 to 2 and counts characters, not bytes: it leaves out "Лё"
  // and copies the last four letters.
  chord(SDLK_c, KMOD_LCTRL);
  char* copied = SDL_GetClipboardText();
  EXPECT_STREQ(copied, "гкое");
  // SDL allocates the text it returns, and the caller has to free it with SDL_free.
  SDL_free(copied);
  // The middle button pastes the primary selection where it points.
  ASSERT_EQ(SDL_SetPrimarySelectionText("X"), 0) << SDL_GetError();
  // Emptied first, so the "X" can come only from the primary selection; the clipboard still holds
  // the copied letters.
  field_->SetValue("");
  PushMouseButton(100, 180, true, SDL_BUTTON_MIDDLE);
  PushMouseButton(100, 180, false, SDL_BUTTON_MIDDLE);
  Frames(1);
  EXPECT_EQ(field_->Text(), "X");

  // Return presses the field's button once however long it is held.
  int clicks = 0;
  button_->Clicked().Add([&] { ++clicks; });
  // The field refers to its button by name, the one SetUp gave it.
  field_->SetSubmitButtonName("button");
  PushKey(SDLK_RETURN, true);
  // These two are marked as repeats of the held key and must not press the button again.
  PushKey(SDLK_RETURN, true, true);
  PushKey(SDLK_RETURN, true, true);
  PushKey(SDLK_RETURN, false);
  Frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenDrawingTest, AOneLineFieldKeepsTenThousandCharactersOnOneLineInsideItsBox) {
  // Each round adds 14 bytes, since the four Cyrillic letters take two each. The loop compares
  // bytes and stops after 715 rounds at 10010. The mix also puts characters of different byte
  // lengths through the field.
  std::string words;
  while (words.size() < 10000) words += "Щука word ";
  Click(100, 180);
  ASSERT_EQ(SDL_SetClipboardText(words.c_str()), 0) << SDL_GetError();
  // The text comes in by one paste, as it is far too long for a text event's buffer.
  PushKey(SDLK_v, true, false, KMOD_LCTRL);
  PushKey(SDLK_v, false, false, KMOD_LCTRL);
  Frames(2);
  ASSERT_EQ(field_->Text(), words);
  const Color white = Color::White();
  // The field is 20..320 x 160..200; the toggle starts at 220.
  EXPECT_EQ(CountNear(320, 150, kWidth, 215, white, 80), 0) << "nothing right of the box";
  // Stops at row 218, short of the toggle, whose white caption would be counted too.
  EXPECT_EQ(CountNear(20, 200, 320, 218, white, 80), 0) << "nothing under it";
  EXPECT_FLOAT_EQ(field_->Layout().height, 40.0f);
  // The caret is at the end: the text's last characters fill the box's
  // right part, on one line in the middle of its height.
  EXPECT_GT(CountNear(220, 165, 318, 195, white, 80), 40);
  EXPECT_EQ(CountNear(24, 160, 318, 166, white, 80), 0) << "no second line above";
  // The field scrolls its one line sideways to keep the caret in view, so the offset is far beyond
  // its width of 300.
  EXPECT_GT(field_->ScrollOffset(), 1000.0f);
  // Home scrolls back to the start.
  PushKey(SDLK_HOME, true);
  PushKey(SDLK_HOME, false);
  Frames(2);
  EXPECT_FLOAT_EQ(field_->ScrollOffset(), 0.0f);
  EXPECT_GT(CountNear(24, 165, 120, 195, white, 80), 40) << "the first words";
  // Checked again from the start of the text, where the long rest now runs off to the right and
  // must be cut at the box.
  EXPECT_EQ(CountNear(320, 150, kWidth, 215, white, 80), 0);
}

TEST_F(ScreenDrawingTest, TheWheelScrollsAScrollViewWhoseContentIsClipped) {
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(450, 40), Color::Red()));
  // The third item starts 100 units into the content, at y = 120, exactly where the view ends.
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(450, 130), Color::Black())) << "the third item is clipped";
  // The pointer is moved over the view first, so the wheel event has a target under it.
  PushMouseMotion(450, 60);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = FrontEnd().GetWindow().Id();
  // Negative is a turn towards the user, which moves further down the content.
  wheel.wheel.y = -3;
  wheel.wheel.preciseY = -3.0f;
  Push(wheel);
  Frames(2);
  // Three steps scroll 54 units, or 18 a step.
  EXPECT_FLOAT_EQ(scroll_->ScrollOffset().y, 54.0f);
  // Row 40 is 20 units into the view; with the offset of 54 it shows content row 74, in the second
  // item at 50..100.
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(450, 40), Color::Green()));
  // Without clipping, the white fourth item would show here after scrolling.
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(450, 130), Color::Black()));
}

TEST_F(ScreenDrawingTest, ThePanelScaleEnlargesTheScreen) {
  settings_->SetScale(2.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(panel_->ScaleFactor(), 2.0f);
  // At scale 2 the button covers 40..440 by 40..160 pixels. This point was outside it at scale 1,
  // and now stands for (200, 70) in panel units.
  EXPECT_TRUE(velmora::testing::ColoursNear(Pixel(400, 140), Color::FromBytes(200, 30, 30)));
  Click(400, 140);
  int clicks = 0;
  button_->Clicked().Add([&] { ++clicks; });
  // The listener is added after the first click, so just this one is counted. It shows that
  // pointer positions are scaled as well as the drawing.
  Click(400, 140);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
