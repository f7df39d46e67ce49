// Writes the sample lessons' narration: one WAV clip per lesson and language,
// spoken by espeak-ng, and the cue index that says when each link of the
// lesson text is reached.
//
//   velmora_narrationgen <espeak-ng> <output folder> <content catalogue> <lang>=<catalogue.json>...
//
// Each lesson's narrated text is cut at its links; every piece is spoken on
// its own. When every language links the same targets in the same order,
// the pieces are laid out on one common timeline (a piece starts at the
// latest time any language needs, the gaps filled with silence), so one
// cue time per link holds for every language's clip. Otherwise the pieces of
// a language simply follow each other and the lesson gets no explicit cues.
// The content catalogue (the third argument) lists every clip as audio under
// its narration address ("bone-1_en"), so that the narration player finds it
// through the content system. The program runs espeak-ng directly
// (posix_spawn, no shell) and gives it the text in a file.
//
// With `structures=<structures.json>` and `names.<lang>=<structure names
// table>`, it also speaks the texts of every structure the lessons link to,
// its name and its description in each language, listed under the voice-over
// keys "<id>__name__<lang>" and "<id>__info__<lang>": the clips the
// voice-over tool records anew.

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "learning/MarkdownRichTextConverter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using velmora::learning::MarkdownRichTextConverter;

constexpr int kSampleRate = 22050;

struct Piece {
  std::vector<std::int16_t> samples;
  double Seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

struct LessonText {
  std::vector<std::string> targets;  // link ids, in text order
  std::vector<Piece> pieces;         // the text before the first link, then from each link on
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::uint32_t ReadLe32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// The 16-bit mono samples of an espeak-ng WAV file.
std::vector<std::int16_t> ReadWavSamples(const fs::path& file) {
  std::string bytes = ReadFile(file);
  std::vector<std::int16_t> samples;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) return samples;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::uint32_t size = ReadLe32(bytes, at + 4);
    if (bytes.compare(at, 4, "data") == 0) {
      std::size_t end = std::min<std::size_t>(bytes.size(), at + 8 + size);
      for (std::size_t i = at + 8; i + 1 < end; i += 2) {
        samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                    static_cast<unsigned char>(bytes[i + 1]) << 8));
      }
      break;
    }
    at += 8 + size + (size & 1);
  }
  return samples;
}

void WriteLe(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool WriteWav(const fs::path& file, const std::vector<std::int16_t>& samples) {
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    WriteLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    WriteLe(out, 16, 4);
    WriteLe(out, 1, 2);
    WriteLe(out, 1, 2);
    WriteLe(out, kSampleRate, 4);
    WriteLe(out, kSampleRate * 2, 4);
    WriteLe(out, 2, 2);
    WriteLe(out, 16, 2);
    out.write("data", 4);
    WriteLe(out, dataBytes, 4);
    for (auto sample : samples) WriteLe(out, static_cast<std::uint16_t>(sample), 2);
    if (!out) return false;
  }
  fs::rename(temporary, file);
  return true;
}

// Speaks a text with espeak-ng; an empty text is silence of no length.
Piece Speak(const std::string& espeak, const std::string& voice, const std::string& text, const fs::path& work) {
  Piece piece;
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return piece;
  fs::path textFile = work / "piece.txt";
  fs::path wavFile = work / "piece.wav";
  std::ofstream(textFile, std::ios::binary | std::ios::trunc) << text;
  std::vector<std::string> args = {espeak, "-v", voice, "-s", "160", "-f", textFile.string(), "-w",
                                   wavFile.string()};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::cerr << "narrationgen: cannot start " << espeak << "\n";
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "narrationgen: espeak-ng failed for a piece of text\n";
    std::exit(1);
  }
  piece.samples = ReadWavSamples(wavFile);
  return piece;
}

std::string PlainText(MarkdownRichTextConverter& converter, std::string_view markdown) {
  return engine::ui::RichText::Parse(converter.ToRichText(markdown)).PlainText();
}

LessonText ReadLesson(MarkdownRichTextConverter& converter, const std::string& espeak, const std::string& voice,
                      const std::string& body, const fs::path& work) {
  LessonText lesson;
  std::string_view narrated = std::string_view(body).substr(0, MarkdownRichTextConverter::FindBodyEnd(body));
  auto links = MarkdownRichTextConverter::FindLinks(narrated);
  std::size_t from = 0;
  for (const auto& link : links) {
    lesson.pieces.push_back(Speak(espeak, voice, PlainText(converter, narrated.substr(from, link.start - from)), work));
    lesson.targets.push_back(converter.NormalizeLinkTarget(
        narrated.substr(link.targetStart, link.targetEnd - link.targetStart)));
    from = link.start;
  }
  lesson.pieces.push_back(Speak(espeak, voice, PlainText(converter, narrated.substr(from)), work));
  return lesson;
}

// A structure record's id and the keys of its name and description.
struct StructureKeys {
  std::string id;
  std::string name;
  std::string description;
};

// The id the structure catalogue gives a record without one: its first type
// word, lower-cased, '_' and its name ("bone_Femur.lt").
std::string StructureId(const nlohmann::json& record, const std::string& name) {
  std::string id = record.value("Id", "");
  if (!id.empty()) return id;
  std::string type = record.value("Type", "");
  type = type.substr(0, type.find(','));
  type.erase(0, type.find_first_not_of(" \t"));
  type.erase(type.find_last_not_of(" \t") + 1);
  for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type + "_" + name;
}

// The structure records by their scene object's name.
std::map<std::string, StructureKeys> ReadStructures(const fs::path& file) {
  std::map<std::string, StructureKeys> structures;
  auto document = nlohmann::json::parse(ReadFile(file));
  for (const auto& record : document.at("Structures")) {
    std::string name = record.value("Name", "");
    if (name.empty()) continue;
    structures[name] = {StructureId(record, name), record.value("NameKey", name), record.value("DescriptionKey", "")};
  }
  return structures;
}

// A structure names table: text by key.
std::map<std::string, std::string> ReadNames(const fs::path& file) {
  std::map<std::string, std::string> names;
  auto document = nlohmann::json::parse(ReadFile(file));
  for (const auto& entry : document.at("entries")) names[entry.value("key", "")] = entry.value("value", "");
  return names;
}

// A key as a plain file name.
std::string FileNameOf(std::string key) {
  for (auto& c : key) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') c = '_';
  }
  return key;
}

// Places the pieces at their start times (in samples), silence between.
std::vector<std::int16_t> Lay(const std::vector<Piece>& pieces, const std::vector<std::size_t>& starts,
                              std::size_t total) {
  std::vector<std::int16_t> samples(total, 0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::copy(pieces[i].samples.begin(), pieces[i].samples.end(), samples.begin() + static_cast<long>(starts[i]));
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: velmora_narrationgen <espeak-ng> <output folder> <content catalogue> "
                 "<lang>=<catalogue.json>...\n";
    return 2;
  }
  std::string espeak = argv[1];
  fs::path output = fs::path(argv[2]);
  fs::path contentCatalog = fs::path(argv[3]);
  fs::create_directories(output);
  fs::path work = output / ".work";
  fs::create_directories(work);

  // lesson id -> language -> its spoken text.
  std::map<std::string, std::map<std::string, LessonText>> lessons;
  std::map<std::string, StructureKeys> structures;
  // language -> structure names table.
  std::map<std::string, std::map<std::string, std::string>> names;
  for (int i = 4; i < argc; ++i) {
    std::string pair = argv[i];
    auto equals = pair.find('=');
    if (equals == std::string::npos) return 2;
    std::string language = pair.substr(0, equals);
    if (language == "structures") {
      structures = ReadStructures(pair.substr(equals + 1));
      continue;
    }
    if (language.starts_with("names.")) {
      names[language.substr(6)] = ReadNames(pair.substr(equals + 1));
      continue;
    }
    auto catalogue = nlohmann::json::parse(ReadFile(pair.substr(equals + 1)));
    MarkdownRichTextConverter converter;
    for (const auto& entry : catalogue.at("entries")) {
      std::string id = entry.value("id", "");
      std::string body = entry.value("body", "");
      if (id.empty() || body.empty()) continue;
      lessons[id][language] = ReadLesson(converter, espeak, language, body, work);
    }
  }

  nlohmann::json index = {{"entries", nlohmann::json::array()}};
  nlohmann::ordered_json clips = nlohmann::ordered_json::array();
  for (const auto& [id, languages] : lessons) {
    for (const auto& language : languages) {
      const std::string address = id + "_" + language.first;
      clips.push_back({{"Address", address},
                       {"Labels", {"narration"}},
                       {"Type", "audio"},
                       {"Provider", "local"},
                       {"InternalId", output.filename().string() + "/" + address + ".wav"}});
    }
    const auto& first = languages.begin()->second;
    bool aligned = std::all_of(languages.begin(), languages.end(),
                               [&](const auto& language) { return language.second.targets == first.targets; });
    if (aligned) {
      // Common start of each piece: the latest any language needs.
      std::vector<std::size_t> starts(first.pieces.size(), 0);
      std::size_t total = 0;
      for (std::size_t p = 0; p < first.pieces.size(); ++p) {
        std::size_t longest = 0;
        for (const auto& [language, text] : languages) longest = std::max(longest, text.pieces[p].samples.size());
        starts[p] = total;
        total += longest;
      }
      for (const auto& [language, text] : languages) {
        WriteWav(output / (id + "_" + language + ".wav"), Lay(text.pieces, starts, total));
      }
      nlohmann::json cues = nlohmann::json::array();
      std::vector<std::string> seen;
      for (std::size_t l = 0; l < first.targets.size(); ++l) {
        if (std::find(seen.begin(), seen.end(), first.targets[l]) != seen.end()) continue;
        seen.push_back(first.targets[l]);
        cues.push_back({{"name", first.targets[l]}, {"seconds", static_cast<double>(starts[l + 1]) / kSampleRate}});
      }
      index["entries"].push_back({{"key", id}, {"cues", cues}});
    } else {
      for (const auto& [language, text] : languages) {
        std::vector<std::size_t> starts;
        std::size_t total = 0;
        for (const auto& piece : text.pieces) {
          starts.push_back(total);
          total += piece.samples.size();
        }
        WriteWav(output / (id + "_" + language + ".wav"), Lay(text.pieces, starts, total));
      }
    }
  }
  // The texts of the structures the lessons link to.
  std::set<std::string> linked;
  for (const auto& [id, languages] : lessons) {
    for (const auto& [language, text] : languages) linked.insert(text.targets.begin(), text.targets.end());
  }
  const fs::path structureFolder = output / "structures";
  fs::remove_all(structureFolder);
  fs::create_directories(structureFolder);
  for (const auto& target : linked) {
    auto structure = structures.find(target);
    if (structure == structures.end()) continue;
    for (const auto& [language, table] : names) {
      const std::pair<const char*, std::string> texts[] = {{"name", structure->second.name},
                                                            {"info", structure->second.description}};
      for (const auto& [kind, textKey] : texts) {
        auto text = table.find(textKey);
        if (text == table.end() || text->second.empty()) continue;
        const std::string key = structure->second.id + "__" + kind + "__" + language;
        const std::string file = FileNameOf(key) + ".wav";
        WriteWav(structureFolder / file, Speak(espeak, language, text->second, work).samples);
        clips.push_back({{"Address", key},
                         {"Labels", {"structure-texts"}},
                         {"Type", "audio"},
                         {"Provider", "local"},
                         {"InternalId", output.filename().string() + "/structures/" + file}});
      }
    }
  }
  fs::remove_all(work);
  fs::create_directories(contentCatalog.parent_path());
  nlohmann::ordered_json catalog = {{"Version", "sample-narration"}, {"Packages", nlohmann::ordered_json::array()},
                                    {"Entries", clips}};
  fs::path temporary = contentCatalog;
  temporary += ".tmp";
  std::ofstream(temporary, std::ios::trunc) << catalog.dump(2) << "\n";
  fs::rename(temporary, contentCatalog);
  // The cue index last: the build takes it as the sign that all is written.
  std::ofstream(output / "cue_index.json", std::ios::trunc) << index.dump(1) << "\n";
  return 0;
}
