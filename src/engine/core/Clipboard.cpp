#include "engine/core/Clipboard.h"

#include <mutex>

namespace engine {
namespace {

struct State {
  std::mutex lock;
  std::string text;
  std::string primary;
  std::shared_ptr<IClipboardBackend> backend;
};

State& Shared() {
  static State state;
  return state;
}

// Stores the text in the process and hands back the backend to forward it to.
std::shared_ptr<IClipboardBackend> Store(std::string State::*slot, std::string_view text) {
  auto& state = Shared();
  std::lock_guard guard(state.lock);
  state.*slot = std::string(text);
  return state.backend;
}

std::pair<std::string, std::shared_ptr<IClipboardBackend>> Read(std::string State::*slot) {
  auto& state = Shared();
  std::lock_guard guard(state.lock);
  return {state.*slot, state.backend};
}

}  // namespace

void Clipboard::SetText(std::string_view text) {
  if (auto backend = Store(&State::text, text)) backend->SetText(std::string(text));
}

std::string Clipboard::GetText() {
  auto [stored, backend] = Read(&State::text);
  if (backend) {
    if (auto text = backend->GetText()) return *text;
  }
  return stored;
}

void Clipboard::SetPrimarySelection(std::string_view text) {
  if (auto backend = Store(&State::primary, text)) backend->SetPrimarySelection(std::string(text));
}

std::string Clipboard::GetPrimarySelection() {
  auto [stored, backend] = Read(&State::primary);
  if (backend) {
    if (auto text = backend->GetPrimarySelection()) return *text;
  }
  return stored;
}

void Clipboard::SetBackend(std::shared_ptr<IClipboardBackend> backend) {
  auto& state = Shared();
  std::lock_guard guard(state.lock);
  state.backend = std::move(backend);
}

}  // namespace engine
