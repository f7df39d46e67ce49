#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "settings_tools/search/SearchRecords.h"
#include "ui/screens/ScreenArgs.h"

namespace velmora {

class ILocalizationService;

// The matching rules every reader of the search data shares.
namespace search_rules {

// The separator of a joined result key: group key, '|', item key.
inline constexpr char kResultKeySeparator = '|';

// Whether the query holds a Cyrillic letter: such a query is searched in
// the Russian index, every other one in the English index.
bool IsCyrillicQuery(std::string_view query);

// An index entry is a hit when its name holds the query, ignoring case and
// the difference of ё and е.
bool NameMatches(std::string_view name, std::string_view query);
// The text under simple case folding, code point by code point, with ё read
// as е (Ё as Е): a name matches a query exactly when the folded name holds
// the folded query (ordinal), so a name folded once can be matched against
// many queries. The folding keeps the byte length of ё and Ё.
std::string FoldedText(std::string_view text);
// FoldedText, telling whether every code point folded to as many bytes as it
// had (then a byte offset in the folded text is the same offset in the text).
std::string FoldedText(std::string_view text, bool& keepsOffsets);

// The configuration's groups ordered by the number of their items, fewest
// first; a group without an item list counts as the largest number. The sort
// is stable: equal counts keep file order. Empty for no configuration.
std::vector<const SearchConfigEntry*> GroupsBySize(const SearchConfig* config);
// The first group in that order whose items hold the key exactly (ordinal,
// case-sensitive), or null.
const SearchConfigEntry* FindGroup(const std::vector<const SearchConfigEntry*>& groupsBySize, std::string_view key);
// FindGroup for every item key at once, worked out when the configuration is
// read: each key with the first group in that order that lists it. The
// groups point into the configuration.
std::unordered_map<std::string, const SearchConfigEntry*> GroupOfEveryKey(const SearchConfig* config);

// What a result row shows for a hit, kept apart from the matching (which
// works on item keys and index names): the structure's display name in the
// user's language with its side (StructureDisplayName; the index name when
// the name tables do not know the key), with every occurrence of the query
// wrapped in the two tags.
std::string DisplayText(std::string_view itemKey, std::string_view indexName, std::string_view query,
                        ILocalizationService* localization, std::string_view openTag, std::string_view closeTag);

// Every occurrence of the query in the text (as NameMatches compares, the
// query taken literally) wrapped in the two tags; the matched letters stay
// as the text writes them.
std::string Highlight(std::string_view text, std::string_view query, std::string_view openTag,
                      std::string_view closeTag);
// Highlight appended to out, for a text whose folding keeps its byte
// offsets (FoldedText's keepsOffsets), from its folded form and the folded
// query: the same result without decoding the text again.
void AppendFoldedHighlight(std::string& out, std::string_view text, std::string_view foldedText,
                           std::string_view foldedQuery, std::string_view openTag, std::string_view closeTag);
// The highlight tags of the search screen and the home screen.
inline constexpr std::string_view kSharedHighlightOpen = "<color=#2F80ED><b>";
inline constexpr std::string_view kSharedHighlightClose = "</b></color>";

// One result of the configuration scan: an item text of a group that holds
// the query, and the key of the group it opens.
struct ConfigTerm {
  std::string Term;
  std::string GroupKey;
};
// Matches every item text of every group (file order) against the query
// (ordinal, ignoring case). Each distinct term (ignoring case) is listed once,
// with the smallest group that lists it; the earlier group wins a tie, and a
// term whose group was replaced by a smaller one moves to the end.
std::vector<ConfigTerm> ScanConfig(const SearchConfig* config, std::string_view query);

std::string JoinResultKey(std::string_view groupKey, std::string_view itemKey);

// Group keys holding this text are content selections (a whole system).
inline constexpr std::string_view kContentSelectionMarker = "_system";
// Any other group key opens as a part: a key without the short prefix gets
// the full prefix in front, one with the short prefix but not the full one
// has it replaced (ignoring case).
inline constexpr std::string_view kShortPartPrefix = "part";
inline constexpr std::string_view kFullPartPrefix = "part_";
std::string NormalizePartKey(std::string_view groupKey);
bool IsContentSelection(std::string_view groupKey);
// What the loading screen is opened with for a result: a content selection
// with the seven arguments of a saved selection and no payload, any other
// group as the normalised part key and the item key, which the viewer
// selects and frames.
ScreenArgs LoadingArgumentsFor(std::string_view groupKey, std::string_view itemKey);

}  // namespace search_rules
}  // namespace velmora
