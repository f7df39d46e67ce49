/*
 * Drives the gallery's view and presenter with a fake catalogue, image cache and image loader, and
 * checks what the user would see. A test typically opens the screen on a small made-up catalogue,
 * clicks a control or raises one of the view's signals, and then reads labels, style classes, the
 * presenter's state and the calls the fakes recorded. A step changes the index and the labels at
 * once, but the request for the full image waits until the position has rested, so the time let
 * pass between actions matters. Expected indices follow from the order and sizes of the categories
 * handed to Catalogue().
 */
#include <climits>
#include <limits>

#include "gallery/GalleryRelatedTable.h"
#include "gallery/GalleryScreenTest.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/loading/LoadingScreenView.h"

namespace velmora::testing {
namespace {

class GalleryPresenterTest : public GalleryScreenTest {
 protected:
  // Indices of the full images asked for through GetAsync, oldest first. Lookups through TryGet
  // and prefetches do not appear here, so a picture shown from the cache leaves no trace until its
  // own request goes out.
  std::vector<int> RequestedIndices() const {
    std::vector<int> out;
    for (const auto& request : cache_->requests) out.push_back(request.index);
    return out;
  }
};

// Without a picture asked for, the gallery opens 80 images past the first
// image of the start category (clamped to the last), or in the middle of a
// catalogue without that category; a picture asked for that the catalogue
// holds wins.
TEST_F(GalleryPresenterTest, TheGalleryOpensPastTheStartCategoryInTheMiddleOrAtThePictureAskedFor) {
  using Runs = std::vector<std::pair<std::string, int>>;
  // Skeleton takes indices 0 to 49, muscles 50 to 149 and vessels 150 to 299, so the start is 50 +
  // 80 = 130.
  const Runs atlas = {{"skeleton", 50}, {"muscles", 100}, {"vessels", 150}};
  struct Case {
    Runs runs;
    ScreenArgs args;
    int start;
  };
  // The start category is "muscles". In the fourth row its first image is 250, and 250 + 80 = 330
  // is cut to the last index, 289. In the fifth row there are 7 + 4 = 11 images and no muscles, so
  // the start is 11 / 2 = 5.
  const Case cases[] = {
      {atlas, {}, 130},
      {{{"muscles", 81}}, {}, 80},                    // i + 80 is the last image
      {{{"muscles", 80}}, {}, 79},                    // one past the end: the last
      {{{"skeleton", 250}, {"MUSCLES", 40}}, {}, 289}, // any letter case
      {{{"skeleton", 7}, {"organs", 4}}, {}, 5},       // no start category: count / 2
      {{{"skeleton", 1}}, {}, 0},
      {atlas, ScreenArgs{299}, 299},
      {atlas, ScreenArgs{0}, 0},
      {atlas, ScreenArgs{300}, 130},  // no such image: the start position
      {atlas, ScreenArgs{-2}, 130},
      {atlas, ScreenArgs{std::string("12")}, 130},  // not a number of the catalogue
  };
  for (const auto& c : cases) {
    catalog_->result = Catalogue(c.runs);
    // The history is reset for each case, so that no earlier gallery stays beneath the new one.
    // The presenter has to be fetched again from the new top record, because the one from the
    // previous case belongs to a screen that has been left.
    Navigation().ResetAndOpen<GalleryView>(c.args);
    auto& top = History().History().back().record;
    presenter_ = std::static_pointer_cast<GalleryPresenter>(top.presenter);
    Frames(2);
    EXPECT_EQ(presenter_->CurrentIndex(), c.start) << c.runs.front().first << " x" << c.runs.size();
  }
}

TEST_F(GalleryPresenterTest, OpeningShowsTheEntryAndRequestsItsImageAndPreviews) {
  OpenGallery(Catalogue({{"skeleton", 50}, {"muscles", 100}, {"vessels", 150}}));
  EXPECT_TRUE(Shown(GalleryView::kContentPanel));
  EXPECT_FALSE(Shown(GalleryView::kStatusPanel));
  EXPECT_EQ(LabelText(GalleryView::kCatalogTitle), "Test atlas");
  // People count from 1, so index 130 reads as 131. The percentage is the entry's own Fraction,
  // 0.425 in this fixture, and not the place in the list: 130 / 299 would give 43%. The half in
  // 42.5 is not rounded up.
  EXPECT_EQ(LabelText(GalleryView::kCounterLabel), "Muscles · 131 / 300");
  EXPECT_EQ(LabelText(GalleryView::kPositionLabel), "131 of 300");
  EXPECT_EQ(LabelText(GalleryView::kPercentLabel), "42%");
  // Captions count within their category: index 130 less the 50 skeleton images is number 80.
  EXPECT_EQ(LabelText(GalleryView::kCaptionLabel), "muscles 80");
  EXPECT_EQ(RequestedIndices(), (std::vector<int>{130}));
  ASSERT_EQ(loader_->preloads.size(), 1u);
  // The preload covers the whole list of 300 and is centred on the entry being shown.
  EXPECT_EQ(loader_->preloads[0], (std::pair<int, int>{300, 130}));
  EXPECT_TRUE(Q("gallery-chip-all")->ClassListContains(GalleryView::kCategorySelectedClass));
  const auto& first = GalleryRelatedTable::ItemsFor("muscles")[0];
  EXPECT_EQ(presenter_->SelectedRelatedId(), first.Id);
  EXPECT_EQ(LabelText(GalleryView::kRelatedTitle), first.Title);
  EXPECT_TRUE(Q("gallery-related-0")->ClassListContains(GalleryView::kRelatedSelectedClass));
  // The position runs from 0 at the first entry to 1 at the last, hence the division by 299 and
  // not by 300.
  EXPECT_NEAR(gallery_->Position(), 130.0f / 299.0f, 1e-6);
  // The answer shows the picture.
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  // The presenter is awaiting this answer; the frame that follows lets it carry on and set the
  // picture.
  cache_->requests[0].answer->TrySetResult(texture);
  Frames(1);
  EXPECT_EQ(Picture(), texture);
  EXPECT_TRUE(Q(GalleryView::kPicture)->ClassListContains(GalleryView::kPictureLoadedClass));
}

// The catalogue comes from a content package: its numbers are shown within
// their bounds.
TEST_F(GalleryPresenterTest, AnEntrysNumberAndShareAreShownWithinBounds) {
  struct Case {
    int index;
    float fraction;
    const char* counter;
    const char* percent;
  };
  // The counter shows Index + 1. For INT_MAX that sum would overflow an int, so the number stays
  // at 2147483647; INT_MAX - 1 reaches the same number by plain addition. A negative index is
  // shown as it comes, -7 as -6. The share is kept within 0 to 100%, and a NaN, which compares
  // false with both bounds, has to end as 0%.
  for (const Case& c : {Case{INT_MAX, 1e30f, "Skeleton · 2147483647 / 1", "100%"},
                        Case{INT_MAX - 1, -4.0f, "Skeleton · 2147483647 / 1", "0%"},
                        Case{-7, std::numeric_limits<float>::quiet_NaN(), "Skeleton · -6 / 1", "0%"}}) {
    SCOPED_TRACE(c.index);
    GalleryEntry entry;
    // The entry is filled in by hand because Catalogue() would number it 0 and give it a share of
    // its own.
    entry.Index = c.index;
    entry.Category = "skeleton";
    entry.ImagePath = "images/0.png";
    entry.Fraction = c.fraction;
    OpenGallery(GalleryCatalogText::Parsed("content", "", "Test atlas", {entry}));
    EXPECT_EQ(LabelText(GalleryView::kCounterLabel), c.counter);
    EXPECT_EQ(LabelText(GalleryView::kPercentLabel), c.percent);
    // Leaves the gallery so that the next case opens it anew with its own entry.
    Navigation().NavigateBack();
    Frames(1);
  }
}

TEST_F(GalleryPresenterTest, ScrubbingRequestsOneFullImageOnceThePositionRests) {
  OpenGallery(Catalogue({{"muscles", 201}}));
  ASSERT_EQ(cache_->requests.size(), 1u);  // the start, 80
  auto cached = std::make_shared<engine::Texture2D>(2, 2);
  cache_->cached[30] = cached;
  // The positions are 20, 24 and 30 of 0 to 200. They come 0.05 s apart, which is shorter than the
  // rest the presenter waits for, so each scrub starts the wait again and no full image is asked
  // for on the way.
  for (float fraction : {0.1f, 0.12f, 0.15f}) {
    gallery_->PositionScrubbed.Invoke(fraction);
    Seconds(0.05);
  }
  // Rounded from 200 x 0.15; a cached image showed at once on the way.
  EXPECT_EQ(presenter_->CurrentIndex(), 30);
  EXPECT_EQ(Picture(), cached);
  EXPECT_EQ(cache_->requests.size(), 1u);
  // Together with the 0.05 s already passed this makes 0.15 s at rest, enough for the one request,
  // for index 30. Image 30 is requested although a cached picture is on show, and prefetching did
  // not wait: it was called for each position passed.
  Seconds(0.1);
  EXPECT_EQ(RequestedIndices(), (std::vector<int>{80, 30}));
  EXPECT_EQ(cache_->prefetched, (std::vector<int>{20, 24, 30}));
  // The start's late answer belongs to a position already left: dropped.
  cache_->requests[0].answer->TrySetResult(std::make_shared<engine::Texture2D>(8, 8));
  Frames(1);
  EXPECT_EQ(Picture(), cached);
  // A null answer for the current position takes the picture away, even the cached one that was
  // showing until now.
  cache_->requests[1].answer->TrySetResult(nullptr);
  Frames(1);
  EXPECT_EQ(Picture(), nullptr);
  // The same position again asks for nothing.
  gallery_->PositionScrubbed.Invoke(0.15f);
  // Longer than the rest time, so a request that was merely delayed would have been counted.
  Seconds(0.3);
  EXPECT_EQ(cache_->requests.size(), 2u);
}

TEST_F(GalleryPresenterTest, StepsStopAtTheEndsAndShowTheEndEntryAgain) {
  OpenGallery(Catalogue({{"skeleton", 1}}));
  // With a single entry count - 1 is zero; the position must still be 0 and not the result of
  // dividing by it.
  EXPECT_EQ(gallery_->Position(), 0.0f);
  // Position 1 of a one-entry list is index 0, where the gallery already stands, so nothing is
  // requested.
  gallery_->PositionScrubbed.Invoke(1.0f);
  Seconds(0.3);
  EXPECT_EQ(cache_->requests.size(), 1u);
  // Neither step can move, yet a step shows its entry again, unlike a scrub to the same place.
  // Both fall within one rest period, so they add one request together, making two with the
  // opening.
  gallery_->StepRequested.Invoke(1);
  gallery_->StepRequested.Invoke(-1);
  EXPECT_EQ(presenter_->CurrentIndex(), 0);
  Seconds(0.3);
  EXPECT_EQ(cache_->requests.size(), 2u);
}

TEST_F(GalleryPresenterTest, ZoomStepsAreKeptWithinTheirRange) {
  OpenGallery(Catalogue({{"skeleton", 3}}));
  // Zoom starts at 125 and moves by 10 within 100 to 180. The step from 175 is cut to 180, so the
  // way back runs over 170 and 160 and does not meet the earlier values again. The first number of
  // a pair serves here just to pick the button by its sign.
  const std::pair<int, int> steps[] = {{10, 135}, {10, 145}, {10, 155}, {10, 165}, {10, 175}, {10, 180}, {10, 180},
                                       {-10, 170}, {-10, 160}, {-10, 150}, {-10, 140}, {-10, 130}, {-10, 120},
                                       {-10, 110}, {-10, 100}, {-10, 100}};
  for (auto [delta, zoom] : steps) {
    ClickButton(delta > 0 ? GalleryView::kZoomIn : GalleryView::kZoomOut);
    EXPECT_EQ(presenter_->Zoom(), zoom);
    EXPECT_EQ(LabelText(GalleryView::kZoomLabel), std::to_string(zoom) + "%");
  }
  // All 16 clicks are reported, including the two that left the zoom at its limit.
  EXPECT_EQ(viewerAnalytics_->actions.size(), 16u);
}

TEST_F(GalleryPresenterTest, CategoriesNarrowTheListKeepingTheRelativePlace) {
  OpenGallery(Catalogue({{"skeleton", 10}, {"muscles", 100}, {"vessels", 11}}));
  // There are 121 entries, so a step of 1000 stops at index 120, the last of the vessels.
  gallery_->StepRequested.Invoke(1000);
  ASSERT_EQ(presenter_->CurrentIndex(), 120);
  ClickButton("gallery-chip-vessels");
  EXPECT_EQ(presenter_->FilteredEntries().size(), 11u);
  // Under a filter the index counts within the filtered list: 120 of 0 to 120 becomes 10 of 0 to
  // 10.
  EXPECT_EQ(presenter_->CurrentIndex(), 10);  // the last stays the last
  EXPECT_TRUE(Q("gallery-chip-vessels")->ClassListContains(GalleryView::kCategorySelectedClass));
  EXPECT_FALSE(Q("gallery-chip-all")->ClassListContains(GalleryView::kCategorySelectedClass));
  EXPECT_EQ(loader_->preloads.back(), (std::pair<int, int>{11, 10}));
  auto requests = cache_->requests.size();
  // The current category again does nothing.
  gallery_->CategorySelected.Invoke("VESSELS");
  EXPECT_EQ(cache_->requests.size(), requests);
  // A category without entries shows every entry, with its chip marked.
  gallery_->StepRequested.Invoke(-1000);
  ClickButton("gallery-chip-nerves");
  EXPECT_EQ(presenter_->FilteredEntries().size(), 121u);
  EXPECT_EQ(presenter_->CurrentIndex(), 0);  // the first stays the first
  EXPECT_TRUE(Q("gallery-chip-nerves")->ClassListContains(GalleryView::kCategorySelectedClass));
  // An empty category stands for no filter and is stored as "all".
  gallery_->CategorySelected.Invoke("");
  EXPECT_EQ(presenter_->CategoryFilter(), "all");
}

TEST_F(GalleryPresenterTest, RelatedItemsFollowTheCategoryAndCycle) {
  OpenGallery(Catalogue({{"muscles", 90}, {"nerves", 10}}));
  const auto& muscles = GalleryRelatedTable::ItemsFor("muscles");
  const auto& nerves = GalleryRelatedTable::ItemsFor("nerves");
  ClickButton("gallery-related-2");
  EXPECT_EQ(presenter_->SelectedRelatedId(), muscles[2].Id);
  // The gallery opened at 0 + 80 = 80. One step back gives 79, still muscles; 20 forward gives 99,
  // the last of the nerves, and the new category starts again at its first related item.
  gallery_->StepRequested.Invoke(-1);
  EXPECT_EQ(presenter_->SelectedRelatedId(), muscles[2].Id);  // same category: kept
  gallery_->StepRequested.Invoke(20);
  EXPECT_EQ(presenter_->SelectedRelatedId(), nerves[0].Id);
  EXPECT_EQ(LabelText(GalleryView::kRelatedText), nerves[0].Text);
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    // A click on the picture's frame moves to the next related item. Three clicks from item 0
    // visit 1 and 2 and come round to 0.
    Q(GalleryView::kImageFrame)->SendEvent(*std::make_unique<engine::ui::ClickEvent>());
    seen.push_back(presenter_->SelectedRelatedId());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{nerves[1].Id, nerves[2].Id, nerves[0].Id}));
  // A chip without an id raises nothing.
  auto chip = gallery_->DocumentRoot()->Q<engine::ui::Button>("gallery-related-1");
  // The chip's id is taken from its user data at the moment of the click, and a blank one counts
  // as none. Had the chip's usual id been used, nerves[1] would now be selected.
  chip->SetUserData(std::string(" "));
  chip->Clicked().Invoke();
  EXPECT_EQ(presenter_->SelectedRelatedId(), nerves[0].Id);
}

TEST_F(GalleryPresenterTest, AnEmptyCatalogueShowsItsStatusAndIgnoresMoves) {
  OpenGallery(GalleryCatalogText::Failed("content", GalleryCatalogText::kDownloadFailedText));
  EXPECT_TRUE(Shown(GalleryView::kStatusPanel));
  EXPECT_FALSE(Shown(GalleryView::kContentPanel));
  EXPECT_EQ(LabelText(GalleryView::kStatusMessage), GalleryCatalogText::kDownloadFailedText);
  EXPECT_EQ(LabelText(GalleryView::kStatusTitle), "No images");
  // With no entries there is no index to move to, so these signals must pass without a request,
  // even after the rest time. Zoom does not depend on an entry and still works.
  gallery_->StepRequested.Invoke(1);
  gallery_->PositionScrubbed.Invoke(0.5f);
  gallery_->CategorySelected.Invoke("skin");
  gallery_->NextRelatedRequested.Invoke();
  Seconds(0.3);
  EXPECT_TRUE(cache_->requests.empty());
  ClickButton(GalleryView::kZoomIn);
  EXPECT_EQ(presenter_->Zoom(), 135);
}

TEST_F(GalleryPresenterTest, LoadingShowsProgressWithMegabytesWhenTheTotalIsKnown) {
  // OpenGallery() is not used because the catalogue's result must stay null: LoadAsync then hands
  // out a pending task, and the screen remains in its loading state until the test answers.
  Navigation().Open<GalleryView>();
  gallery_ = std::static_pointer_cast<GalleryView>(History().History().back().record.view);
  Frames(1);
  EXPECT_TRUE(Shown(GalleryView::kStatusPanel));
  EXPECT_EQ(LabelText(GalleryView::kStatusTitle), "Loading the gallery");
  // A total of 0 means the size is unknown, so no megabytes are shown. 12.5% is shown as 12%, the
  // half not rounded up.
  catalog_->lastProgress->Report(GalleryLoadProgress(0.125f, 0, 0));
  EXPECT_EQ(LabelText(GalleryView::kStatusMessage), "Downloading… 12%");
  // A megabyte is 1048576 bytes here. The extra 104858 bytes are just over a tenth of one, which
  // makes 3.1.
  catalog_->lastProgress->Report(GalleryLoadProgress(0.5f, 3 * 1048576 + 104858, 7 * 1048576));
  EXPECT_EQ(LabelText(GalleryView::kStatusMessage), "Downloading… 50% (3.1 of 7.0 MB)");
  EXPECT_EQ(Q(GalleryView::kProgressFill)->Style().width.value(), engine::ui::Length::Percent(50));
  EXPECT_EQ(GalleryPresenter::FormatMegabytes(-5), "0.0");
  catalog_->pending->TrySetResult(Catalogue({{"skin", 4}}));
  Frames(1);
  EXPECT_TRUE(Shown(GalleryView::kContentPanel));
  EXPECT_FALSE(Shown(GalleryView::kProgressBar));
}

TEST_F(GalleryPresenterTest, ReturningLoadsAgainAtTheStartKeepingZoomAndRelatedItem) {
  OpenGallery(Catalogue({{"skeleton", 10}, {"muscles", 100}}));
  ClickButton(GalleryView::kZoomIn);
  ClickButton("gallery-related-1");
  ClickButton("gallery-chip-muscles");
  // Moves away from the start under a filter, so that the checks after returning can tell a fresh
  // start from a place that was kept.
  gallery_->StepRequested.Invoke(5);
  ClickButton(SectionNavBar::ViewerItem);
  const auto& top = History().History().back();
  EXPECT_EQ(top.record.registration->ViewType(), std::type_index(typeid(LoadingScreenView)));
  ASSERT_EQ(top.args.Size(), 7u);
  EXPECT_TRUE(top.args.Get<std::string>(0));
  EXPECT_FALSE(top.args.Has(1));
  EXPECT_EQ(top.args.Get<bool>(6), true);
  EXPECT_EQ(top.args.Get<bool>(4), false);
  Navigation().NavigateBack();
  Frames(2);
  EXPECT_EQ(catalog_->loads, 2);
  EXPECT_EQ(presenter_->CategoryFilter(), "all");
  // The muscles begin at 10, so the unfiltered start is 10 + 80 = 90. presenter_ is still the
  // object taken at the first opening; it loads again by itself and keeps its zoom and related
  // item.
  EXPECT_EQ(presenter_->CurrentIndex(), 90);
  EXPECT_EQ(presenter_->Zoom(), 135);
  EXPECT_EQ(presenter_->SelectedRelatedId(), GalleryRelatedTable::ItemsFor("muscles")[1].Id);
}

TEST_F(GalleryPresenterTest, BackAndTheNavigationItemsOpenTheirScreensByName) {
  OpenGallery(Catalogue({{"skeleton", 3}}));
  for (auto item : {SectionNavBar::HomeItem, SectionNavBar::CatalogueItem, SectionNavBar::SearchItem,
                    SectionNavBar::ProfileItem, GalleryView::kBackButton}) {
    // Since these screens cannot be opened, the gallery stays in place and the next button can
    // still be clicked. The back button asks for the home screen, as the home item does.
    ClickButton(item);
  }
  // None of them is built here: each name is logged as unknown.
  std::vector<std::string> names;
  for (const auto& line : log_->Errors()) names.push_back(line.message);
  ASSERT_EQ(names.size(), 5u);
  for (auto [index, name] : {std::pair{0, "HomeScreenView"}, {1, "EntryListView"}, {2, "SearchScreenView"},
                             {3, "ProfileView"}, {4, "HomeScreenView"}}) {
    // The name is looked for inside the message, so the rest of its wording is left open.
    EXPECT_NE(names[static_cast<std::size_t>(index)].find(name), std::string::npos) << names[index];
  }
}

// The built-in catalogue names keys for its texts; the related items have
// keys of their own: all of it is read in the user's language and redrawn
// when the language changes.
TEST_F(GalleryPresenterTest, CatalogueTextsAndRelatedItemsAreInTheUsersLanguage) {
  auto catalogue = Catalogue({{"skeleton", 3}, {"vessels", 4}});
  auto entries = catalogue->Entries();
  // A leading "@" marks a text as a key to be looked up; entry 4 gets plain text, which is shown
  // as it is.
  for (auto& entry : entries) entry.Caption = "@gallery.sample.study";
  entries[4].Caption = "A caption of its own";
  localization_->texts["ru"] = {{"gallery.sample.title", "Учебная галерея"},
                                {"gallery.sample.study", "{1}: рисунок {0}"},
                                {"gallery.category.vessels", "Сосуды"},
                                {"gallery.related.vessel-paths.title", "Артерии и вены"}};
  // Set before opening, so the first drawing is already in this language; the later SetLanguage
  // call tests the redrawing of an open screen.
  localization_->code = "ru";
  OpenGallery(std::make_shared<GalleryCatalogResult>("test", "", "@gallery.sample.title", entries, "7 images"),
              ScreenArgs{5});
  EXPECT_EQ(LabelText(GalleryView::kCatalogTitle), "Учебная галерея");
  // Index 5 is the third vessel after 3 skeleton images. In the pattern {0} takes that number and
  // {1} the translated category name.
  EXPECT_EQ(LabelText(GalleryView::kCaptionLabel), "Сосуды: рисунок 3") << "the third image of its category";
  EXPECT_EQ(LabelText(GalleryView::kRelatedTitle), "Артерии и вены");
  EXPECT_EQ(LabelText("gallery-related-1"), GalleryRelatedTable::ItemsFor("vessels")[1].Title)
      << "no translation: the built-in text";
  gallery_->StepRequested.Invoke(-1);
  EXPECT_EQ(LabelText(GalleryView::kCaptionLabel), "A caption of its own");
  localization_->SetLanguage("en");
  EXPECT_EQ(LabelText(GalleryView::kCatalogTitle), "") << "an untranslated key shows nothing, never the key";
  EXPECT_EQ(LabelText(GalleryView::kRelatedTitle), GalleryRelatedTable::ItemsFor("vessels")[0].Title);
}

TEST_F(GalleryPresenterTest, DisposingClearsBothImageServices) {
  OpenGallery(Catalogue({{"skeleton", 3}}));
  // Resetting the history drops the gallery for good, unlike opening a screen on top of it, and
  // each image service must then be cleared exactly once.
  Navigation().ResetAndOpen<LoadingScreenView>();
  Frames(1);
  EXPECT_EQ(cache_->clears, 1);
  EXPECT_EQ(loader_->clears, 1);
}

}  // namespace
}  // namespace velmora::testing
