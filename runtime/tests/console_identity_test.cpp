// The console's identity file as the console reads it: a seed is the
// identity, a missing file is made, and a file of another size is set aside
// whole (never written over) with a new identity kept in its place, read
// back as the same at the next start.
#include "runtime/xapi/console_identity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "runtime/host_roots.h"
#include "runtime/xapi/xapi_types.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ConsoleIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("gorvane_console_identity_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    zorn::HostRoots roots;
    roots.userData = root_ / "user";
    zorn::xapi::SetRoots(roots);
    folder_ = roots.userData / zorn::xapi::kOnlineFolderName;
    fs::create_directories(folder_);
    zorn::xapi::ResetConsoleIdentityForTests();
  }
  void TearDown() override {
    zorn::xapi::ResetConsoleIdentityForTests();
    fs::remove_all(root_);
  }
  fs::path File(const std::string& suffix = "") const {
    return folder_ / (std::string(zorn::xapi::kIdentityFileName) + suffix);
  }
  void Write(const fs::path& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The identity a new start reads.
  static broker::ChannelIdentity Start() {
    zorn::xapi::ResetConsoleIdentityForTests();
    return zorn::xapi::ConsoleIdentity();
  }
  fs::path root_, folder_;
};

TEST_F(ConsoleIdentityTest, ASeedIsTheIdentityAndAnyOtherFileIsSetAsideWhole) {
  const std::string seed(broker::kIdentitySeedBytes, '\x5A');
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    const char* origin;               // a part of the origin's words
  };
  const Case cases[] = {
      {"no file", std::nullopt, "there was none"},
      {"a seed", seed, "read from"},
      {"five bytes (a cut copy)", seed.substr(0, 5), "set aside as"},
      {"an empty file", std::string(), "set aside as"},
      {"one byte more than a seed", seed + "\n", "set aside as"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (c.file) Write(File(), *c.file);
    const broker::ChannelIdentity identity = Start();
    EXPECT_NE(zorn::xapi::ConsoleIdentityOrigin().find(c.origin), std::string::npos)
        << zorn::xapi::ConsoleIdentityOrigin();
    const std::string kept = ReadWhole(File());
    ASSERT_EQ(kept.size(), broker::kIdentitySeedBytes);
    EXPECT_EQ(broker::IdentityFromSeed(reinterpret_cast<const uint8_t*>(kept.data())).publicKey,
              identity.publicKey);
    if (c.file && c.file->size() == broker::kIdentitySeedBytes) {
      EXPECT_EQ(kept, *c.file);
      EXPECT_FALSE(fs::exists(File(".bad")));
    } else {
      // Made: readable by its owner alone.
      struct stat st {};
      ASSERT_EQ(::stat(File().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 077, 0u);
      if (c.file) EXPECT_EQ(ReadWhole(File(".bad")), *c.file) << "the bad file kept whole";
    }
    // The next start has the same identity.
    EXPECT_EQ(Start().publicKey, identity.publicKey);
  }
}

// A second bad file is set aside beside the first, which stays as it was.
TEST_F(ConsoleIdentityTest, ABadFileIsNeverSetAsideOverAnEarlierOne) {
  Write(File(".bad"), "first");
  Write(File(), "second");
  const broker::ChannelIdentity identity = Start();
  EXPECT_EQ(ReadWhole(File(".bad")), "first");
  EXPECT_EQ(ReadWhole(File(".bad-2")), "second");
  EXPECT_EQ(ReadWhole(File()).size(), broker::kIdentitySeedBytes);
  EXPECT_EQ(Start().publicKey, identity.publicKey);
}

}  // namespace
