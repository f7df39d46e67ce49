/*
 * Binds a catalogue model to row buttons that already exist in the layout, and turns their clicks
 * into the view's events. OnEnable finds the root, applies the stored model and then attaches the
 * click handlers; OnDisable takes them off again. SetModel may come before the view is enabled,
 * because the model is kept and applied once there is a root.
 */
#include "sections/CatalogPanelView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "settings_tools/ElementDisplay.h"
#include "ui/layout/SectionNavBar.h"

namespace velmora::sections {

using engine::ui::Button;
using engine::ui::VisualElement;

void CatalogPanelView::OnEnable() {
  ScreenView::OnEnable();
  root_ = DocumentRoot();
  if (!root_) return;
  for (auto name : Names::Hidden) ElementDisplay::Show(root_->Q(name).get(), false);
  // Must run before the row handlers are attached below, since ApplyModel is what sets list_.
  ApplyModel();
  for (std::size_t group : {0u, 2u, 1u, 3u}) {
    auto toggle = root_->Q<Button>(Names::Toggles[group]);
    auto panel = root_->Q(Names::Panels[group]);
    if (!toggle || !panel) continue;
    // The handler holds the panel weakly, so a click subscription does not keep a removed panel
    // alive.
    std::weak_ptr<VisualElement> target = panel;
    callbacks_.emplace_back(toggle, toggle->Clicked().Add([target] {
      if (auto element = target.lock()) element->ToggleInClassList(Classes::PanelOpen);
    }));
  }
  if (list_) {
    for (auto& row : list_->Query<Button>({}, Classes::Row)) {
      // A strong pointer here would let the row's own handler keep the row alive. The name is read
      // at click time because ApplyModel renames the rows, so the handler reports the section
      // shown now.
      std::weak_ptr<Button> weak = row;
      callbacks_.emplace_back(row, row->Clicked().Add([this, weak] {
        if (auto button = weak.lock()) SectionClicked.Invoke(button->Name());
      }));
    }
  }
  std::pair<std::string_view, engine::Event<>*> buttons[] = {{Names::Back, &BackClicked},
                                                             {SectionNavBar::HomeItem, &NavHomeClicked},
                                                             {SectionNavBar::SearchItem, &NavSearchClicked},
                                                             {SectionNavBar::ProfileItem, &NavProfileClicked}};
  for (auto [name, event] : buttons) {
    if (auto button = root_->Q<Button>(name)) callbacks_.emplace_back(button, button->Clicked().Add([event] {
      event->Invoke();
    }));
  }
}

void CatalogPanelView::OnDisable() {
  // The stored shared pointers keep the buttons alive until their handlers, some of which capture
  // this view, are removed.
  for (auto& [button, token] : callbacks_) button->Clicked().Remove(token);
  callbacks_.clear();
  list_ = nullptr;
  ScreenView::OnDisable();
}

void CatalogPanelView::SetModel(CatalogPanelModel model) {
  model_ = std::move(model);
  ApplyModel();
}

void CatalogPanelView::ApplyModel() {
  if (!root_ || !model_) return;
  const std::array<const std::string*, 5> texts = {&model_->Heading, &model_->Caption1, &model_->Caption2,
                                                   &model_->Caption3, &model_->Caption4};
  const std::array<std::string_view, 5> labels = {Names::Heading, Names::Captions[0], Names::Captions[1],
                                                  Names::Captions[2], Names::Captions[3]};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (auto label = root_->Q<engine::ui::Label>(labels[i])) label->SetText(*texts[i]);
  }
  list_ = root_->Q(Names::Panels[0]);
  if (!list_) return;
  auto rows = list_->Query<Button>({}, Classes::Row);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // With six rows and four items, rows 4 and 5 are hidden.
    if (i >= model_->Items.size()) {
      ElementDisplay::Show(rows[i].get(), false);
      continue;
    }
    const auto& item = model_->Items[i];
    // The section id becomes the button's name, which is what a click sends through
    // SectionClicked.
    rows[i]->SetName(item.Id);
    // Shown explicitly, because an earlier, shorter model may have hidden this row.
    ElementDisplay::Show(rows[i].get(), true);
    if (auto label = rows[i]->Q<engine::ui::Label>({}, Classes::RowLabel)) label->SetText(item.Label);
    if (auto title = rows[i]->Q<engine::ui::Label>({}, Classes::RowTitle)) title->SetText(item.Title);
  }
}

}  // namespace velmora::sections
