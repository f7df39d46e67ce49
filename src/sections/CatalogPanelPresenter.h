/*
 * Declares the presenter that joins a CatalogPanelView to navigation, localization and the content
 * catalogue. Open and Close are the screen's entry points, while the subscription helpers and
 * RebuildModel stay private to the class. The view, localization and catalogue are kept as fields
 * here; navigation and the log have none.
 */
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Container.h"
#include "learning/IContentCatalog.h"
#include "sections/CatalogPanelView.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora::sections {

// Fills the catalogue panel from the catalogue's sections (their label and
// title keys localized, the descriptor's texts as fallbacks) and opens the
// section panel for a clicked row. Rebuilt on language and catalogue changes.
class CatalogPanelPresenter : public ScreenPresenter {
 public:
  // Captions 2 to 4 pair a localization key with a fallback text. The heading has a key alone, and
  // the model's first caption has no entry here.
  struct Texts {
    static constexpr std::string_view HeadingKey = "catalogue.heading";
    static constexpr std::string_view Caption2Key = "catalogue.caption.systems";
    static constexpr std::string_view Caption2Fallback = "Body systems";
    static constexpr std::string_view Caption3Key = "catalogue.caption.regions";
    static constexpr std::string_view Caption3Fallback = "Regions";
    static constexpr std::string_view Caption4Key = "catalogue.caption.more";
    static constexpr std::string_view Caption4Fallback = "More";
  };

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<CatalogPanelView>>,
                              ILocalizationService, learning::IContentCatalog, ILogService>;
  // The parameters stand in the same order as the types in Deps, so change both together.
  CatalogPanelPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<CatalogPanelView> view,
                        std::shared_ptr<ILocalizationService> localization,
                        std::shared_ptr<learning::IContentCatalog> catalog, std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;
  // Const and returned by value, so building a model leaves the presenter's own fields as they
  // are.
  CatalogPanelModel BuildModel() const;

 protected:
  void OnDispose() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void RebuildModel();

  std::shared_ptr<CatalogPanelView> view_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<learning::IContentCatalog> catalog_;
  bool subscribed_ = false;
  std::vector<engine::EventToken> tokens_;
};

}  // namespace velmora::sections
