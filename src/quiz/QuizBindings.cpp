/*
 * Maps the quiz interfaces to their implementations in the container. The history store uses
 * BindInterfacesTo with AsSingle, so what is saved through one of its interfaces can be read back
 * through the other.
 */
#include "quiz/QuizBindings.h"

#include "quiz/QuizFeedbackMessages.h"
#include "quiz/QuizHistoryStore.h"
#include "quiz/QuizHomeSource.h"
#include "quiz/QuizRecordsService.h"
#include "quiz/QuizSessionFactory.h"
#include "quiz/StructureReferences.h"

namespace velmora {

void QuizBindings::Install(engine::Container& c) {
  c.Bind<IQuizFeedbackMessages>().To<QuizFeedbackMessages>().AsSingle();
  c.BindInterfacesTo<QuizHistoryStore>().AsSingle();
  c.Bind<IQuizRecords>().To<QuizRecordsService>().AsSingle();
  c.Bind<IStructureReferences>().To<StructureReferences>().AsSingle();
  c.Bind<IQuizSessionFactory>().To<QuizSessionFactory>().AsSingle();
  c.Bind<IHomeQuizSource>().To<QuizHomeSource>().AsSingle();
}

}  // namespace velmora
