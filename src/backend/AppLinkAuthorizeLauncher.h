#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Container.h"
#include "engine/core/Crypto.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class IOperatingSystem;
}

namespace velmora {

class ILogService;

// Opens the identity provider's authorize page whose redirect is an
// application link (a link that leads back into the application rather than
// to a local listener), with a PKCE S256 challenge. The scene decides what
// calls PreparePkcePair and OpenAppLinkAuthorizePage; the verifier stays here
// for the exchange of the code that comes back.
class AppLinkAuthorizeLauncher : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view kAppLinkScheme = "velmora";
  static constexpr std::string_view kAppLinkHost = "auth";
  static constexpr std::string_view kAppLinkPath = "/callback?source=";
  static constexpr std::string_view kClientId = "velmora-desktop";

  using Deps = engine::Inject<ILogService, engine::IOperatingSystem>;
  void Construct(std::shared_ptr<ILogService> log, std::shared_ptr<engine::IOperatingSystem> os);

  // A fresh verifier and its challenge, replacing any earlier pair.
  void PreparePkcePair();
  // Opens the authorize page in the browser (prepares a pair first when none
  // is ready); false when the browser could not be opened.
  bool OpenAppLinkAuthorizePage();

  const std::string& CodeVerifier() const { return codeVerifier_; }
  const std::string& CodeChallenge() const { return codeChallenge_; }
  // The application link the authorize page redirects to.
  static std::string BuildAppLink();
  std::string BuildAuthorizeUrl() const;

  static std::string CreateCodeVerifier();
  static std::string CreateCodeChallenge(std::string_view verifier);
  static std::string Base64UrlEncode(engine::crypto::ByteView bytes);
  static std::string ToBase64(engine::crypto::ByteView bytes);

 private:
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<engine::IOperatingSystem> os_;
  std::string codeVerifier_;
  std::string codeChallenge_;
};

}  // namespace velmora
