// A player's close ends the program with a hard exit, but not before the
// title has shut down: the shell asks the title to end, the title's game
// thread leaves its frame loop, stops its online library (the other
// consoles see this one leave), ends its scene and runs its shutdown, and
// the hard exit waits (bounded) for the title to say it is done.
#pragma once

#include <chrono>
#include <functional>

namespace zorn {

// The shell, at a close.
void RequestTitleExit();
// The title, as its frame loop starts: a close now waits for it.
void AttachTitleExit();
// The title, once per frame: true once a close asked it to end.
bool TitleExitRequested();
// The title, once its shutdown has run (after a close or a normal end).
void MarkTitleExitReady();
// The title, at a close that finds work it finishes first (a save under
// way): the shell's wait for it grows by `extra`.
void ExtendTitleExitWait(std::chrono::milliseconds extra);
// The title, as that wait begins: what it finishes is left once `bound`
// has passed from now, and the shell's own wait for storage writes at the
// exit then takes no more than what is left of it (StorageWaitAtExit).
void BoundTitleCloseWait(std::chrono::milliseconds bound);
// The shell, at the exit: how long to wait for storage writes still in
// progress: `usual`, or what is left of the title's close bound when one
// was set (none once it has passed).
std::chrono::milliseconds StorageWaitAtExit(std::chrono::milliseconds usual);
// The shell: true when no title is attached, or it said so within
// `timeout` and what ExtendTitleExitWait added. While it waits, `meanwhile`
// (when given) runs every `every`, on the waiting thread (the window goes
// on painting the title's frames).
bool WaitForTitleExit(std::chrono::milliseconds timeout, const std::function<void()>& meanwhile = {},
                      std::chrono::milliseconds every = std::chrono::milliseconds(16));
void ResetTitleExitForTests();

}  // namespace zorn
