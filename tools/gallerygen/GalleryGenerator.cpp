// Writes the sample image gallery: drawings of the sample model's structure
// groups as small PNG files (a full-size image and a preview of each), the
// gallery catalogue in the lines form with its title, and a content
// catalogue that lists them under the gallery's content keys.
//
//   velmora_gallerygen <generated assets folder>
//
// Output: <out>/gallery/catalog.jsonl, title.txt, images/<category>/NNNN.png,
// previews/<category>/NNNN.png, and <out>/content/catalog.d/gallery.json.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Json.h"
#include "engine/scene/ImageCodec.h"
#include "engine/scene/Texture2D.h"
#include "gallery/ContentGalleryCatalog.h"
#include "gallery/FolderGalleryCatalog.h"
#include "gallery/GalleryEntryRecord.h"
#include "gallery/GalleryImageKeys.h"
#include "gallery/GalleryRelatedTable.h"

namespace {

namespace fs = std::filesystem;
using velmora::GalleryImageKeys;

constexpr int kImagesPerCategory = 60;
// The gallery opens 80 images past the first image of the start category:
// that category holds more, so the first picture is one of its own.
constexpr int kImagesOfStartCategory = 120;
constexpr int kFullWidth = 256;
constexpr int kFullHeight = 152;  // 19 : 32
constexpr int kPreviewWidth = 64;
constexpr int kPreviewHeight = 38;

struct Palette {
  engine::Color background;
  engine::Color shape;
};

// One colour pair per category, in the table's order.
const Palette kPalettes[] = {
    {{0.93f, 0.91f, 0.86f, 1}, {0.78f, 0.72f, 0.60f, 1}},  // skeleton
    {{0.96f, 0.88f, 0.87f, 1}, {0.74f, 0.25f, 0.24f, 1}},  // muscles
    {{0.88f, 0.90f, 0.97f, 1}, {0.62f, 0.12f, 0.18f, 1}},  // vessels
    {{0.95f, 0.95f, 0.86f, 1}, {0.85f, 0.70f, 0.15f, 1}},  // nerves
    {{0.92f, 0.87f, 0.95f, 1}, {0.55f, 0.30f, 0.45f, 1}},  // organs
    {{0.97f, 0.92f, 0.88f, 1}, {0.86f, 0.67f, 0.55f, 1}},  // skin
};

engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A drawing of one structure: a shaded body (an elongated bone, a spindle of
// muscle, a branching vessel or nerve, a rounded organ, a layered patch of
// skin) whose size, angle and shading follow the image number.
std::shared_ptr<engine::Texture2D> Draw(int category, int number, int width, int height) {
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  const Palette& palette = kPalettes[category];
  const float angle = 0.35f * static_cast<float>(number % 9) - 1.4f;
  const float length = 0.30f + 0.05f * static_cast<float>(number % 5);
  const float thickness = 0.05f + 0.012f * static_cast<float>(number % 4);
  const float ca = std::cos(angle);
  const float sa = std::sin(angle);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Centred coordinates, x scaled to the height.
      float u = (static_cast<float>(x) - width * 0.5f) / height;
      float v = (static_cast<float>(y) - height * 0.5f) / height;
      float along = u * ca + v * sa;
      float across = -u * sa + v * ca;
      float t = std::fabs(along) / length;
      float radius = thickness;
      switch (category) {
        case 0: radius = thickness * (t > 0.8f ? 1.8f : 1.0f); break;                 // bone with ends
        case 1: radius = thickness * 2.2f * std::max(0.0f, 1.0f - t * t); break;      // muscle belly
        case 2:
        case 3: radius = thickness * 0.6f + 0.02f * std::sin(along * 30.0f); break;   // vessel, nerve
        case 4: radius = length * 0.8f * std::sqrt(std::max(0.0f, 1.0f - t * t)); break;  // organ
        default: radius = thickness * 3.0f; break;                                    // skin patch
      }
      engine::Color colour = Mix(palette.background, engine::Color{1, 1, 1, 1}, 0.3f * static_cast<float>(y) / height);
      bool inside = t <= 1.0f && std::fabs(across) <= radius;
      if (category == 2 || category == 3) {
        // A side branch from the middle.
        float bu = along - 0.1f;
        inside = inside || (bu > 0 && bu < length * 0.6f && std::fabs(across - bu * 0.8f) < radius * 0.8f);
      }
      if (inside) {
        float shade = radius > 0 ? 1.0f - 0.45f * std::fabs(across) / radius : 1.0f;
        colour = Mix(palette.background, palette.shape, 0.35f + 0.65f * shade);
      }
      texture->SetPixel(x, y, colour);
    }
  }
  return texture;
}

bool WritePng(const fs::path& file, const std::shared_ptr<engine::Texture2D>& texture) {
  fs::create_directories(file.parent_path());
  auto bytes = engine::ImageCodec::EncodeToPNG(*texture);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

nlohmann::ordered_json ContentEntry(std::string address, std::string type, std::string internalId,
                                    std::vector<std::string> labels = {}) {
  return {{"Address", std::move(address)},
          {"Labels", std::move(labels)},
          {"Type", std::move(type)},
          {"Provider", "local"},
          {"InternalId", std::move(internalId)}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <generated assets folder>\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  const std::string folder(velmora::FolderGalleryCatalog::kRelativeFolder);
  const fs::path galleryDir = out / folder;
  std::string lines;
  auto contentEntries = nlohmann::ordered_json::array();
  const auto& categories = velmora::GalleryRelatedTable::kCategories;
  int index = 0;
  for (std::size_t c = 0; c < categories.size(); ++c) {
    const std::string category(categories[c]);
    const int count =
        category == velmora::GalleryRelatedTable::kStartCategory ? kImagesOfStartCategory : kImagesPerCategory;
    for (int n = 0; n < count; ++n, ++index) {
      char file[32];
      std::snprintf(file, sizeof file, "%04d.png", index);
      // Catalogue paths start with the source folder; previews sit beside it.
      const std::string imagePath = std::string(GalleryImageKeys::kSourceFolderPrefix) + category + "/" + file;
      const std::string previewPath = "previews/" + category + "/" + file;
      if (!WritePng(galleryDir / imagePath, Draw(static_cast<int>(c), n, kFullWidth, kFullHeight)) ||
          !WritePng(galleryDir / previewPath, Draw(static_cast<int>(c), n, kPreviewWidth, kPreviewHeight))) {
        std::fprintf(stderr, "cannot write the gallery images under %s\n", galleryDir.string().c_str());
        return 1;
      }
      velmora::GalleryEntryRecord record;
      record.Index = index;
      record.Category = category;
      // Keys of the gallery's text table: each language shows its own words.
      record.Caption = "@gallery.sample.study";
      record.ImagePath = imagePath;
      record.Fraction = static_cast<float>(n + 1) / count;
      lines += engine::json::Dump(engine::json::ToJson(record)) + "\n";
      contentEntries.push_back(ContentEntry(GalleryImageKeys::FullImageKey(imagePath), "texture", folder + "/" + imagePath));
      contentEntries.push_back(
          ContentEntry(GalleryImageKeys::PreviewImageKey(imagePath), "texture", folder + "/" + previewPath));
    }
  }
  const std::string label(velmora::ContentGalleryCatalog::kContentLabel);
  contentEntries.push_back(ContentEntry(std::string(velmora::ContentGalleryCatalog::kLinesKey), "text",
                                        folder + "/" + std::string(velmora::FolderGalleryCatalog::kLinesFile), {label}));
  contentEntries.push_back(ContentEntry(std::string(velmora::ContentGalleryCatalog::kTitleKey), "text",
                                        folder + "/" + std::string(velmora::FolderGalleryCatalog::kTitleFile), {label}));
  nlohmann::ordered_json catalog = {{"Version", "sample-gallery"}, {"Packages", nlohmann::ordered_json::array()},
                                    {"Entries", contentEntries}};
  if (!WriteText(galleryDir / std::string(velmora::FolderGalleryCatalog::kLinesFile), lines) ||
      !WriteText(galleryDir / std::string(velmora::FolderGalleryCatalog::kTitleFile), "@gallery.sample.title\n") ||
      !WriteText(out / "content/catalog.d/gallery.json", catalog.dump(2) + "\n")) {
    std::fprintf(stderr, "cannot write the gallery catalogues under %s\n", out.string().c_str());
    return 1;
  }
  std::printf("gallery: %d images\n", index);
  return 0;
}
