#include "screens/profile/profile_settings_operation.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"

// The start-up flow begins the read without naming a user: it is the
// active player's, the pad the title's press took (none: nothing is read).
void ProfileSettingsOperation::Start() {
  const GameRoot* root = GetGameRoot();
  StartForUser(root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1);
}

void ProfileSettingsOperation::StartForUser(int32_t user) {
  started = 0;
  if (user < 0 || user > 3) return;
  started = ReadProfileSettings(&reader, user, user) ? 1 : 0;
}

uint32_t ProfileSettingsOperation::Finished() {
  if (started == 0) return 1;
  return reader.PollProfileSettings() != 0 ? 1 : 0;
}

uint32_t ProfileSettingsOperation::Succeeded() { return started != 0 && !reader.HasReadFailed() ? 1 : 0; }

void InstallProfileSettingsOperation(ProfileManager* manager, int32_t heapCategory) {
  if (manager == nullptr) return;
  // The profile family's heap (braces: with parentheses around the cast
  // this would declare a function and select nothing).
  const ScopedThreadHeap heap{uint32_t(heapCategory)};
  InstallProfileOperation(manager, NewHeapObject<ProfileSettingsOperation>(heapCategory));
}
