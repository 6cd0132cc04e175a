// The one-line prompt on row 25, the key waits of the menus, and the prompt row 23.
#include "ui/prompts.h"

#include <cmath>

#include "ui/ui_store.h"
#include "platform/ega_colours.h"
#include "platform/screen_geometry.h"

namespace velt {

namespace {

constexpr float waitKeyGiveUpSeconds = 15;

// The frame around one text row, from the top of the row to the bottom.
void frameRow(UiStore& store, float top, float bottom, int colour) {
  store.platform.screen().box(0, top, screenRightPx, bottom, colour);
}

}  // namespace

std::string upperKeyText(std::string_view key) {
  std::string upper(key);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string waitKey(UiStore& store) {
  Platform& platform = store.platform;
  const float start = platform.seconds();
  std::string answer;
  for (;;) {
    answer = upperKeyText(platform.readKey());
    if (!answer.empty()) break;
    // The absolute difference keeps the give-up working when the clock falls back at midnight.
    const float waited = std::fabs(platform.seconds() - start);
    if (waited > waitKeyGiveUpSeconds) break;
    platform.idle(waitKeyGiveUpSeconds - waited + 0.01f);
  }
  if (answer == "\r") answer.clear();
  store.keys.lastCommandKey = answer;
  return answer;
}

std::string menuPrompt(UiStore& store, std::string_view prompt) {
  Screen& screen = store.platform.screen();
  const LayoutRows& rows = store.program.rows;
  std::string line = " " + std::string(prompt) + " ? _" + std::string(40, ' ');
  screen.locate(25, 1);
  screen.print(line.substr(0, 80), false);
  frameRow(store, rows.h24, rows.h25less1, colour::promptFrame);
  std::string answer = waitKey(store);
  screen.locate(25, 1);
  screen.print(std::string(80, ' '), false);
  return answer;
}

void clearPromptRow(UiStore& store) {
  Screen& screen = store.platform.screen();
  const LayoutRows& rows = store.program.rows;
  screen.locate(23, 1);
  screen.print(std::string(79, ' '), false);
  frameRow(store, rows.h22 - 1, rows.h23, colour::promptFrame);
  screen.locate(23, 2);
}

void closePromptRow(UiStore& store) {
  Screen& screen = store.platform.screen();
  const LayoutRows& rows = store.program.rows;
  screen.locate(23, 1);
  screen.print(std::string(80, ' '), false);
  frameRow(store, rows.h22 - 1, rows.h23, screen.background());
}

void dropTypedAhead(UiStore& store) {
  Platform& platform = store.platform;
  while (platform.keyWaiting()) platform.readKey();
}

}  // namespace velt
