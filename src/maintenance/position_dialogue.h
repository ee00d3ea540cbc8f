// The dialogue that Move and Swap share on rows 22 to 24 of the main menu:
// two position numbers, typed or clicked on the menu's list, then Save,
// Store or Cancel.
#pragma once

#include <optional>

#include "core/shell_state.h"

namespace orb {

struct PositionDialogue {
  const char* explanation;    // row 23
  const char* firstPrompt;    // at (22, 3)
  const char* secondPrompt;   // at (22, 20)
  const char* storeRefusal;   // row 24, when a submenu is involved in a Store
  bool explanationFirst;      // Move writes row 23 before row 24, Swap after
  bool blinkingAnswerLetters;
};

inline constexpr PositionDialogue MOVE_DIALOGUE{
    "Allows you to move menu entries. Move blanks old, overwrites new position.",
    "Move from: ",
    "Move to: ",
    "Menu Position Move with Sub Menus attached not possible. Any Key to return.",
    true,
    false};

inline constexpr PositionDialogue SWAP_DIALOGUE{
    "Allows you to swap menu entries. Position contents will be exchanged.",
    "Swap No: ",
    "with No: ",
    "Menu Position Swap with Sub Menus attached not possible. Any Key to return.",
    false,
    true};

enum class Answer { SAVE, STORE };

struct PositionChoice {
  int first = 0;
  int second = 0;
  Answer answer = Answer::SAVE;
};

// nullopt when the user left with Esc or Cancel: nothing is to change.
// Store is only answered when neither position carries a submenu.
std::optional<PositionChoice> runPositionDialogue(Shell& shell, const PositionDialogue& texts);

}  // namespace orb
