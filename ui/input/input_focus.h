// The front end's input level: 0 at start; the game manager's flows raise
// it while one of them holds the input, and the pad readers compare their
// own level with it. One atomic word (`PadInputHold` of the game manager's
// facade), defined here so that the pad readers below the game manager can
// read it.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> PadInputHold;
inline constexpr std::atomic<int32_t>& InputFocusLevel = PadInputHold;
// The pad-input filter word the title screen clears on its reset.
inline constexpr std::atomic<int32_t>& PadInputFilterWord = PadInputHold;

// Whether the console's system UI (the profile manager's sign-in and the
// like) is showing: the pad readers then read nothing. The profile manager
// sits above the input and installs its query when it is made; without a
// query the UI is not showing.
using SystemUiQuery = int32_t (*)();
void SetSystemUiQuery(SystemUiQuery query);
int32_t IsSystemUiShowing();
