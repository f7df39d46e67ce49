/*
 * Checks how a list of command-line arguments becomes a BackendOptions value. Parse hands back a
 * result that tests as true on success, and on refusal it tests as false and leaves a message in
 * the caller's error string. The first test covers the defaults and a list that sets the options,
 * the second covers lists that must be refused.
 */
#include <gtest/gtest.h>

#include "sample_backend/server/BackendOptions.h"

namespace velmora::sample_backend {
namespace {

TEST(BackendOptionsTest, ReadsEveryOptionAndDefaultsToLoopback) {
  std::string error;
  // An empty argument list is valid, so the program can start with no options at all.
  auto defaults = BackendOptions::Parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->host, "127.0.0.1");
  EXPECT_EQ(defaults->port, 0);

  // Port 65535 and lifetime 1 sit on the edge of what is accepted: the next test has 65536 and 0
  // refused.
  auto options = BackendOptions::Parse({"--port", "65535", "--data-dir", "/tmp/d", "--token-lifetime", "1",
                                        "--max-body", "1024", "--threads", "2", "--port-file", "p", "--make-staff",
                                        "a@b.c"},
                                       error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->port, 65535);
  EXPECT_EQ(options->dataDir, "/tmp/d");
  EXPECT_EQ(options->accessTokenSeconds, 1);
  EXPECT_EQ(options->maxBodyBytes, 1024u);
  EXPECT_EQ(options->threads, 2);
  EXPECT_EQ(options->portFile, "p");
  EXPECT_EQ(options->makeStaff, "a@b.c");
  EXPECT_NE(std::string(BackendOptions::Usage()).find("--make-staff EMAIL"), std::string::npos);
}

TEST(BackendOptionsTest, RefusesUnknownOptionsMissingAndBadValues) {
  // "80x" begins with a valid number, so the whole value has to be numeric, not just its start.
  // "--port" alone has no value to read, and "stray" is not an option name.
  for (const auto& arguments : std::vector<std::vector<std::string>>{{"--nope", "1"},
                                                                     {"--port"},
                                                                     {"--port", "65536"},
                                                                     {"--port", "-1"},
                                                                     {"--port", "80x"},
                                                                     {"--token-lifetime", "0"},
                                                                     {"--threads", "0"},
                                                                     {"--data-dir", ""},
                                                                     {"--make-staff", ""},
                                                                     {"stray"}}) {
    // Declared inside the loop, so a message left by an earlier case cannot satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(BackendOptions::Parse(arguments, error)) << arguments[0];
    EXPECT_FALSE(error.empty()) << arguments[0];
  }
}

}  // namespace
}  // namespace velmora::sample_backend
