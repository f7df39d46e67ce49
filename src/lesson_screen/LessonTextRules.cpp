#include "lesson_screen/LessonTextRules.h"

namespace velmora {

const LessonTextRules& LessonTextRules::Get() {
  static const LessonTextRules rules;
  return rules;
}

}  // namespace velmora
