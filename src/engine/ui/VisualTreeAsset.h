#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::ui {

class StyleSheet;
class TemplateContainer;
class VisualElement;

// A layout file: a tree of elements with their names, classes, texts and
// other attributes, and the style sheets it refers to. The format:
//
//   <UXML>
//     <Style src="Demo.uss" />                      style sheet of the whole document
//     <VisualElement name="header" class="bar dark" picking-mode="Ignore"
//                    style="height: 48px; flex-direction: row;">
//       <Label name="title" text="Hello" enable-rich-text="true" />
//       <Button name="back" text="Back" tooltip="Go back" />
//     </VisualElement>
//     <ScrollView name="list" mode="Vertical" vertical-scroller-visibility="Hidden" />
//   </UXML>
//
// Element names may carry a namespace prefix ("ui:Button"). Every element
// takes name, class (space-separated), style (inline declarations), tooltip,
// picking-mode (Position / Ignore), focusable, tabindex, enabled and visible;
// each widget adds its own (see its SetAttribute). A <Style src> inside an
// element applies to that element's branch. Sheet paths are relative to the
// layout file (a leading "/" starts at the resource root; a file's layout
// may name no sheet outside its folder: no absolute path, no ".."). Elements
// nest at most kMaxDepth levels; a deeper file is refused. Unknown element
// types become plain elements; problems are kept in Problems() and logged
// once when loading.
class VisualTreeAsset {
 public:
  // Loads the sheet a <Style src> names (null when missing).
  static constexpr int kMaxDepth = 128;

  using StyleSheetLoader = std::function<std::shared_ptr<const StyleSheet>(std::string_view src)>;

  static std::shared_ptr<VisualTreeAsset> Parse(std::string_view xml, std::string sourceName,
                                                const StyleSheetLoader& loadStyleSheet = {});
  // From the built-in resources ("ui/Home" reads assets/ui/Home.uxml), or
  // from a file; null (with an error logged) when missing or malformed.
  static std::shared_ptr<VisualTreeAsset> LoadResource(std::string_view resourcePath);
  static std::shared_ptr<VisualTreeAsset> LoadFile(const std::filesystem::path& path);

  // A new tree: a template container holding the layout's elements.
  std::shared_ptr<TemplateContainer> Instantiate() const;
  // Adds the layout's elements (and its document style sheets) to `target`.
  void CloneTree(VisualElement& target) const;

  const std::string& SourceName() const { return sourceName_; }
  const std::vector<std::string>& Problems() const { return problems_; }
  const std::vector<std::shared_ptr<const StyleSheet>>& StyleSheets() const { return styleSheets_; }

 private:
  struct Node {
    std::string type;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::shared_ptr<const StyleSheet>> styleSheets;
    std::vector<Node> children;
  };
  std::shared_ptr<VisualElement> Build(const Node& node) const;

  std::string sourceName_;
  std::vector<Node> roots_;
  std::vector<std::shared_ptr<const StyleSheet>> styleSheets_;
  std::vector<std::string> problems_;
};

}  // namespace engine::ui
