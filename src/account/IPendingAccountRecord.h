#pragma once

#include <string>

#include "account/CodePurpose.h"
#include "account/ILocalAccountStore.h"

namespace velmora {

// The local account store with the rest of the pending record: the purpose
// of the pending code, the name and the password kept in memory only.
class IPendingAccountRecord : public ILocalAccountStore {
 public:
  virtual CodePurpose PendingPurpose() const = 0;
  virtual std::string PendingName() const = 0;
  // Empty after a restart: the password never reaches the preferences.
  virtual std::string PendingPassword() const = 0;
};

}  // namespace velmora
