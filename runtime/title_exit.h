// A player's close ends the program with a hard exit, but not before the
// title has shut down: the shell asks the title to end, the title's game
// thread leaves its frame loop, stops its online library (the other
// consoles see this one leave), ends its scene and runs its shutdown, and
// the hard exit waits (bounded) for the title to say it is done.
#pragma once

#include <chrono>

namespace zorn {

// The shell, at a close.
void RequestTitleExit();
// The title, as its frame loop starts: a close now waits for it.
void AttachTitleExit();
// The title, once per frame: true once a close asked it to end.
bool TitleExitRequested();
// The title, once its shutdown has run (after a close or a normal end).
void MarkTitleExitReady();
// The shell: true when no title is attached, or it said so within
// `timeout`.
bool WaitForTitleExit(std::chrono::milliseconds timeout);
void ResetTitleExitForTests();

}  // namespace zorn
