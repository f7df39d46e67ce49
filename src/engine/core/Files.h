#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

// Reads a whole file; nullopt when it is missing or unreadable.
std::optional<std::string> ReadAllText(const std::filesystem::path& file);
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& file);

// Writes `content` to a temporary file beside `file`, flushes it and renames
// it into place, so a reader sees the old file or the new one, never a part.
// Creates missing parent folders. On failure returns false, leaves the old
// file untouched, removes the temporary file and puts the reason in `error`.
bool WriteAtomically(const std::filesystem::path& file, std::string_view content, std::string* error = nullptr,
                     unsigned mode = 0644);

// Appends text (creating the file with `mode` when missing).
bool AppendText(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr,
                unsigned mode = 0644);

// The path of the temporary file WriteAtomically uses for `file`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);

}  // namespace engine::files
