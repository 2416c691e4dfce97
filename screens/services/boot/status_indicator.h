// The small on-screen status indicator the content tasks show while they
// work: made with a mode, polled until ready, then torn down (the display
// slots rebuilt, its resources released, its storage freed by the owner).
//
// It loads a bundle of seven parts of the service overlay's pack and
// selects the content screens' locator set. The rest of what it waits for
// lives above the services (the game manager's two display members and the
// front end's manager list); the boot installs those through
// StatusIndicatorHooks. Without hooks only the bundle is waited for.
//
// A pack that nothing can read (no file service runs) is named once in the
// log and the bundle settles with every part empty: the indicator then
// draws nothing rather than keeping its content task waiting for ever. A
// missing pack does the same through the file service's failed read.
#pragma once

#include <cstdint>

#include "engine/files/part_bundle.h"

struct StatusIndicator {
  int32_t mode = 0;
  // Null when its allocation failed (nothing to wait for then).
  PartBundle* bundle = nullptr;
  // A second resource waited for after the bundle; nothing in the game sets
  // it.
  ResourceHandle* extra = nullptr;
};

struct StatusIndicatorHooks {
  // Reload the game manager's two display members for the indicator.
  void (*start)(int32_t mode) = nullptr;
  // The manager list's and both display members' ready words, ANDed (a
  // missing game manager counts as ready).
  uint32_t (*ready)() = nullptr;
  // Rebuild the front end's display slots (RebuildDisplaySlots).
  void (*rebuildDisplaySlots)() = nullptr;
};
void SetStatusIndicatorHooks(const StatusIndicatorHooks& hooks);
const StatusIndicatorHooks& GetStatusIndicatorHooks();

StatusIndicator* StatusIndicatorInit(void* memory, int32_t mode);
// Non-zero once ready: the bundle (then `extra`, when present) loaded, and
// the hooks' words. A null indicator (its allocation failed) counts as ready
// so that its owner goes on.
uint32_t IsStatusIndicatorReady(const StatusIndicator* indicator);
// The sizes of the indicator's parts as last bound (0: missing or not yet
// bound), for the drawing that will read them.
uint32_t StatusIndicatorPartSize(int32_t part);
// Deletes what the indicator holds; the caller frees the indicator.
void ReleaseStatusIndicator(StatusIndicator* indicator);

// The content tasks' pair: on the last heap, 12 bytes, constructed with the
// mode (null when the allocation fails); and the tear-down that rebuilds the
// display slots, releases and frees the indicator and clears the pointer.
StatusIndicator* CreateTaskStatusIndicator(int32_t mode);
void TearDownTaskStatusIndicator(StatusIndicator** indicator);
// The same without the display-slot rebuild, for an owner that goes away
// while its indicator is up (the screen it would rebuild may be gone too).
void FreeTaskStatusIndicator(StatusIndicator** indicator);
