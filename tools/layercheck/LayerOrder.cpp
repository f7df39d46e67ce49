/*
 * Parses the layer diagram out of a Markdown text and ranks paths against it. FromArchitectureDoc
 * splits the text into lines, finds the heading and then its code block, and gathers one entry per
 * path line; a failed step sets the error and returns nothing. The entries are stored lowest
 * first, so an index in the list is the rank that RankOf returns.
 */
#include "layercheck/LayerOrder.h"

#include <algorithm>

namespace velmora::layercheck {

namespace {

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

bool IsEntryChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/' || c == '.'; }

}  // namespace

std::optional<LayerOrder> LayerOrder::FromArchitectureDoc(std::string_view doc, std::string& error) {
  std::vector<std::string> lines;
  // The bound includes doc.size(), so the text after the last newline counts as a line even when
  // it is empty.
  for (std::size_t start = 0; start <= doc.size();) {
    std::size_t end = doc.find('\n', start);
    if (end == std::string_view::npos) end = doc.size();
    std::string_view line = doc.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  auto heading = std::find(lines.begin(), lines.end(), "## Layers");
  if (heading == lines.end()) {
    error = "no \"## Layers\" heading";
    return std::nullopt;
  }
  // Stopping at the next second-level heading keeps a code block of a later section from being
  // taken for the diagram.
  auto open = std::find_if(heading + 1, lines.end(), [](const std::string& l) { return l.starts_with("```") || l.starts_with("## "); });
  if (open == lines.end() || !open->starts_with("```")) {
    error = "no code block under \"## Layers\"";
    return std::nullopt;
  }
  LayerOrder order;
  auto it = open + 1;
  for (; it != lines.end() && !it->starts_with("```"); ++it) {
    std::string_view line = TrimLeft(*it);
    // Lines that do not start with a path go on describing the line above.
    if (!line.starts_with("src/")) continue;
    std::size_t n = 4;
    while (n < line.size() && IsEntryChar(line[n])) ++n;
    if (n < line.size() && line[n] != ' ' && line[n] != '\t') {
      error = "line \"" + *it + "\": one path of src/ per line, then its description";
      return std::nullopt;
    }
    std::string entry(line.substr(4, n - 4));
    while (!entry.empty() && entry.back() == '/') entry.pop_back();
    if (entry.empty()) {
      error = "line \"" + *it + "\" names no folder";
      return std::nullopt;
    }
    // Trailing slashes are already gone, so src/app and src/app/ count as the same entry.
    if (std::find(order.layers_.begin(), order.layers_.end(), entry) != order.layers_.end()) {
      error = "src/" + entry + " is listed twice";
      return std::nullopt;
    }
    order.layers_.push_back(std::move(entry));
  }
  if (it == lines.end()) {
    error = "the code block under \"## Layers\" is not closed";
    return std::nullopt;
  }
  if (order.layers_.empty()) {
    error = "the code block under \"## Layers\" lists no folder of src/";
    return std::nullopt;
  }
  // The diagram lists the highest layer first; ranks count from the lowest.
  std::reverse(order.layers_.begin(), order.layers_.end());
  return order;
}

// The longest match wins: with engine and engine/core listed, engine/core/Task.h gets the rank of
// engine/core, whatever their order. The test for '/' after the prefix keeps engine2/A.h out of
// engine.
std::optional<std::size_t> LayerOrder::RankOf(std::string_view srcPath) const {
  std::optional<std::size_t> best;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const std::string& entry = layers_[i];
    bool covers = srcPath == entry || (srcPath.size() > entry.size() && srcPath.starts_with(entry) && srcPath[entry.size()] == '/');
    if (covers && entry.size() > bestLength) {
      best = i;
      bestLength = entry.size();
    }
  }
  return best;
}

}  // namespace velmora::layercheck
