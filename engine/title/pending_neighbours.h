// Operations of subsystems that are not built yet, in the least form the
// boot, the frame loop and the sequence switching need from them: the
// sequences of the front end, the match and the system services, the cue
// service and the online front end; the online layer, profile, notification
// and actor queries read the boot-created objects. Each is replaced by the
// real one when its subsystem lands.
#pragma once

#include <cstdint>

#include "engine/sequence.h"

// Sequences built by the switching; each becomes current when constructed.
class SystemSequence8 final : public Sequence {  // id 8
 public:
  SystemSequence8();
};

void ConstructSequence8(void* memory);

// Boot of the services.
class SystemSequenceListener final : public SequenceListener {
 public:
  void OnSequenceChange() override {}
};
// Creates the indexed registry with eight entries.
void InitFontRegistry();
// Makes the player-record store (kept when it exists) and runs its
// initialisers, then clears the game statics and the game root's last part.
void ResetGameState(uint32_t mode);

// System files: prepared by the boot loader before it loads. Prepare
// answers 0 while the directory index is not loaded; SetUp then loads it
// and sets the index-ready flag.
uint32_t PrepareSystemFiles();
void SetUpSystemFiles();
uint32_t DirectoryIndexReady();
// The file layer's shutdown takes the index with it.
void ClearDirectoryIndexReady();

// System services: 0 without the hub.
uint32_t SystemServiceAlert();
// The notification service's word the pump and the relaunch read.
uint32_t NotificationServiceWord();
// The profile manager's active user (0 without a manager or its handler).
uint32_t ProfileActiveUser();
