/*
 * Turns the layer order into a verdict on a source tree. Run loads the order from the document,
 * hands it to Check with the src folder, prints what comes back and maps it to the exit code.
 * Check ranks a source file by its path, then ranks the path in each quoted include of that file,
 * and records a finding where the second rank is higher.
 */
#include "layercheck/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace velmora::layercheck {

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

}  // namespace

std::vector<LayerCheck::Finding> LayerCheck::Check(const fs::path& src, const LayerOrder& order) {
  // Matches quoted includes only, so angle-bracket includes are passed over. The group needs at
  // least one character, so a finding made from a match has a non-empty include; Run relies on
  // that to tell the two kinds apart.
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  const auto& layers = order.Layers();
  std::vector<Finding> findings;
  for (const auto& item : fs::recursive_directory_iterator(src)) {
    if (!item.is_regular_file() || !IsSource(item.path())) continue;
    const std::string file = item.path().lexically_relative(src).generic_string();
    const auto from = order.RankOf(file);
    if (!from) {
      // The empty include marks the whole file as uncovered; its lines are not read, since there
      // is no rank to compare with.
      findings.push_back({file, 0, "", "", ""});
      continue;
    }
    std::ifstream in(item.path());
    std::string text;
    int lineNo = 0;
    std::smatch m;
    while (std::getline(in, text)) {
      ++lineNo;
      if (text.find("include") == std::string::npos || !std::regex_search(text, m, kInclude)) continue;
      // Includes of no listed layer (a file beside this one, a test helper) are not ordered.
      const auto to = order.RankOf(m[1].str());
      if (to && *to > *from) findings.push_back({file, lineNo, m[1].str(), layers[*from], layers[*to]});
    }
  }
  // Directory iteration has no specified order, so sorting keeps the report the same from run to
  // run.
  std::sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return findings;
}

int LayerCheck::Run(const fs::path& root, std::ostream& out) {
  const fs::path docPath = root / "docs" / "architecture.md";
  std::ifstream docFile(docPath);
  if (!docFile) {
    out << docPath.string() << ": cannot be read\n";
    return 2;
  }
  std::stringstream doc;
  doc << docFile.rdbuf();
  std::string error;
  const auto order = LayerOrder::FromArchitectureDoc(doc.str(), error);
  if (!order) {
    out << docPath.string() << ": the layer diagram cannot be read: " << error << "\n";
    return 2;
  }
  const fs::path src = root / "src";
  std::error_code ec;
  // Tested first because the directory iterator in Check throws on a missing folder.
  if (!fs::is_directory(src, ec)) {
    out << src.string() << ": not a folder\n";
    return 2;
  }
  const auto findings = Check(src, *order);
  for (const auto& f : findings) {
    if (f.include.empty()) {
      out << "src/" << f.file << ": no layer of docs/architecture.md covers this file; list its folder there\n";
    } else {
      out << "src/" << f.file << ":" << f.line << ": includes \"" << f.include << "\", but src/" << f.toLayer
          << " stands above src/" << f.fromLayer << " in docs/architecture.md\n";
    }
  }
  if (!findings.empty()) {
    out << findings.size() << " include(s) or file(s) break the layer order\n";
    return 1;
  }
  out << "every include of src/ keeps the layer order of docs/architecture.md (" << order->Layers().size()
      << " layers)\n";
  return 0;
}

}  // namespace velmora::layercheck
