/*
 * Takes content ids apart and rebuilds them purely as text. Types, region keys and the whole-body
 * form are found along one path: cut the id into parts, take the side marker off each, then split
 * the rest into tokens, where the last is the region key and those before it are types. The marker
 * has to come off first, or it would stay attached to the region key.
 */
#include "scene/regions/ContentIds.h"

#include "app/structure/StructureNameText.h"
#include "app/structure/StructureTypeNames.h"
#include "scene/regions/RegionKeys.h"

namespace velmora {

namespace {

using engine::text::StringComparison;

}  // namespace

std::vector<std::string> ContentIds::SplitContentId(std::string_view contentId) {
  if (engine::text::IsBlank(contentId)) return {};
  return engine::text::Split(contentId, kPartSeparator, engine::text::SplitTrim | engine::text::SplitRemoveEmpty);
}

// Cutting by the length of the left suffix serves both sides, because ".lt" and ".rt" are equally
// long.
std::string ContentIds::SideMarkerOf(std::string_view text) {
  if (!StructureNameText::HasVariantSuffix(text)) return {};
  return std::string(text.substr(text.size() - StructureNameText::kLeftSuffix.size()));
}

std::string ContentIds::WithoutSideMarker(std::string_view text) {
  return std::string(text.substr(0, text.size() - SideMarkerOf(text).size()));
}

// The last token is left out as the region key, so "bone_muscle_upperlimb.lt" gives bone and
// muscle. The set merges types that several parts share.
ContentIds::TypeSet ContentIds::GetContentTypes(std::string_view contentId) {
  TypeSet types;
  for (const auto& part : SplitContentId(contentId)) {
    auto tokens = engine::text::Split(WithoutSideMarker(part), kTokenSeparator);
    if (tokens.size() < 2) continue;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) types.insert(StructureTypeNames::TrimLower(tokens[i]));
  }
  return types;
}

// Unlike the types, a part of one token counts here: that token is its region key.
std::vector<std::string> ContentIds::GetContentRegionKeys(std::string_view contentId) {
  std::vector<std::string> keys;
  for (const auto& part : SplitContentId(contentId)) {
    std::string side = SideMarkerOf(part);
    auto tokens = engine::text::Split(WithoutSideMarker(part), kTokenSeparator);
    if (tokens.empty()) continue;
    std::string key = StructureNameText::NormalizeVariantName(tokens.back()) + side;
    bool repeated = false;
    // The side belongs to the comparison, so "bone_arm.lt+organ_arm.rt" keeps two keys, while
    // "bone_arm.lt+organ_Arm.LT" keeps just the first.
    for (const auto& known : keys) repeated = repeated || engine::text::EqualsIgnoreCase(known, key);
    if (!repeated) keys.push_back(std::move(key));
  }
  return keys;
}

// Does not split at '+', so it expects a single part. A name without '_' is used whole: "Head.rt"
// gives "head.rt".
std::string ContentIds::RegionKeyFromName(std::string_view name) {
  std::string side = SideMarkerOf(name);
  std::string base = std::string(name.substr(0, name.size() - side.size()));
  auto last = base.rfind(kTokenSeparator);
  std::string piece = last == std::string::npos ? base : base.substr(last + 1);
  return engine::text::ToLower(piece) + side;
}

std::string ContentIds::WholeBodyForm(std::string_view contentId) {
  std::vector<std::string> parts;
  for (const auto& part : SplitContentId(contentId)) {
    auto tokens = engine::text::Split(WithoutSideMarker(part), kTokenSeparator);
    // A lone token is a region key without a type, so nothing would be left of it once the region
    // is replaced.
    if (tokens.size() < 2) continue;
    tokens.back() = RegionKeys::Default();
    std::string whole = engine::text::ToLower(engine::text::Join(tokens, std::string(1, kTokenSeparator)));
    bool repeated = false;
    // An exact comparison is enough, since both texts are already lower case.
    // "Bone_head.lt+bone_arm.rt" becomes "bone_body" twice and is kept once.
    for (const auto& known : parts) repeated = repeated || known == whole;
    if (!repeated) parts.push_back(std::move(whole));
  }
  return engine::text::Join(parts, std::string(1, kPartSeparator));
}

// Matches any stretch of the id, not whole tokens: "limb" is found in "bone_upperlimb". A blank id
// mentions nothing, whatever the text.
bool ContentIds::Mentions(std::string_view contentId, std::string_view text) {
  return !engine::text::IsBlank(contentId) && engine::text::Contains(contentId, text, StringComparison::OrdinalIgnoreCase);
}

}  // namespace velmora
