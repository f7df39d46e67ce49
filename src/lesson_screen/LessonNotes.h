#pragma once

#include <string>
#include <string_view>

#include "engine/core/Text.h"
#include "learning/ItemRecord.h"

namespace velmora {

// The roles of a stored note's texts (an ItemRecord's ten texts and status).
struct LessonNotes {
  // The user's own notes (editable, deletable) and reviewer records (shown only).
  static constexpr std::string_view kUserNoteKind = "note";
  static constexpr std::string_view kReviewKind = "review";

  static const std::string& Id(const learning::ItemRecord& r) { return r.Text1; }
  static const std::string& TextModeName(const learning::ItemRecord& r) { return r.Text3; }
  static const std::string& FragmentText(const learning::ItemRecord& r) { return r.Text4; }
  static const std::string& FragmentBlockText(const learning::ItemRecord& r) { return r.Text5; }
  static const std::string& DetailText1(const learning::ItemRecord& r) { return r.Text6; }
  static const std::string& AltFragmentText(const learning::ItemRecord& r) { return r.Text7; }
  static const std::string& AltFragmentBlockText(const learning::ItemRecord& r) { return r.Text8; }
  static const std::string& DetailText2(const learning::ItemRecord& r) { return r.Text9; }
  static const std::string& DetailText3(const learning::ItemRecord& r) { return r.Text10; }
  static const std::string& Kind(const learning::ItemRecord& r) { return r.Status; }

  static bool IsUserNote(const learning::ItemRecord* r) {
    return r && engine::text::EqualsIgnoreCase(Kind(*r), kUserNoteKind);
  }
  static bool IsReviewRecord(const learning::ItemRecord* r) {
    return r && engine::text::EqualsIgnoreCase(Kind(*r), kReviewKind);
  }
  // The fragment a note marks: a user note's alternative one when it has one.
  static const std::string& MarkedFragment(const learning::ItemRecord& r) {
    return IsUserNote(&r) && !engine::text::IsBlank(AltFragmentText(r)) ? AltFragmentText(r) : FragmentText(r);
  }
  static const std::string& MarkedBlock(const learning::ItemRecord& r) {
    return IsUserNote(&r) && !engine::text::IsBlank(AltFragmentBlockText(r)) ? AltFragmentBlockText(r)
                                                                               : FragmentBlockText(r);
  }
};

}  // namespace velmora
