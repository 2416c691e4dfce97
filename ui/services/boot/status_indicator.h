// The small on-screen status indicator the content tasks show while they
// work: made with a mode, polled until ready, then torn down (the display
// slots rebuilt, its resources released, its storage freed by the owner).
//
// What it waits for lives above the services (the game manager's two
// display members and the front end's manager list); the boot installs
// those through StatusIndicatorHooks. Without hooks the indicator is ready
// at once.
#pragma once

#include <cstdint>

struct StatusIndicator {
  int32_t mode = 0;
  // The part bundle and the optional second resource; the bundle of parts
  // is not built yet, so both stay null and the bundle counts as loaded.
  void* bundle = nullptr;
  void* extra = nullptr;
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
// Non-zero once ready; a null indicator (its allocation failed) counts as
// ready so that its owner goes on.
uint32_t IsStatusIndicatorReady(const StatusIndicator* indicator);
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
