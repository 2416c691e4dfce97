// The start of the pre-fight introduction and the render thread's frame
// hook that the flow hands over: the hook is the address of one static
// record, set when it is due (no hook pending or current, the next
// sequence 9 and the boot registry not held). Game thread.
#pragma once

#include <cstdint>

// `StaticRenderHook`: the record whose address is the one hook handed over.
struct StaticRenderHookRecord {
  uint32_t words[4] = {};
};
extern StaticRenderHookRecord StaticRenderHook;
uintptr_t StaticRenderHookAddress();

// Starts the current introduction: the arena scene's set-up pass outside a
// network match, the introduction begun, every 'COPE' task off, the online
// session flagged, the cue state and the facade code of the introduction.
// The object is not read.
void StartIntroPresentation(void* object);
// The introduction's flag of the online session: from now on its published
// input word is the sampled one (only in a shared-frame match with a
// session).
void FlagOnlineSessionSampledInput();
int32_t IsRenderHookDue();
void SetRenderHook();
// Runs the object's finishing operation, then sets the hook when it is due.
void FinishWithRenderHook(void* object, void (*finish)(void* object));
