// Reading a password at a prompt: up to five characters (an extended key
// adds both of its characters), in upper case. What is typed never reaches
// the terminal: each character is shown as a mask, black on black.
#pragma once

#include <optional>
#include <string>

#include "core/shell_state.h"

namespace orb {

enum class EscKey { CANCELS, COUNTS };
// A prompt checking a password takes every key; a new password is made of
// letters and digits only, the other keys dropped without a sound.
enum class EntryKeys { ANY, LETTERS_AND_DIGITS };
// nullopt when Esc cancelled the entry.
std::optional<std::string> readPasswordEntry(Shell& shell, int row, int column, EscKey esc,
                                             EntryKeys keys = EntryKeys::ANY);

// "Password :  ....." with the blinking pointers either side of it.
void drawPasswordPrompt(Shell& shell, int row, int textColumn, int leftPointer, int rightPointer);

}  // namespace orb
