#pragma once
// The stand-alone viewer on the sample model with the quiz screens, driven
// the way a user drives them: select a structure, press the quiz button,
// click an option or type and pick a suggestion. `Base` is the engine test
// fixture (simulated clock), or the desktop one for a test in a window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "main_viewer/MainViewerView.h"
#include "quiz/QuizScreenPresenter.h"
#include "quiz/QuizScreenView.h"
#include "root/StandaloneViewerScene.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "ui/navigation/NavigationService.h"
#include "viewer/selection/ISelectionService.h"

namespace velmora::testing {

template <class Base>
class QuizViewerTest : public Base {
 protected:
  ~QuizViewerTest() override { viewer_.reset(); }

  // Starts on the content id (blank: the viewer's start content).
  void StartViewer(std::string contentId = {}) {
    viewer_ = StandaloneViewerScene::Load(std::move(contentId));
    ASSERT_TRUE(this->Until([&] {
      auto task = viewer_->Loader()->StartTask();
      return task.IsValid() && task.IsCompleted();
    }, 60.0));
    this->Frames(2);
  }
  template <class T>
  std::shared_ptr<T> Get() {
    return viewer_->Container().template Resolve<T>();
  }
  NavigationService& Navigation() { return *std::dynamic_pointer_cast<NavigationService>(Get<INavigationService>()); }
  const ScreenRecord& Top() { return Navigation().History().back().record; }
  std::string TopName() { return Top().registration->Name(); }
  std::shared_ptr<engine::ui::VisualElement> Root() { return Top().view->DocumentRoot(); }
  std::shared_ptr<engine::GameObject> Structure(std::string_view name) {
    for (const auto& object : Get<ISceneObjectRegistry>()->AllStructures()) {
      if (engine::IsAlive(object) && object->GetName() == name) return object;
    }
    return nullptr;
  }
  void Click(std::string_view name) {
    auto button = Root()->template Q<engine::ui::Button>(name);
    ASSERT_NE(button, nullptr) << name;
    button->Clicked().Invoke();
    this->Frames(1);
  }
  std::string Text(std::string_view name) {
    auto label = Root()->template Q<engine::ui::TextElement>(name);
    return label ? label->Text() : "<missing>";
  }
  // Selects a structure and presses the viewer's quiz button.
  void StartQuizOn(std::string_view name) {
    auto structure = Structure(name);
    ASSERT_NE(structure, nullptr) << name;
    Get<ISelectionService>()->Select(structure);
    this->Frames(2);
    Click(MainViewerView::Names::Quiz);
    this->Frames(2);
    ASSERT_EQ(TopName(), "QuizScreenView");
    presenter_ = std::static_pointer_cast<QuizScreenPresenter>(Top().presenter);
    ASSERT_TRUE(presenter_->Session());
  }
  const QuizStep& Step() { return presenter_->Session()->CurrentStep(); }
  // The option button showing the text, or an empty name.
  std::string OptionNamed(const std::string& text) {
    for (int i = 0; i < QuizScreenView::OptionCount; ++i) {
      auto name = std::string(QuizScreenView::Names::OptionPrefix) + std::to_string(i);
      auto button = Root()->template Q<engine::ui::Button>(name);
      auto label = button ? button->template Q<engine::ui::Label>(std::string_view{}, QuizScreenView::Classes::OptionText)
                          : nullptr;
      if (label && label->Text() == text && button->GetComputedStyle().display != engine::ui::DisplayStyle::None) {
        return name;
      }
    }
    return {};
  }
  // Clicks the option button showing the text.
  void ChooseOption(const std::string& text) {
    auto name = OptionNamed(text);
    ASSERT_FALSE(name.empty()) << "no option " << text;
    Click(name);
  }
  // A wrong option of the current question.
  std::string WrongOption() {
    for (const auto& option : Step().Options) {
      if (option != Step().Answer) return option;
    }
    return {};
  }
  // Types a part of the answer and picks the suggestion that is `pick`.
  void TypeAnswer(const std::string& typed, const std::string& pick) {
    auto field = Root()->template Q<engine::ui::TextField>(QuizScreenView::Names::AnswerField);
    ASSERT_NE(field, nullptr);
    field->SetValue(typed);
    this->Frames(1);
    auto suggestions = Root()->Q(QuizScreenView::Names::Suggestions);
    ASSERT_NE(suggestions, nullptr);
    for (const auto& button :
         suggestions->template Query<engine::ui::Button>(std::string_view{}, QuizScreenView::Classes::Suggestion)) {
      if (button->Tooltip() == pick) {
        button->Clicked().Invoke();
        this->Frames(1);
        return;
      }
    }
    FAIL() << "no suggestion " << pick << " for " << typed;
  }

  std::unique_ptr<StandaloneViewerScene> viewer_;
  std::shared_ptr<QuizScreenPresenter> presenter_;
};

}  // namespace velmora::testing
