/*
 * Checks that a layer diagram in a Markdown document is read into a ranked order, and that source
 * files including a higher layer are reported. The order tests parse strings directly, while the
 * checker tests write a small source tree into a temporary folder and run the checker on it. The
 * same sample document feeds both, so an edit to its diagram shifts the expected ranks as well as
 * the reports. A run is judged by its exit code and its printed text: 0 for a tree in order, 1 for
 * findings, 2 when there is no usable diagram.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "layercheck/LayerCheck.h"
#include "layercheck/LayerOrder.h"
#include "support/TempDir.h"

namespace velmora::layercheck {
namespace {

// A layer diagram as the architecture document writes it: highest first,
// a description after each path, some running on to a second line.
constexpr const char* kDoc = R"(# Architecture

Text before the diagram.

## Layers

```
src/main.cpp        command line
src/root            composition roots
src/feature         a subsystem, described
                    over two lines
src/app             foundations
src/engine/ui       UI elements
src/engine/core     runtime
```

## Another section

```
src/never           a block under another heading is not the diagram
```
)";

// The constructor writes the document, so a new tree can be checked at once. A test that needs
// another diagram overwrites it through Write.
class LayerTree {
 public:
  LayerTree() { Write("docs/architecture.md", kDoc); }
  void Write(const std::string& path, const std::string& text) const {
    auto full = dir_ / path;
    std::filesystem::create_directories(full.parent_path());
    // Opening the stream truncates, so a second Write to a path replaces the file. The temporary
    // stream closes at the end of the statement, which puts the text on disk before a check reads
    // it.
    std::ofstream(full) << text;
  }
  // A tree in which every include runs down or stays in its layer.
  void WriteLayered() const {
    Write("src/main.cpp", "#include \"root/Root.h\"\n#include \"engine/core/Clock.h\"\n");
    Write("src/root/Root.h", "#pragma once\n#include \"feature/Feature.h\"\n#include \"app/App.h\"\n");
    // "Local.h" and "support/TestOnly.h" match no entry of the diagram and must pass unreported,
    // as must <vector>. "feature/sub/Other.h" is not written to the tree, so the layer has to come
    // from the path in the include and not from a file on disk.
    Write("src/feature/Feature.h",
          "#pragma once\n#include <vector>\n#include \"Local.h\"\n#include \"feature/sub/Other.h\"\n"
          "#include \"app/App.h\"\n#include \"support/TestOnly.h\"\n");
    Write("src/feature/sub/Other.cpp", "#include \"engine/ui/Label.h\"\n");
    // The spaced directive is still an include, and runs down. The commented-out one would run up
    // from app to root, so the tree passes only if comments are not counted.
    Write("src/app/App.h", "#pragma once\n  #  include \"engine/ui/Label.h\"\n// #include \"root/Root.h\"\n");
    Write("src/engine/ui/Label.h", "#pragma once\n#include \"engine/core/Clock.h\"\n");
    Write("src/engine/core/Clock.h", "#pragma once\n");
    // This file matches no layer, so it would be reported if files other than sources were
    // checked.
    Write("src/CMakeLists.txt", "# not a source file\n");
  }
  const std::filesystem::path& Path() const { return dir_.Path(); }
  int Run(std::string& output) const {
    std::ostringstream out;
    int code = LayerCheck::Run(dir_.Path(), out);
    output = out.str();
    return code;
  }

 private:
  testing::TempDir dir_{"velmora-layercheck"};
};

TEST(LayerOrderTest, ReadsTheDiagramHighestFirstAndCoversPathsByTheLongestEntry) {
  std::string error;
  auto order = LayerOrder::FromArchitectureDoc(kDoc, error);
  ASSERT_TRUE(order) << error;
  // The diagram is written highest first, but the ranks count from the bottom: engine/core is 0
  // and main.cpp is 5. The src/ prefix is dropped, and the description's second line under
  // src/feature adds no layer.
  EXPECT_EQ(order->Layers(), (std::vector<std::string>{"engine/core", "engine/ui", "app", "feature", "root", "main.cpp"}));
  EXPECT_EQ(order->RankOf("engine/core/Task.h"), 0u);
  EXPECT_EQ(order->RankOf("engine/ui/deep/Label.h"), 1u);
  EXPECT_EQ(order->RankOf("feature/sub/X.cpp"), 3u);
  EXPECT_EQ(order->RankOf("main.cpp"), 5u);
  // An entry covers itself and what lies below it, not a folder that merely starts with its name.
  EXPECT_FALSE(order->RankOf("application/X.h"));
  // Only engine/core and engine/ui are entries, so a file directly in engine has no rank.
  EXPECT_FALSE(order->RankOf("engine/Task.h"));
  EXPECT_FALSE(order->RankOf("main.cpp.bak/X.h"));
  EXPECT_FALSE(order->RankOf("never/X.h"));
}

TEST(LayerOrderTest, RefusesADiagramItCannotRead) {
  // The second document does hold a code block, but under the next heading, so it must not be
  // taken for the diagram.
  const struct {
    const char* doc;
    const char* error;
  } cases[] = {
      {"# Architecture\n\nNo layers here.\n", "no \"## Layers\" heading"},
      {"## Layers\n\nText only.\n\n## Next\n```\nsrc/app  x\n```\n", "no code block"},
      {"## Layers\n```\nsrc/app  x\n", "not closed"},
      {"## Layers\n```\nthe layers\n```\n", "lists no folder"},
      {"## Layers\n```\nsrc/app   x\nsrc/ui   y\nsrc/app   z\n```\n", "src/app is listed twice"},
      {"## Layers\n```\nsrc/app, src/ui   two on a line\n```\n", "one path of src/ per line"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LayerOrder::FromArchitectureDoc(c.doc, error)) << c.doc;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.doc << " gave: " << error;
  }
}

TEST(LayerCheckTest, PassesATreeWhoseIncludesRunDownOrStayInTheirLayer) {
  LayerTree tree;
  tree.WriteLayered();
  std::string output;
  EXPECT_EQ(tree.Run(output), 0) << output;
  EXPECT_NE(output.find("keeps the layer order"), std::string::npos) << output;
}

TEST(LayerCheckTest, FailsOnEachPlantedUpwardInclude) {
  const struct {
    const char* file;
    const char* text;
    const char* report;
  } cases[] = {
      {"src/app/Planted.h", "#pragma once\n#include \"feature/Feature.h\"\n",
       "src/app/Planted.h:2: includes \"feature/Feature.h\", but src/feature stands above src/app"},
      {"src/engine/core/Planted.cpp", "#include \"engine/core/Clock.h\"\n#include \"engine/ui/Label.h\"\n",
       "src/engine/core/Planted.cpp:2: includes \"engine/ui/Label.h\", but src/engine/ui stands above src/engine/core"},
      {"src/feature/sub/Planted.cpp", "#include \"main.cpp\"\n",
       "src/feature/sub/Planted.cpp:1: includes \"main.cpp\", but src/main.cpp stands above src/feature"},
      {"src/extra/Unlisted.cpp", "#include \"app/App.h\"\n", "src/extra/Unlisted.cpp: no layer"},
  };
  for (const auto& c : cases) {
    // A fresh tree for each case keeps the count at exactly one finding, since earlier planted
    // files are gone.
    LayerTree tree;
    tree.WriteLayered();
    tree.Write(c.file, c.text);
    std::string output;
    EXPECT_EQ(tree.Run(output), 1) << c.file;
    EXPECT_NE(output.find(c.report), std::string::npos) << output;
    EXPECT_NE(output.find("1 include(s) or file(s) break"), std::string::npos) << output;
  }
}

TEST(LayerCheckTest, ReportsEveryUpwardIncludeOfEveryFileInOrder) {
  LayerTree tree;
  tree.WriteLayered();
  tree.Write("src/feature/Up.h", "#pragma once\n#include \"app/App.h\"\n#include \"root/Root.h\"\n#include \"main.cpp\"\n");
  tree.Write("src/app/Up.cpp", "#include \"feature/Feature.h\"\n");
  std::string error;
  auto order = LayerOrder::FromArchitectureDoc(kDoc, error);
  ASSERT_TRUE(order) << error;
  // Check is given the src folder and names files relative to it, whereas Run is given the folder
  // above and prints paths with src/ in front.
  auto findings = LayerCheck::Check(tree.Path() / "src", *order);
  // The count has to be fatal, because the loop below indexes expected by the number of findings.
  ASSERT_EQ(findings.size(), 3u);
  const struct {
    const char* file;
    int line;
    const char* include;
    const char* from;
    const char* to;
  } expected[] = {
      {"app/Up.cpp", 1, "feature/Feature.h", "app", "feature"},
      {"feature/Up.h", 3, "root/Root.h", "feature", "root"},
      {"feature/Up.h", 4, "main.cpp", "feature", "main.cpp"},
  };
  for (std::size_t i = 0; i < findings.size(); ++i) {
    EXPECT_EQ(findings[i].file, expected[i].file);
    EXPECT_EQ(findings[i].line, expected[i].line);
    EXPECT_EQ(findings[i].include, expected[i].include);
    EXPECT_EQ(findings[i].fromLayer, expected[i].from);
    EXPECT_EQ(findings[i].toLayer, expected[i].to);
  }
}

TEST(LayerCheckTest, CannotCheckWithoutTheDocumentOrItsDiagram) {
  testing::TempDir empty{"velmora-layercheck"};
  std::ostringstream out;
  EXPECT_EQ(LayerCheck::Run(empty.Path(), out), 2);
  EXPECT_NE(out.str().find("cannot be read"), std::string::npos) << out.str();

  LayerTree tree;
  tree.WriteLayered();
  // This replaces the constructor's document with one that can be read but has no layers heading,
  // so the run must again end in 2 and not in 1.
  tree.Write("docs/architecture.md", "# Architecture\n");
  std::string output;
  EXPECT_EQ(tree.Run(output), 2);
  EXPECT_NE(output.find("no \"## Layers\" heading"), std::string::npos) << output;
}

}  // namespace
}  // namespace velmora::layercheck
