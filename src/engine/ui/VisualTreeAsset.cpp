/*
 * Turns layout XML into a reusable tree of plain nodes and builds live elements from it on demand.
 * LoadResource and LoadFile read the text and hand Parse a loader that resolves sheet paths their
 * own way; Parse tries each attribute on a real element and collects what it cannot use as
 * problems. Malformed XML or too deep nesting yields null, while problems leave the asset usable.
 * CloneTree and Instantiate then replay the stored nodes through Build, creating fresh elements on
 * each call.
 */
#include "engine/ui/VisualTreeAsset.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/ui/ElementFactory.h"
#include "engine/ui/StyleSheet.h"
#include "engine/ui/TemplateContainer.h"
#include "engine/ui/VisualElement.h"

namespace engine::ui {

namespace {

// Attributes layout editors write that mean nothing here.
constexpr std::string_view kIgnoredAttributes[] = {"view-data-key",   "binding-path",           "content-container",
                                                    "usage-hints",     "parse-escape-sequences", "data-source",
                                                    "display-tooltip-when-elided"};

// Drops a namespace prefix, so "ui:Button" gives "Button"; the result is a view into the argument
// and must not outlive its text.
std::string_view LocalName(std::string_view name) {
  auto colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsIgnoredAttribute(std::string_view name) {
  if (text::StartsWith(name, "xmlns")) return true;
  return std::find(std::begin(kIgnoredAttributes), std::end(kIgnoredAttributes), name) != std::end(kIgnoredAttributes);
}

// A dot counts only after the last slash: "ui/Demo.uss" becomes "ui/Demo", while "v1.2/Demo" stays
// whole.
std::string StripExtension(std::string path) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
  return path;
}

std::shared_ptr<VisualTreeAsset> Logged(std::shared_ptr<VisualTreeAsset> asset) {
  if (asset && !asset->Problems().empty()) {
    Debug::LogWarning("Layout " + asset->SourceName() + ": " + text::Join(asset->Problems(), "; "));
  }
  return asset;
}

}  // namespace

std::shared_ptr<VisualTreeAsset> VisualTreeAsset::Parse(std::string_view xml, std::string sourceName,
                                                        const StyleSheetLoader& loadStyleSheet) {
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    Debug::LogError("Layout " + sourceName + " is malformed: " + parsed.description() + " at offset " +
                    std::to_string(parsed.offset) + ".");
    return nullptr;
  }
  auto asset = std::make_shared<VisualTreeAsset>();
  // The parameter is moved from here, so later messages must read the asset's sourceName_ instead.
  asset->sourceName_ = std::move(sourceName);
  pugi::xml_node top = document.document_element();
  // A wrong top element is only noted as a problem; its children are still read.
  if (LocalName(top.name()) != "UXML") {
    asset->problems_.push_back("the top element is <" + std::string(top.name()) + ">, not <UXML>");
  }

  auto loadSheet = [&](const pugi::xml_node& style) -> std::shared_ptr<const StyleSheet> {
    std::string src = style.attribute("src").as_string();
    if (src.empty()) src = style.attribute("path").as_string();
    if (src.empty()) {
      asset->problems_.push_back("<Style> without src");
      return nullptr;
    }
    auto sheet = loadStyleSheet ? loadStyleSheet(src) : nullptr;
    if (!sheet) asset->problems_.push_back("style sheet '" + src + "' not found");
    return sheet;
  };

  bool tooDeep = false;
  // Reads the children of one XML node into node. An element at level n, counting the top
  // element's children as level 1, is read with depth n, so with kMaxDepth at 128 an element at
  // level 129 is refused even when it is childless.
  std::function<void(const pugi::xml_node&, Node&, int)> readChildren = [&](const pugi::xml_node& xmlNode, Node& node,
                                                                            int depth) {
    if (depth > kMaxDepth) {
      tooDeep = true;
      return;
    }
    for (pugi::xml_node child : xmlNode.children()) {
      // Once the limit is hit, each outer loop stops here as the recursion unwinds, and the
      // partial tree is dropped.
      if (tooDeep) return;
      if (child.type() != pugi::node_element) continue;
      std::string type(LocalName(child.name()));
      if (type == "Style") {
        // The sheet goes to the enclosing node, so a Style directly under the top element becomes
        // a document sheet.
        if (auto sheet = loadSheet(child)) node.styleSheets.push_back(std::move(sheet));
        continue;
      }
      Node element;
      element.type = type;
      if (!ElementFactory::IsKnown(type)) {
        asset->problems_.push_back("unknown element <" + type + "> (line offset " +
                                   std::to_string(child.offset_debug()) + ") read as VisualElement");
      }
      // A throwaway element of the same type answers which attributes are known, so each widget's
      // SetAttribute stays the single authority and only accepted pairs are stored for Build.
      auto probe = ElementFactory::Create(type);
      if (!probe) probe = std::make_shared<VisualElement>();
      for (pugi::xml_attribute attribute : child.attributes()) {
        std::string name = attribute.name();
        if (IsIgnoredAttribute(name)) continue;
        if (!probe->SetAttribute(name, attribute.value())) {
          asset->problems_.push_back("unknown attribute '" + name + "' on <" + type + ">");
          continue;
        }
        element.attributes.emplace_back(name, attribute.value());
      }
      readChildren(child, element, depth + 1);
      node.children.push_back(std::move(element));
    }
  };
  Node root;
  readChildren(top, root, 0);
  if (tooDeep) {
    Debug::LogError("Layout " + asset->sourceName_ + " nests elements deeper than " + std::to_string(kMaxDepth) +
                    " levels.");
    return nullptr;
  }
  asset->roots_ = std::move(root.children);
  asset->styleSheets_ = std::move(root.styleSheets);
  return asset;
}

std::shared_ptr<VisualTreeAsset> VisualTreeAsset::LoadResource(std::string_view resourcePath) {
  auto file = Resources::Locate(resourcePath, {".uxml", ".xml"});
  auto text = file ? files::ReadAllText(*file) : std::nullopt;
  if (!text) {
    Debug::LogError("Layout " + std::string(resourcePath) + " was not found.");
    return nullptr;
  }
  std::string folder(resourcePath);
  auto slash = folder.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  // For the layout "ui/Home", "Demo.uss" loads as "ui/Demo" and "/shared/Base.uss" as
  // "shared/Base".
  auto loader = [folder](std::string_view src) -> std::shared_ptr<const StyleSheet> {
    std::string path(src);
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    else if (!folder.empty()) path = folder + "/" + path;
    return StyleSheet::LoadResource(StripExtension(path));
  };
  return Logged(Parse(*text, std::string(resourcePath), loader));
}

std::shared_ptr<VisualTreeAsset> VisualTreeAsset::LoadFile(const std::filesystem::path& path) {
  auto text = files::ReadAllText(path);
  if (!text) {
    Debug::LogError("Layout " + path.string() + " cannot be read.");
    return nullptr;
  }
  auto folder = path.parent_path();
  auto loader = [folder, path](std::string_view src) -> std::shared_ptr<const StyleSheet> {
    // Only sheets in the layout's folder or below, as for resources.
    if (!Resources::IsSafePath(src)) {
      Debug::LogWarning("Layout " + path.string() + " refers to the style sheet '" + std::string(src) +
                        "' outside its folder; refused.");
      // Null also makes Parse list the sheet as a problem; the rest of the layout still loads.
      return nullptr;
    }
    // Joining with an absolute right side would discard folder, so the path has to be checked
    // before this.
    return StyleSheet::LoadFile(folder / std::filesystem::path(src));
  };
  return Logged(Parse(*text, path.string(), loader));
}

// The fallback for a null element mirrors the one in Parse, so attributes are applied to the same
// kind of element that accepted them. Recursion stays within kMaxDepth because Parse returns no
// asset for deeper trees.
std::shared_ptr<VisualElement> VisualTreeAsset::Build(const Node& node) const {
  auto element = ElementFactory::Create(node.type);
  if (!element) element = std::make_shared<VisualElement>();
  for (const auto& [name, value] : node.attributes) element->SetAttribute(name, value);
  for (const auto& sheet : node.styleSheets) element->AddStyleSheet(sheet);
  for (const auto& child : node.children) element->Add(Build(child));
  return element;
}

std::shared_ptr<TemplateContainer> VisualTreeAsset::Instantiate() const {
  auto container = std::make_shared<TemplateContainer>();
  CloneTree(*container);
  return container;
}

// Appends to target and keeps what it already holds; the document sheets are attached to target
// itself, so they also reach children it had before.
void VisualTreeAsset::CloneTree(VisualElement& target) const {
  for (const auto& sheet : styleSheets_) target.AddStyleSheet(sheet);
  for (const auto& node : roots_) target.Add(Build(node));
}

}  // namespace engine::ui
