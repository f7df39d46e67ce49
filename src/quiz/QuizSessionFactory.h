#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "quiz/IQuizSessionFactory.h"
#include "scene/structures/IStructureObjectList.h"
#include "scene/structures/StructureCatalog.h"
#include "ui/localization/ILocalizationService.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// Chooses the session for a request. Without an explicit question set or
// ids: a pin quiz over the targets that have pins, else a structure quiz
// over every active, pickable structure whose type begins like the first
// target's. With a set or ids: the set (or the objects the ids name again)
// as a pin quiz when it holds markers, else as a structure quiz; stored ids
// naming pins replay a pin quiz in their order.
class QuizSessionFactory : public IQuizSessionFactory {
 public:
  using ObjectPtr = std::shared_ptr<engine::GameObject>;
  using Deps = engine::Inject<ILogService, ILocalizationService, StructureCatalog, IStructureObjectList, ISceneFacade>;
  QuizSessionFactory(std::shared_ptr<ILogService> log, std::shared_ptr<ILocalizationService> localization,
                     std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<IStructureObjectList> structures,
                     std::shared_ptr<ISceneFacade> scene);

  std::shared_ptr<IQuizSession> Create(const QuizStartOptions& options) override;
  // Finds stored structure ids in the scene again: first under the targets,
  // then in the pool, then anywhere in the scene.
  std::vector<ObjectPtr> ChooseQuestionSet(const std::vector<std::string>& ids, const std::vector<ObjectPtr>& targets,
                                           const std::vector<ObjectPtr>& pool);
  // The type text of a structure with the side and number endings removed.
  static std::string GroupKey(const std::string& typeText);

 private:
  bool HasPins(const ObjectPtr& object) const;
  int PinCount(const std::vector<ObjectPtr>& objects) const;
  std::vector<ObjectPtr> Pinned(const std::vector<ObjectPtr>& targets) const;
  std::shared_ptr<IQuizSession> Preset(const std::vector<ObjectPtr>& hosts,
                                       const std::optional<std::vector<ObjectPtr>>& markers,
                                       const std::vector<ObjectPtr>& isolateSet, const std::string& language,
                                       const std::optional<std::vector<std::string>>& orderIds);
  std::shared_ptr<IQuizSession> Scene(const std::vector<ObjectPtr>& questions, const std::string& language,
                                      bool keepOrder);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<IStructureObjectList> structures_;
  std::shared_ptr<ISceneFacade> scene_;
};

}  // namespace velmora
