/*
 * Builds the catalogue request for one language and kind and sends it as a GET whose JSON answer
 * is read into a document. A coroutine first asks the optional token provider for an access token,
 * then passes path, server address and token to the HTTP client and hands back its result as it
 * is.
 */
#include "learning/ContentApiClient.h"

#include "backend/BackendRoutes.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/web/Url.h"
#include "learning/CatalogLanguage.h"

namespace velmora::learning {

namespace text = engine::text;

ContentApiClient::ContentApiClient(std::shared_ptr<IApiHttpClient> http, std::shared_ptr<IAuthTokenProvider> tokens,
                                   std::shared_ptr<IServerChoice> urls, std::shared_ptr<ILogService> log)
    : http_(std::move(http)), tokens_(std::move(tokens)), urls_(std::move(urls)), log_(std::move(log)) {}

// CatalogPath(" EN ", "") asks for language "en" and kind "lessons": both are normalised before
// escaping, so spelling variants share one path.
std::string ContentApiClient::CatalogPath(std::string_view language, std::string_view kind) {
  const std::string normalKind = text::IsBlank(kind) ? std::string(kDefaultKind) : text::ToLower(text::TrimView(kind));
  // Path segments take RFC 3986 escaping: a blank becomes %20, never '+'.
  return std::string(routes::kContentCatalogPath) + engine::url::EscapeDataString(CatalogLanguage::Normalize(language)) +
         std::string(routes::kContentKindSeparator) + engine::url::EscapeDataString(normalKind);
}

engine::Task<ApiResult<CatalogDocument>> ContentApiClient::GetCatalogAsync(std::string language, std::string kind,
                                                                           engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  // Held here so that the services outlive the waits below.
  auto http = http_;
  auto tokens = tokens_;
  auto log = log_;
  auto urls = urls_;
  const std::string path = CatalogPath(language, kind);
  std::string bearer;
  if (tokens) {
    try {
      bearer = co_await tokens->GetAccessTokenAsync();
    } catch (const engine::OperationCanceledException&) {
      // Cancellation must leave the coroutine; the handler below would turn it into a request
      // without a token.
      throw;
    } catch (const std::exception& e) {
      // bearer is still empty here, and the request goes on without it.
      log->Debug(std::string("Catalogue requested without an access token: ") + e.what());
    }
  }
  token.ThrowIfCancellationRequested();
  co_return co_await http->SendJsonAsync<CatalogDocument>(urls->BuildUrl(path), "GET", std::nullopt, bearer);
}

}  // namespace velmora::learning
