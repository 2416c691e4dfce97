// The shared data holder: six slots of unpacked tables that three shared
// data resources (kinds 0, 1 and 4) fill from fixed files, and that the
// stage's object tasks read (slot 2 takes the stage's object records).
// Requested and released by the arena scene; the tables load on the file
// layer's thread and are published into their slot.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

struct SharedDataHolder {
  uint8_t* slots[6];
};

// Null while absent.
extern SharedDataHolder* gSharedDataHolder;

// The arena scene's request flags (its load-request object): one word per
// slot, 1 while that slot's data is requested. The bout's build waits while
// word 0 is set and slot 0 is still empty.
extern uint32_t gSharedDataRequests[6];
// Word 0 of the request flags: non-zero while slot 0's data is requested.
int32_t SharedDataRequested();

// Clears the six request flags; makes the holder with empty slots.
void CreateSharedDataHolder(uint32_t* flags);
// Kinds 0 and 1 start a resource when their slot is empty, kind 4 always;
// flag[kind] = 1 for kinds 0..5. Answers the resource started (owned by
// the file layer's completion: it is not kept), or null.
ResourceHandle* RequestSharedData(uint32_t* flags, int32_t kind);
// flag[index] = 0; the slot's table freed and cleared.
void ReleaseSharedData(uint32_t* flags, int32_t index);
// All flags 0; slots 0, 1, 4 and 5 freed and cleared.
void ReleaseAllSharedData(uint32_t* flags);
void DestroySharedDataHolder(uint32_t* flags);

// A shared data resource of kind 0, 1 or 4: loads its file and publishes the
// file's entry 0, unpacked on heap 11, into its slot.
class SharedDataResource : public ResourceHandle {
 public:
  explicit SharedDataResource(int32_t kind);
  ~SharedDataResource() override;
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;  // OnSharedDataLoaded
  int32_t kind;
};

// The holder's preparation: every slot empty, the first word the given one.
void RegisterHandlerA(SharedDataHolder* holder, uint32_t word);
// The three kinds' constructors on memory of a resource (null memory: null).
SharedDataResource* InitSharedDataResourceA(void* memory);
SharedDataResource* InitSharedDataResourceB(void* memory);
SharedDataResource* InitSharedDataResourceC(void* memory);

// Prepares an unpacked table in place (the shared data's own fix-up);
// installed by its owner, null until then (the table is kept as unpacked).
inline void (*gFillSkmySbmyRecord)(uint8_t* table) = nullptr;
