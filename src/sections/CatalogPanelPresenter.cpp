/*
 * Fills the catalogue panel from the content catalogue and the localized texts, and turns its
 * clicks into navigation. Open subscribes to the view, the language and the catalogue; while
 * subscribed, a change in either of the last two rebuilds the whole model. Close and OnDispose
 * both end the subscriptions.
 */
#include "sections/CatalogPanelPresenter.h"

#include "home/HomeScreenNames.h"
#include "sections/ScreenRoutes.h"
#include "sections/SectionPanelPresenter.h"
#include "sections/SectionPanelView.h"
#include "sections/SectionsTexts.h"

namespace velmora::sections {

CatalogPanelPresenter::CatalogPanelPresenter(std::shared_ptr<INavigationService> navigation,
                                             std::shared_ptr<CatalogPanelView> view,
                                             std::shared_ptr<ILocalizationService> localization,
                                             std::shared_ptr<learning::IContentCatalog> catalog,
                                             std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)),
      view_(std::move(view)),
      localization_(std::move(localization)),
      catalog_(std::move(catalog)) {}

void CatalogPanelPresenter::Open(const ScreenArgs&) {
  Subscribe();
  // The model is set before the panel is shown, so that it does not appear with the rows of an
  // earlier opening.
  view_->SetModel(BuildModel());
  view_->ShowScreenView();
}

void CatalogPanelPresenter::Close() {
  view_->HideScreenView();
  Unsubscribe();
}

void CatalogPanelPresenter::OnDispose() { Unsubscribe(); }

void CatalogPanelPresenter::Subscribe() {
  // A second Open without a Close would otherwise register every handler twice and lose the first
  // set of tokens.
  if (subscribed_) return;
  subscribed_ = true;
  // Unsubscribe pairs each token with its event by position, so a new handler needs the same index
  // there; inserting one in the middle shifts those after it.
  tokens_ = {
      view_->BackClicked.Add([this] { Navigation().NavigateBack(); }),
      view_->SectionClicked.Add([this](const std::string& id) { Navigation().Open<SectionPanelView>({id}); }),
      view_->NavHomeClicked.Add([this] { Navigation().OpenByName(ScreenRoutes::Home); }),
      view_->NavSearchClicked.Add([this] { Navigation().OpenByName(HomeScreenNames::Search); }),
      view_->NavProfileClicked.Add([this] { Navigation().OpenByName(ScreenRoutes::Profile); }),
      localization_->LanguageChanged().Add([this] { RebuildModel(); }),
      catalog_->CatalogChanged().Add([this] { RebuildModel(); }),
  };
}

// The guard lets OnDispose follow Close without reading the emptied token list.
void CatalogPanelPresenter::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  view_->BackClicked.Remove(tokens_[0]);
  view_->SectionClicked.Remove(tokens_[1]);
  view_->NavHomeClicked.Remove(tokens_[2]);
  view_->NavSearchClicked.Remove(tokens_[3]);
  view_->NavProfileClicked.Remove(tokens_[4]);
  localization_->LanguageChanged().Remove(tokens_[5]);
  catalog_->CatalogChanged().Remove(tokens_[6]);
  tokens_.clear();
}

void CatalogPanelPresenter::RebuildModel() { view_->SetModel(BuildModel()); }

// Builds everything anew instead of patching the old model, so captions and rows always come from
// the same language and catalogue state.
CatalogPanelModel CatalogPanelPresenter::BuildModel() const {
  const SectionsTexts texts(localization_);
  CatalogPanelModel model;
  // The heading has an empty fallback, unlike the captions, which fall back to built-in texts.
  model.Heading = texts.LocalizeOr(Texts::HeadingKey, "");
  // The first caption shares its key and fallback with the section panel, so a change there shows
  // here too.
  model.Caption1 = texts.LocalizeOr(SectionPanelPresenter::Texts::CaptionKey, SectionPanelPresenter::Texts::CaptionFallback);
  model.Caption2 = texts.LocalizeOr(Texts::Caption2Key, Texts::Caption2Fallback);
  model.Caption3 = texts.LocalizeOr(Texts::Caption3Key, Texts::Caption3Fallback);
  model.Caption4 = texts.LocalizeOr(Texts::Caption4Key, Texts::Caption4Fallback);
  // Rows keep the catalogue's order, and an empty catalogue gives a panel with captions but no
  // rows.
  for (const auto& section : catalog_->Sections()) {
    model.Items.push_back({section.Id(), texts.SectionLabel(section), texts.SectionTitle(section)});
  }
  return model;
}

}  // namespace velmora::sections
