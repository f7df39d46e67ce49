#pragma once

#include <string>

namespace velmora::learning {

// A section: its id and the fallback texts of its numbered label and title
// (shown only when the localized text of its key is missing).
class SectionDescriptor {
 public:
  SectionDescriptor() = default;
  SectionDescriptor(std::string id, std::string label, std::string title)
      : id_(std::move(id)), label_(std::move(label)), title_(std::move(title)) {}

  const std::string& Id() const { return id_; }
  const std::string& Label() const { return label_; }
  const std::string& Title() const { return title_; }

  friend bool operator==(const SectionDescriptor&, const SectionDescriptor&) = default;

 private:
  std::string id_;
  std::string label_;
  std::string title_;
};

}  // namespace velmora::learning
