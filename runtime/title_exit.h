// A player's close ends the program at once (a hard exit), but not before
// the title has told the other consoles it is going: the shell asks the
// title to end, the title's game thread leaves its frame loop, stops its
// online library and says so, and the hard exit waits (bounded) for that.
#pragma once

#include <chrono>

namespace zorn {

// The shell, at a close.
void RequestTitleExit();
// The title, as its frame loop starts: a close now waits for it.
void AttachTitleExit();
// The title, once per frame: true once a close asked it to end.
bool TitleExitRequested();
// The title, once its own shutdown of what others see has run (or its
// frame loop ended by itself).
void MarkTitleExitReady();
// The shell: true when no title is attached, or it said so within
// `timeout`.
bool WaitForTitleExit(std::chrono::milliseconds timeout);
void ResetTitleExitForTests();

}  // namespace zorn
