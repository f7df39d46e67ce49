#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "backend/IApiHttpClient.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/IServerChoice.h"
#include "engine/core/Container.h"
#include "learning/IContentSource.h"

namespace velmora::learning {

// The catalogue's view of the backend: GET <base>/<catalogue path><language>
// <separator><kind>, both escaped, with the user's access token when there is
// one. A signed-out user (no session, or a refresh that fails) still gets the
// catalogue: the request then goes without a bearer token. The token is
// checked before the token is asked for and again before the request.
class ContentApiClient final : public IContentSource {
 public:
  // The same kind as the catalogue's.
  static constexpr std::string_view kDefaultKind = "lessons";

  using Deps = engine::Inject<IApiHttpClient, engine::InjectOptional<IAuthTokenProvider>, IServerChoice, ILogService>;
  ContentApiClient(std::shared_ptr<IApiHttpClient> http, std::shared_ptr<IAuthTokenProvider> tokens,
                   std::shared_ptr<IServerChoice> urls, std::shared_ptr<ILogService> log);

  engine::Task<ApiResult<CatalogDocument>> GetCatalogAsync(std::string language, std::string kind,
                                                           engine::CancellationToken token) override;

  // The request path of a language and a kind, normalised and escaped.
  static std::string CatalogPath(std::string_view language, std::string_view kind);

 private:
  std::shared_ptr<IApiHttpClient> http_;
  std::shared_ptr<IAuthTokenProvider> tokens_;
  std::shared_ptr<IServerChoice> urls_;
  std::shared_ptr<ILogService> log_;
};

}  // namespace velmora::learning
