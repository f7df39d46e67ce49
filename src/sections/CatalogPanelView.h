#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "sections/CatalogPanelModel.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class VisualElement;
}  // namespace engine::ui

namespace velmora::sections {

// A panel of the catalogue's sections as row buttons authored in its layout,
// in four collapsible groups, with a back button and the section bar's home,
// search and profile items. Rows beyond the sections are hidden; sections
// beyond the rows are not shown. Not registered as a screen.
class CatalogPanelView : public ScreenView {
 public:
  struct Names {
    static constexpr std::string_view Heading = "catalog-heading";
    static constexpr std::array<std::string_view, 4> Captions = {"catalog-caption-1", "catalog-caption-2",
                                                                 "catalog-caption-3", "catalog-caption-4"};
    // Toggle 1 and panel 1 have the entry list's toggle and list names.
    static constexpr std::array<std::string_view, 4> Toggles = {"catalogue-list-toggle", "catalog-toggle-2",
                                                                "catalog-toggle-3", "catalog-toggle-4"};
    static constexpr std::array<std::string_view, 4> Panels = {"catalogue-list", "catalog-panel-2",
                                                               "catalog-panel-3", "catalog-panel-4"};
    static constexpr std::array<std::string_view, 3> Hidden = {"catalog-search", "catalog-viewer-item",
                                                               "catalog-catalogue-item"};
    static constexpr std::string_view Back = "back-button";
  };
  struct Classes {
    static constexpr std::string_view Row = "catalog-row";
    static constexpr std::string_view RowLabel = "catalog-row__label";
    static constexpr std::string_view RowTitle = "catalog-row__title";
    static constexpr std::string_view PanelOpen = "catalog-panel--open";
  };

  engine::Event<> BackClicked;
  engine::Event<std::string> SectionClicked;
  engine::Event<> NavHomeClicked;
  engine::Event<> NavSearchClicked;
  engine::Event<> NavProfileClicked;

  void OnEnable() override;
  void OnDisable() override;

  void SetModel(CatalogPanelModel model);
  void ApplyModel();
  const std::optional<CatalogPanelModel>& Model() const { return model_; }

 private:
  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::VisualElement> list_;
  std::optional<CatalogPanelModel> model_;
  std::vector<std::pair<std::shared_ptr<engine::ui::Button>, engine::EventToken>> callbacks_;
};

}  // namespace velmora::sections
