// The window system's and the HTTP client's libraries are loaded when a run
// first needs them: a headless run that sends no request maps neither.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/TempDir.h"

namespace {

// The libraries the program loaded, as the dynamic loader lists them.
std::string LoadedLibraries(const std::string& arguments) {
  std::string command = "LD_DEBUG=files '" + std::string(VELMORA_EXECUTABLE) + "' " + arguments + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> chunk;
  while (std::size_t read = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), read);
  pclose(pipe);
  return output;
}

TEST(LazyLibraryTest, AHeadlessRunWithoutAServerLoadsNeitherSdlNorLibcurl) {
  for (const char* mode : {"", "--viewer"}) {
    SCOPED_TRACE(*mode ? mode : "full application");
    velmora::testing::TempDir data;
    auto libraries = LoadedLibraries(std::string(mode) + " --headless --frames 30 --data-dir '" +
                                     data.Path().string() + "'");
    ASSERT_NE(libraries.find("libstdc++"), std::string::npos) << "the loader listed nothing:\n" << libraries;
    EXPECT_EQ(libraries.find("libSDL2"), std::string::npos);
    EXPECT_EQ(libraries.find("libcurl"), std::string::npos);
  }
}

}  // namespace
