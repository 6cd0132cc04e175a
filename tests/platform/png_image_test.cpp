// Screenshots as PNG: the palette colours written and read back, and golden pictures of a screen
// with text and shapes in both line counts.
#include "platform/png_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include "platform/platform_error.h"
#include "platform/screen.h"

namespace velt {
namespace {

namespace fs = std::filesystem;

std::string temporaryPath(const std::string& name) {
  return (fs::temp_directory_path() / ("velt_png_test_" + name)).string();
}

TEST(PngImageTest, EveryPaletteColourSurvivesTheRoundTrip) {
  Framebuffer fb(640, 350);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) fb.set(x, y, (x / 40 + y) % 16);
  const std::string path = temporaryPath("palette.png");
  writePng(fb, path);
  Framebuffer back(1, 1);
  ASSERT_TRUE(readPng(path, back));
  EXPECT_EQ(back.width(), 640);
  EXPECT_EQ(back.height(), 350);
  EXPECT_EQ(back.data(), fb.data());
  fs::remove(path);
}

TEST(PngImageTest, TwoColourScreenIsWrittenInBlackAndWhiteOnly) {
  Framebuffer fb(640, 200, true);
  for (int x = 0; x < 16; ++x) fb.set(x, 0, x);
  const std::string path = temporaryPath("mono.png");
  writePng(fb, path);
  Framebuffer back(640, 200, false);
  ASSERT_TRUE(readPng(path, back));
  EXPECT_EQ(back.get(0, 0), 0);
  for (int x = 1; x < 16; ++x) EXPECT_EQ(back.get(x, 0), 15) << x;
  for (auto p : back.data()) EXPECT_TRUE(p == 0 || p == 15);
  fs::remove(path);
}

TEST(PngImageTest, MissingOrBrokenFilesAreNotRead) {
  Framebuffer back;
  EXPECT_FALSE(readPng(temporaryPath("does-not-exist.png"), back));
  const std::string path = temporaryPath("broken.png");
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fputs("not a picture", f);
    std::fclose(f);
  }
  EXPECT_FALSE(readPng(path, back));
  fs::remove(path);
}

TEST(PngImageTest, UnwritablePathIsAPlatformError) {
  Framebuffer fb;
  EXPECT_THROW(writePng(fb, "/nonexistent-directory/x.png"), PlatformError);
}

// A screen of the kind the station shows: framed text rows, a dashed grid line, circles, an arc,
// a filled box and box-drawing characters.
void drawScene(Screen& s) {
  const int h = s.rowHeightPx();
  s.setColours(15, 0);
  s.locate(1, 2);
  s.print("VELT 5.01a  \xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB  N0CALL-9", false);
  s.box(0, 0, 639, h, 14);
  s.setColours(0, 14);
  s.locate(3, 10);
  s.print(" Black on yellow ", false);
  s.setColours(11, 1);
  s.locate(24, 1);
  s.print(" Enter letter indicating object type? _", false);
  s.box(0, 23 * h, 639, 25 * h - 1, 11);
  s.setColours(15, 0);
  s.line(0, 12 * h, 639, 12 * h, 13, 0x1111);
  s.line(40, 5 * h, 300, 20 * h, 10);
  s.lineTo(600, 5 * h, 12, 0xF0F0);
  s.circle(320, 12 * h, 100, 7);
  s.circle(320, 12 * h, 4, 14);
  s.arc(480, 15 * h, 40, 9, 0, 3.2f);
  s.arc(480, 15 * h, 40, 4, 3.2f, 0);
  s.filledBox(60, 16 * h, 140, 19 * h, 12);
  s.point(100, 10 * h, 15);
}

// Compares the screen with tests/data/golden/NAME.png by decoded pixels. A missing reference is
// written (and the test fails, so it is looked at); a mismatch writes NAME-ACTUAL.png beside it.
void expectGolden(const Screen& s, const std::string& name) {
  const fs::path dir = fs::path(VELT_TEST_DATA) / "golden";
  const std::string reference = (dir / (name + ".png")).string();
  Framebuffer expected(1, 1, s.pixels().twoColour());
  if (!readPng(reference, expected)) {
    fs::create_directories(dir);
    writePng(s.pixels(), reference);
    FAIL() << "no reference picture; wrote " << reference;
  }
  if (expected.width() != s.pixels().width() || expected.height() != s.pixels().height() ||
      expected.data() != s.pixels().data()) {
    const std::string actual = (dir / (name + "-ACTUAL.png")).string();
    writePng(s.pixels(), actual);
    FAIL() << "screen differs from " << reference << "; see " << actual;
  }
}

TEST(PngImageTest, GoldenScreens) {
  struct Case {
    ScreenMode mode;
    const char* name;
  };
  const Case cases[] = {{ScreenMode::ega, "screen_ega"},
                        {ScreenMode::cga, "screen_cga"},
                        {ScreenMode::mono, "screen_mono"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    s.setMode(c.mode);
    drawScene(s);
    expectGolden(s, c.name);
  }
}

}  // namespace
}  // namespace velt
