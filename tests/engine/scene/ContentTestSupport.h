#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Files.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/content/ContentSystem.h"
#include "support/TempDir.h"
#include "support/WebTest.h"

namespace velmora::testing {

// PNG file bytes of a flat image.
inline std::vector<std::uint8_t> TestPng(int width, int height, engine::Color color) {
  engine::Texture2D texture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture.SetPixel(x, y, color);
  }
  return engine::ImageCodec::EncodeToPNG(texture);
}

// A 16-bit PCM mono WAV file of `frames` samples of a slow ramp.
inline std::vector<std::uint8_t> TestWav(std::uint32_t frames, std::uint32_t frequency) {
  std::vector<std::uint8_t> out;
  auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto text = [&](std::string_view chunk) { out.insert(out.end(), chunk.begin(), chunk.end()); };
  text("RIFF");
  put(36 + frames * 2, 4);
  text("WAVEfmt ");
  put(16, 4);
  put(1, 2);              // PCM
  put(1, 2);              // mono
  put(frequency, 4);
  put(frequency * 2, 4);  // bytes per second
  put(2, 2);              // block alignment
  put(16, 2);             // bits
  text("data");
  put(frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) put(static_cast<std::uint16_t>(i % 2000), 2);
  return out;
}

inline std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Content tests: the engine on an assets folder and a generated folder of
// the test's own, and a local web server for remote content.
class ContentTest : public WebTest {
 protected:
  ContentTest() : assets_("velmora-content-assets"), generated_("velmora-content-generated") {
    options_.assetsPath = assets_.Path();
    options_.generatedAssetsPath = generated_.Path();
    RestartEngine();
  }

  const std::filesystem::path& AssetsDir() const { return assets_.Path(); }
  const std::filesystem::path& GeneratedDir() const { return generated_.Path(); }

  static void Write(const std::filesystem::path& file, std::string_view content) {
    ASSERT_TRUE(engine::files::WriteAtomically(file, content)) << file;
  }
  void WriteAsset(const std::string& path, std::string_view content) { Write(AssetsDir() / path, content); }
  void WriteCatalog(std::string_view document) { WriteAsset("content/catalog.json", document); }
  void WriteGeneratedCatalog(std::string_view document) { Write(GeneratedDir() / "content/catalog.json", document); }

  // Runs frames until the operation is done (local work takes frames only;
  // remote work also takes real time).
  template <class T>
  void Complete(const engine::AsyncOperationHandle<T>& handle, double realSeconds = 10.0) {
    ASSERT_TRUE(UntilReal([&] { return handle.IsDone(); }, realSeconds)) << handle.DebugName() << " did not end";
  }

  // Regular files anywhere below a folder.
  static std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
      if (entry.is_regular_file()) found.push_back(entry.path());
    }
    return found;
  }

  std::filesystem::path CacheDir() const { return DataDir() / "data" / "content"; }

 private:
  TempDir assets_;
  TempDir generated_;
};

}  // namespace velmora::testing
