// The profile operation the sign-in prompt runs once a player's profile
// was taken: the read of that player's profile settings, started for the
// user, polled until it completed and answering whether it succeeded.
#pragma once

#include <cstdint>

#include "screens/profile/profile_manager.h"
#include "screens/profile_settings_reader.h"

class ProfileSettingsOperation final : public ProfileHandlerOperation {
 public:
  // The reader's buffers come from the profile family's heap category.
  explicit ProfileSettingsOperation(int32_t heapCategory) : reader(heapCategory) {}
  ~ProfileSettingsOperation() override = default;

  // Reads the user's profile settings; a start without a user reads the
  // active player's (the game root's first word), none when there is none.
  void Start() override;
  void StartForUser(int32_t user) override;
  // 1 once the read completed, or when it could not be started.
  uint32_t Finished() override;
  // 1 when the read was started and completed without an error.
  uint32_t Succeeded() override;

  ProfileSettingsReader reader;
  uint32_t started = 0;
};

// Creates the operation on the heap category and installs it in the
// manager (the boot's step after the manager).
void InstallProfileSettingsOperation(ProfileManager* manager, int32_t heapCategory);
