#pragma once

#include <string>

namespace velmora::learning {

// A row of a section's entry list: the entry id, its number label and title.
class SectionEntry {
 public:
  SectionEntry() = default;
  SectionEntry(std::string id, std::string label, std::string title)
      : id_(std::move(id)), label_(std::move(label)), title_(std::move(title)) {}

  const std::string& Id() const { return id_; }
  const std::string& Label() const { return label_; }
  const std::string& Title() const { return title_; }

  friend bool operator==(const SectionEntry&, const SectionEntry&) = default;

 private:
  std::string id_;
  std::string label_;
  std::string title_;
};

}  // namespace velmora::learning
