/*
 * Turns a JSON list of materials into engine materials and indexes them by the parts of their
 * names. Parse builds the materials in list order, and BuildIndex splits each name into key, theme
 * and role to form the index triple. FindVariant and FindTint turn a theme code into a theme and
 * look that triple up through Get, so they find nothing until BuildIndex has run.
 */
#include "scene/names/ChildNameRegistry.h"

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/scene/Shader.h"

namespace velmora {

namespace {

struct MaterialEntry {
  std::string Name;
  std::string Shader = "Standard";
  std::vector<float> Color;
};
VELMORA_JSON_RECORD(MaterialEntry, Name, Shader, Color)

struct MaterialDocument {
  std::vector<MaterialEntry> Materials;
};
VELMORA_JSON_RECORD(MaterialDocument, Materials)

std::optional<MaterialTheme> ParseTheme(std::string_view text, bool ignoreCase) {
  auto same = [&](std::string_view word) {
    return ignoreCase ? engine::text::EqualsIgnoreCase(text, word) : text == word;
  };
  if (same("Light")) return MaterialTheme::Light;
  if (same("Dark")) return MaterialTheme::Dark;
  return std::nullopt;
}

MaterialTheme ThemeOf(int themeCode) { return themeCode == 1 || themeCode == 2 ? MaterialTheme::Dark : MaterialTheme::Light; }

}  // namespace

// Blank or unreadable text gives an empty list, and an entry with an unknown shader is skipped
// without stopping the rest. The log may be null, so it is tested before each use.
std::vector<std::shared_ptr<engine::Material>> MaterialListFile::Parse(std::string_view text, ILogService* log) {
  std::vector<std::shared_ptr<engine::Material>> materials;
  if (engine::text::IsBlank(text)) return materials;
  std::string error;
  auto document = engine::json::TryDeserialize<MaterialDocument>(text, &error);
  if (!document) {
    if (log) log->Error("The material list cannot be read: " + error);
    return materials;
  }
  for (const auto& entry : document->Materials) {
    auto shader = engine::Shader::Find(entry.Shader);
    if (!shader) {
      if (log) log->Warning("The material '" + entry.Name + "' names an unknown shader '" + entry.Shader + "'");
      continue;
    }
    auto material = std::make_shared<engine::Material>(shader, entry.Name);
    // Fewer than three numbers leave the material's own colour alone; a fourth one is the alpha,
    // so [0.8, 0.78, 0.7] gets alpha 1.
    if (entry.Color.size() >= 3) {
      material->SetMainColor({entry.Color[0], entry.Color[1], entry.Color[2], entry.Color.size() > 3 ? entry.Color[3] : 1.0f});
    }
    materials.push_back(std::move(material));
  }
  return materials;
}

std::vector<std::shared_ptr<engine::Material>> MaterialListFile::LoadBuiltIn(ILogService* log) {
  auto asset = engine::Resources::LoadText(kResourcePath);
  return asset ? Parse(asset->Text(), log) : std::vector<std::shared_ptr<engine::Material>>{};
}

// Adds to the index without clearing it, so entries from an earlier call win over later ones with
// the same triple. "bone_Dark_variant" becomes ("bone", Dark, false). A key cannot hold an
// underscore: "upper_arm_Dark_tint" has "arm" as its second part, which is no theme.
void ChildNameRegistry::BuildIndex(const std::vector<std::shared_ptr<engine::Material>>& materials) {
  auto warn = [&](const std::string& message) {
    if (!quiet_ && log_) log_->Warning(message);
  };
  for (const auto& material : materials) {
    if (!material) continue;
    const std::string& name = material->GetName();
    auto parts = engine::text::Split(name, '_');
    // Four or more parts pass here unless the registry is quiet; only the first three are read
    // below.
    if (parts.size() < 3 || (quiet_ && parts.size() != 3)) {
      warn("The material '" + name + "' is not named <key>_<theme>_<role>; it is left out");
      continue;
    }
    auto theme = ParseTheme(parts[1], quiet_);
    if (!theme) {
      warn("The material '" + name + "' names an unknown theme '" + parts[1] + "'; it is left out");
      continue;
    }
    // Any role containing the tint word in any letter case counts as tint, and every other role is
    // a variant, whatever its text.
    bool tint = engine::text::ToLower(parts[2]).find(kTintWord) != std::string::npos;
    // emplace leaves an existing entry untouched and reports false, which is how a repeated triple
    // is noticed.
    if (!index_.emplace(std::make_tuple(parts[0], *theme, tint), material).second) {
      warn("The material '" + name + "' repeats " + parts[0] + "/" + parts[1] + "/" + (tint ? "tint" : "variant") +
           "; the first one stays");
    }
  }
}

std::shared_ptr<engine::Material> ChildNameRegistry::Get(std::string_view key, MaterialTheme theme, bool tint) const {
  auto found = index_.find(std::make_tuple(std::string(key), theme, tint));
  return found == index_.end() ? nullptr : found->second;
}

std::shared_ptr<engine::Material> ChildNameRegistry::FindVariant(std::string_view key, int themeCode) {
  return Get(key, ThemeOf(themeCode), false);
}

std::shared_ptr<engine::Material> ChildNameRegistry::FindTint(std::string_view key, int themeCode) {
  return Get(key, ThemeOf(themeCode), true);
}

}  // namespace velmora
