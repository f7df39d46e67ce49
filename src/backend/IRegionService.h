#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Task.h"

namespace velmora {

// The user's two-letter country code (ISO 3166-1 alpha-2, upper case),
// settled once and kept in the preferences with the way it was found.
class IRegionService {
 public:
  virtual ~IRegionService() = default;

  virtual std::string PrimaryCountryCode() const = 0;
  // Stores the normalised code; a text that does not normalise is ignored.
  virtual void SetPrimaryCountryCode(std::string_view code) = 0;
  // The settled code; none until settled or when nothing could be found.
  virtual std::optional<std::string> CountryCode() const = 0;
  // CountryCode is set and equals PrimaryCountryCode (ignoring case).
  virtual bool IsPrimaryCountry() const = 0;
  // Settles CountryCode: the stored code, else the network lookup weighed
  // against the culture's region. When they disagree the primary country
  // holds for now and the user's question waits for
  // AskPendingQuestionAsync, so that it never holds the start.
  virtual engine::Task<void> DetectAsync() = 0;
  // Asks the question DetectAsync left open (nothing when none is) and
  // stores the answer; the launch calls it once the first screen is shown.
  virtual engine::Task<void> AskPendingQuestionAsync() { return engine::CompletedTask(); }
};

}  // namespace velmora
