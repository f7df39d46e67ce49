#pragma once

#include <string>

namespace engine::localization {

// Identifies a locale by its code ("ru", "en", "pt-BR").
struct LocaleIdentifier {
  std::string code;
  const std::string& Code() const { return code; }
  bool operator==(const LocaleIdentifier& other) const { return code == other.code; }
};

// A language the application's texts are available in.
class Locale {
 public:
  Locale(std::string code, std::string name) : identifier_{std::move(code)}, name_(std::move(name)) {}

  const LocaleIdentifier& Identifier() const { return identifier_; }
  const std::string& Code() const { return identifier_.code; }
  const std::string& LocaleName() const { return name_; }

 private:
  LocaleIdentifier identifier_;
  std::string name_;
};

}  // namespace engine::localization
