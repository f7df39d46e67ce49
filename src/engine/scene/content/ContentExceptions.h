#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The error of a content operation that failed (a handle's
// OperationException): a file that cannot be read or decoded, a download
// that failed, a catalogue that cannot be used.
class ContentException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No catalogue lists the key (an address or a label) for the type asked
// for. Tell it from other failures with IsInvalidKey.
class InvalidKeyException : public ContentException {
 public:
  InvalidKeyException(std::string key, std::string typeName)
      : ContentException("No content is listed under the key '" + key + "'" +
                         (typeName.empty() ? std::string() : " for the type " + typeName) + "."),
        key_(std::move(key)),
        typeName_(std::move(typeName)) {}

  const std::string& Key() const { return key_; }
  // The engine type asked for; empty when any type would do.
  const std::string& TypeName() const { return typeName_; }

  // Whether an operation's error is an invalid key.
  static bool IsInvalidKey(const std::exception_ptr& error) {
    if (!error) return false;
    try {
      std::rethrow_exception(error);
    } catch (const InvalidKeyException&) {
      return true;
    } catch (...) {
      return false;
    }
  }

 private:
  std::string key_;
  std::string typeName_;
};

}  // namespace engine
