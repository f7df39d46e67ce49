/*
 * Turns a catalogue entry into the arguments that start a quiz. IsQuiz decides whether the entry
 * qualifies, QuestionNames gathers the structure names from its text and extra items, and
 * LoadingArgs packs those names with the entry's content ids. The class keeps no state, so the
 * caller passes the names from one step to the next.
 */
#include "sections/CatalogueQuiz.h"

#include <any>

#include "engine/core/Text.h"
#include "home/LoadingScreenArgs.h"
#include "home/QuizStartOptions.h"
#include "learning/ContentCatalog.h"
#include "learning/LessonCueRules.h"
#include "learning/MarkdownRichTextConverter.h"
#include "quiz/StructureReferences.h"

namespace velmora::sections {

namespace text = engine::text;

bool CatalogueQuiz::IsQuiz(const learning::CatalogEntry& entry) {
  return learning::ContentCatalog::IsQuizSection(learning::ContentCatalog::GetSectionKey(entry));
}

std::vector<std::string> CatalogueQuiz::QuestionNames(const learning::CatalogEntry& entry,
                                                      learning::IStructureGroupResolver* groups) {
  std::vector<std::string> written;
  for (const auto& link : learning::MarkdownRichTextConverter::FindLinks(entry.Body)) {
    const auto target = std::string_view(entry.Body).substr(link.targetStart, link.targetEnd - link.targetStart);
    std::string name;
    learning::LessonCueRules::StripTargetPrefix(learning::LessonCueRules::ParseLinkTarget(target).Name, name);
    if (!text::IsBlank(name)) written.push_back(std::move(name));
  }
  for (const auto& item : entry.ExtraItems) {
    if (!text::IsBlank(item)) written.push_back(text::Trim(item));
  }
  std::vector<std::string> expanded = groups ? groups->ExpandNames(written) : written;
  std::vector<std::string> names;
  // The limit counts kept names, so repeats and blanks use no slot: twelve expanded names with
  // three repeats give nine. The first spelling wins, so "Femur" followed by "femur" keeps
  // "Femur".
  for (auto& name : expanded) {
    if (names.size() == QuestionLimit) break;
    bool seen = false;
    for (const auto& kept : names) seen = seen || text::EqualsIgnoreCase(kept, name);
    if (!seen && !text::IsBlank(name)) names.push_back(std::move(name));
  }
  return names;
}

ScreenArgs CatalogueQuiz::LoadingArgs(const learning::CatalogEntry& entry, const std::vector<std::string>& names,
                                      const std::string& language) {
  QuizStartOptions quiz;
  quiz.Language = language;
  quiz.Title = entry.Title;
  std::vector<std::string> ids;
  for (const auto& name : names) ids.push_back(std::string(StructureReferences::StructurePrefix) + name);
  quiz.StartQuestionIds = std::move(ids);
  std::vector<std::any> args = LoadingScreenArgs::OpenSelection(text::Join(entry.ContentIds, "+")).Values();
  // Cuts or pads the list to exactly QuizIndex values, so that the quiz options appended next land
  // at that index.
  args.resize(LoadingScreenArgs::QuizIndex);
  args.emplace_back(std::move(quiz));
  return ScreenArgs(std::move(args));
}

}  // namespace velmora::sections
