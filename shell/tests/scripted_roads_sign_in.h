// The road of a player whose profile the console could not read as the
// game started: the front end's sign-in prompt waits for a press, the press
// reads the profile again and the front end goes on to the new player's
// screens.
#pragma once

#include <string>

#include "shell/tests/scripted_roads_start.h"

namespace scripted_roads {

// The console fails the start-up's read of the profile's settings (the
// road's flags); the player has an online identity, so the prompt finds the
// pressing player's profile ready without the console's sign-in screen.
inline constexpr char kSignInPromptFlags[] =
    "--log_level=debug --online_xuid=0x0009000000000101 --online_name=Alice --profile_read_fails=1";
inline constexpr char kSignInPromptWait[] = "wait screen sign_in";
// A on the first controller, counted from the prompt's waiting for a press;
// the close, from the new player's screens' taking presses.
inline constexpr ScriptPress kSignInPromptPress[] = {{20, "A"}};
inline constexpr int kSignInPromptCloseAfter = 30;
inline std::string SignInPromptScript() {
  std::string script;
  AppendTitlePresses(&script, kOnlineTitlePressAfter);
  AppendWait(&script, kSignInPromptWait);
  AppendPressesAfterWait(&script, kSignInPromptPress);
  AppendWait(&script, kSetBWait);
  AppendCloseAfterWait(&script, kSignInPromptCloseAfter);
  return script;
}

}  // namespace scripted_roads
