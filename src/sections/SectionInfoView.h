#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "learning/IContentCatalog.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

namespace velmora::sections {

// Stands in for a section entry the catalogue cannot open: the section's
// title in a sentence, the entry's number label and title, and a note, with
// a back button and the section bar. Its texts come from the catalogue when
// there is one and from the built-in section table otherwise.
class SectionInfoView : public ScreenView {
 public:
  struct Names {
    static constexpr std::string_view Back = "back-button";
    static constexpr std::string_view SectionLine = "section-info-section";
    static constexpr std::string_view EntryLine = "section-info-entry";
    static constexpr std::string_view Note = "section-info-note";
  };
  struct Texts {
    static constexpr std::string_view SectionLineKey = "section.info.section";
    static constexpr std::string_view SectionLineFallback = "From the section “{0}”";
    static constexpr std::string_view Separator = " · ";
    static constexpr std::string_view NoteKey = "section.info.note";
    static constexpr std::string_view NoteFallback = "This lesson is not available yet. It will appear with the next catalogue update.";
  };

  using Deps = engine::Inject<engine::InjectOptional<learning::IContentCatalog>,
                              engine::InjectOptional<INavigationService>>;
  void Construct(std::shared_ptr<learning::IContentCatalog> catalog, std::shared_ptr<INavigationService> navigation);

  engine::Event<> BackClicked;

  void OnEnable() override;
  void OnDisable() override;

  // Blank ids take the defaults (the first section and its first entry).
  void SetSection(std::string_view sectionId, std::string_view entryId);
  void RefreshTexts();

  const std::string& SectionId() const { return sectionId_; }
  const std::string& EntryId() const { return entryId_; }
  static std::string DefaultEntryId();

 private:
  std::shared_ptr<learning::IContentCatalog> catalog_;
  std::weak_ptr<INavigationService> navigation_;
  std::shared_ptr<engine::ui::Button> back_;
  std::shared_ptr<engine::ui::Label> sectionLine_;
  std::shared_ptr<engine::ui::Label> entryLine_;
  std::shared_ptr<engine::ui::Label> note_;
  const engine::ui::VisualElement* navBarRoot_ = nullptr;
  std::string sectionId_;
  std::string entryId_;
  engine::EventToken backToken_{};
  engine::EventToken languageToken_{};
  engine::EventToken catalogToken_{};
};

}  // namespace velmora::sections
