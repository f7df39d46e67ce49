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

// Writes `content` to a temporary file beside `file`, syncs it, renames it
// into place and syncs the folder, so a reader sees the old file or the new
// one, never a part, and the new one survives a power cut once this returns.
// The temporary file, "<file>.<six random characters>.tmp", is this write's
// own: writers of one file at the same time (threads or processes) each
// move a whole file into place, the last one wins. Creates missing parent
// folders. On failure returns false, removes the temporary file and puts
// the reason in `error`; the old file is left untouched, except when only
// the folder's sync failed (the new file is then in place but may not
// survive a power cut).
bool WriteAtomically(const std::filesystem::path& file, std::string_view content, std::string* error = nullptr,
                     unsigned mode = 0644);

// Appends text (creating the file with `mode` when missing).
bool AppendText(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr,
                unsigned mode = 0644);

}  // namespace engine::files
