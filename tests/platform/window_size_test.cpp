// The window size kept between runs: where it is kept, what is read back, what is refused.
#include "platform/window_size.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace velt {
namespace {

namespace fs = std::filesystem;

// Checks that a window size is kept as a line of two numbers and read back, that other text is
// refused with a message, and that the file's place follows the environment. The fixture names a
// folder after the process id and the running test, so tests running side by side do not share
// files. Its write() and read() go straight to the file, which lets a test check either direction
// of the code without relying on the other.
class WindowSizeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("velt-window-size-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left and does not create the folder, so writeWindowSize
    // has to make it.
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string path() const { return (folder_ / "velt/window-size").string(); }
  void write(const std::string& text) const {
    fs::create_directories(folder_ / "velt");
    std::ofstream(path()) << text;
  }
  std::string read() const {
    std::ifstream file(path());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  fs::path folder_;
};

TEST_F(WindowSizeFile, IsKeptWithItsFolderAndReadBack) {
  std::string fault;
  ASSERT_TRUE(writeWindowSize(path(), {900, 700}, fault)) << fault;
  EXPECT_EQ(read(), "900 700\n");
  EXPECT_FALSE(fs::exists(path() + ".new"));
  auto size = readWindowSize(path(), fault);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(*size, (WindowSize{900, 700}));
  EXPECT_EQ(fault, "");
  // A second size replaces the first.
  ASSERT_TRUE(writeWindowSize(path(), {320, 240}, fault)) << fault;
  EXPECT_EQ(read(), "320 240\n");
}

TEST_F(WindowSizeFile, MissingIsNoFault) {
  // Starts non-empty so that the check below proves a missing file clears the fault.
  std::string fault = "left over";
  EXPECT_FALSE(readWindowSize(path(), fault).has_value());
  EXPECT_EQ(fault, "");
}

TEST_F(WindowSizeFile, AnythingButTwoSizesInRangeIsRefusedWithTheReason) {
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {"", "not a window size (\"WIDTH HEIGHT\")"},
      {"big\n", "not a window size (\"WIDTH HEIGHT\")"},
      {"800\n", "not a window size (\"WIDTH HEIGHT\")"},
      {"800 600 2\n", "not a window size (\"WIDTH HEIGHT\")"},
      {"800x600\n", "not a window size (\"WIDTH HEIGHT\")"},
      {"319 240\n", "the window size 319 x 240 is outside 320 x 240 to 5120 x 3840"},
      {"320 239\n", "the window size 320 x 239 is outside 320 x 240 to 5120 x 3840"},
      {"5121 600\n", "the window size 5121 x 600 is outside 320 x 240 to 5120 x 3840"},
      {"800 -600\n", "the window size 800 x -600 is outside 320 x 240 to 5120 x 3840"},
  };
  for (const auto& test : cases) {
    write(test.text);
    std::string fault;
    EXPECT_FALSE(readWindowSize(path(), fault).has_value()) << test.text;
    EXPECT_EQ(fault, test.fault) << test.text;
  }
  // Extra blanks are accepted and the limits are inclusive: 5121 is refused above, while 5120 x
  // 3840 passes here.
  write(" 5120  3840 \n");
  std::string fault;
  EXPECT_EQ(readWindowSize(path(), fault), (WindowSize{5120, 3840})) << fault;
}

TEST_F(WindowSizeFile, ThatCannotBeWrittenSaysWhy) {
  // A file where the folder should be.
  fs::create_directories(folder_);
  // A regular file named velt blocks the creation of a folder with that name.
  std::ofstream(folder_ / "velt") << "in the way";
  std::string fault;
  EXPECT_FALSE(writeWindowSize(path(), {800, 600}, fault));
  EXPECT_NE(fault.find("cannot make " + (folder_ / "velt").string()), std::string::npos) << fault;
}

TEST(WindowSizePlace, IsTheUsersConfigFolder) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied because a later setenv may invalidate the text that getenv points to.
  const std::string keptConfig = savedConfig ? savedConfig : "";
  const char* savedHome = std::getenv("HOME");
  const std::string keptHome = savedHome ? savedHome : "";
  ::setenv("HOME", "/home/op", 1);
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(windowSizeFile(), "/tmp/cfg/velt/window-size");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  // A relative XDG_CONFIG_HOME is ignored and gives the same place as an unset one.
  EXPECT_EQ(windowSizeFile(), "/home/op/.config/velt/window-size");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(windowSizeFile(), "/home/op/.config/velt/window-size");
  // XDG_CONFIG_HOME is unset by now, so it is put back only if it existed. HOME still holds the
  // test's value and has to be unset again if it had none.
  if (savedConfig) ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
  ::setenv("HOME", keptHome.c_str(), 1);
  if (!savedHome) ::unsetenv("HOME");
}

}  // namespace
}  // namespace velt
