// The one-line prompt on row 25, the key waits of the menus, and the prompt row 23.
#pragma once

#include <string>
#include <string_view>

namespace velt {

struct UiStore;

// The key text upper-cased as a whole (an extended key's scan code of a lower-case letter becomes
// the code of the upper-case letter, so scan code 104 acts as 72).
std::string upperKeyText(std::string_view key);

// Writes " prompt ? _" on row 25 framed in light cyan, waits for one key (waitKey) and blanks the
// row. Returns the upper-cased key text, empty after 15 seconds or on Enter.
std::string menuPrompt(UiStore& store, std::string_view prompt);

// Waits for one key, upper-cased; empty after 15 seconds or when Enter is pressed. The answer is
// also kept as the last command key.
std::string waitKey(UiStore& store);

// Blanks row 23, frames it in light cyan and leaves the cursor at row 23, column 2 for a prompt.
void clearPromptRow(UiStore& store);

// Blanks row 23 and erases its frame.
void closePromptRow(UiStore& store);

// A command refused before it asked its questions (its notice is up): the keys already typed for
// them are dropped, so that no answer runs as commands.
void dropTypedAhead(UiStore& store);

}  // namespace velt
