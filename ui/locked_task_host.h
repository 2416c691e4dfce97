// The locked task host: a frame handler with its own lock, made once at boot.
#pragma once

#include "engine/core/handlers.h"
#include "engine/core/mutex_record.h"

class LockedTaskHost final : public FrameHandler {
 public:
  LockedTaskHost();
  ~LockedTaskHost() override;

  MutexRecord lock;
};

// Null while absent; the dispatcher's teardown deletes the handler, which
// clears the pointer.
extern LockedTaskHost* gLockedTaskHost;

LockedTaskHost* ConstructLockedTaskHost(void* memory);
// Boot creator: allocate, construct, store (null when the allocation fails).
void CreateLockedTaskHost();
// Shutdown step: delete, clear (null pointer: only clears).
void DestroyLockedTaskHostSingleton();
