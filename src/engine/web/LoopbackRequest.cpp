/*
 * Gives the main thread its view of an exchange that a server thread fills before queueing it and
 * then waits on, which is why the plain getters read it without the lock.
 */
#include "engine/web/LoopbackRequest.h"

#include "engine/web/LoopbackExchange.h"

namespace engine {

LoopbackRequest::LoopbackRequest(std::shared_ptr<detail::LoopbackExchange> exchange) : exchange_(std::move(exchange)) {}

// Also runs after Respond, whose answer then stands; otherwise this frees the waiting server
// thread before its time limit.
LoopbackRequest::~LoopbackRequest() {
  if (exchange_) exchange_->Answer(std::string(), 200);
}

const std::string& LoopbackRequest::Method() const { return exchange_->method; }
const std::string& LoopbackRequest::Path() const { return exchange_->path; }

const std::vector<std::pair<std::string, std::string>>& LoopbackRequest::Query() const { return exchange_->query; }

std::optional<std::string> LoopbackRequest::QueryValue(std::string_view name) const {
  for (const auto& [key, value] : exchange_->query) {
    if (key == name) return value;
  }
  return std::nullopt;
}

void LoopbackRequest::Respond(std::string html, int status) { exchange_->Answer(std::move(html), status); }

bool LoopbackRequest::HasResponded() const {
  std::lock_guard lock(exchange_->mutex);
  return exchange_->page.has_value();
}

}  // namespace engine
