#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct LoopbackExchange;
}

// One request that reached a LoopbackListener, handed to the main thread.
// The browser waits for the answer: Respond sends it (once); a request
// dropped without an answer, or still waiting when the listener stops, is
// answered with an empty page.
class LoopbackRequest {
 public:
  explicit LoopbackRequest(std::shared_ptr<detail::LoopbackExchange> exchange);
  ~LoopbackRequest();
  LoopbackRequest(const LoopbackRequest&) = delete;
  LoopbackRequest& operator=(const LoopbackRequest&) = delete;

  const std::string& Method() const;
  // The path as received, without the query.
  const std::string& Path() const;
  // The query parameters, unescaped, in order.
  const std::vector<std::pair<std::string, std::string>>& Query() const;
  // The first value of a parameter; nullopt when it is missing.
  std::optional<std::string> QueryValue(std::string_view name) const;

  // Answers with a UTF-8 HTML page ("text/html; charset=utf-8", not cached).
  // Later calls do nothing.
  void Respond(std::string html, int status = 200);
  bool HasResponded() const;

 private:
  std::shared_ptr<detail::LoopbackExchange> exchange_;
};

}  // namespace engine
