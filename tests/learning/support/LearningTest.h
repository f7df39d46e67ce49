#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "scene/structures/StructureCatalog.h"
#include "scene/structures/StructureRecord.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"
#include "ui/ShellTestSupport.h"

namespace velmora::learning::testing {

using velmora::testing::FakeLocalization;
using velmora::testing::RecordingLog;

// An engine test whose built-in assets can be replaced by fixture files:
// WriteAsset puts a file below a private assets folder and makes the engine
// read its assets from there.
class LearningTest : public velmora::testing::EngineTest {
 protected:
  void WriteAsset(std::string_view relativePath, std::string_view content) {
    ASSERT_TRUE(engine::files::WriteAtomically(assets_.Path() / relativePath, content));
    if (options_.assetsPath != assets_.Path()) {
      options_.assetsPath = assets_.Path();
      RestartEngine();
    }
  }

  // The structure catalogue of the sample model.
  static std::shared_ptr<StructureCatalog> SampleStructures() {
    auto asset = engine::Resources::LoadText("scene/structures");
    if (!asset) return std::make_shared<StructureCatalog>();
    auto json = engine::json::Parse(asset->Text());
    return std::make_shared<StructureCatalog>(
        engine::json::FromJson<std::vector<StructureRecord>>(json.at("Structures")));
  }

  static std::shared_ptr<StructureCatalog> Structures(const std::vector<StructureRecord>& records) {
    return std::make_shared<StructureCatalog>(records);
  }

 private:
  velmora::testing::TempDir assets_;
};

}  // namespace velmora::learning::testing
