#pragma once

#include <string>

namespace velmora::learning {

// A section: its id and the fallback texts of its numbered label and title
// (shown only when the localized text of its key is missing). A label the
// catalogue numbered by the section's place keeps that place, so the label is
// written anew in whatever language is shown.
class SectionDescriptor {
 public:
  SectionDescriptor() = default;
  SectionDescriptor(std::string id, std::string label, std::string title)
      : id_(std::move(id)), label_(std::move(label)), title_(std::move(title)) {}
  SectionDescriptor(std::string id, std::string label, std::string title, int place)
      : id_(std::move(id)), label_(std::move(label)), title_(std::move(title)), place_(place) {}

  const std::string& Id() const { return id_; }
  const std::string& Label() const { return label_; }
  const std::string& Title() const { return title_; }
  // 1 for the first section of the list when the label is its place number;
  // 0 when the label is the catalogue's own.
  int Place() const { return place_; }

  friend bool operator==(const SectionDescriptor&, const SectionDescriptor&) = default;

 private:
  std::string id_;
  std::string label_;
  std::string title_;
  int place_ = 0;
};

}  // namespace velmora::learning
