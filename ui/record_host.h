// The record host: made by the video boot on a heap of its own.
#pragma once

#include <cstdint>

// The host's query interface: the service the record queries reach. The
// services that provide one install it; the host has none before.
class RecordHostInterface {
 public:
  virtual ~RecordHostInterface() = default;
  virtual uint32_t Query(uint32_t id, uint32_t code) = 0;
  virtual uint32_t QueryB(uint32_t id, uint32_t code) = 0;
  // The forwarded query of slot 5 (no result).
  virtual void ForwardedQuery(uint32_t id, uint32_t a, uint32_t b) = 0;
};

// The host's member object: three steps the facade reaches.
class RecordHostMember {
 public:
  virtual ~RecordHostMember() = default;
  virtual void StepA() = 0;
  virtual void StepB() = 0;
  virtual void StepC() = 0;
};

class RecordHost {
 public:
  explicit RecordHost(uint32_t heapIndex);
  virtual ~RecordHost();
  RecordHost(const RecordHost&) = delete;
  RecordHost& operator=(const RecordHost&) = delete;

  uint32_t heapIndex;  // the heap it lives on
  // The four percentage slots of the cue service's volumes (100 at start).
  uint32_t percentSlots[4] = {100, 100, 100, 100};
  uint32_t firstValue = 0;
  uint32_t idWord = 0;  // the second value: the id the queries pass
  uint32_t active = 0;
  uint32_t followingWord = 0;
  RecordHostInterface* queryInterface = nullptr;
  RecordHostMember* member = nullptr;
};

// Stores value in slot (below 4) when it is at most 100 and answers 1; else
// changes nothing and answers 0.
uint32_t SetPercentSlot(RecordHost* host, uint32_t slot, uint32_t value);

// Null while absent.
extern RecordHost* gRecordHost;

// When the record host does not exist, allocates it on the given heap,
// constructs it and stores it (null when the allocation fails); the caller's
// heap index is restored.
void CreateRecordHost(uint32_t heapIndex);
// Deletes the record host and clears the pointer.
void DestroyRecordHost();

// The interface's answer for (id word, code), or 0xFFFF without a host or
// an interface.
uint32_t RecordHostQuery(uint32_t code);
// The same through the interface's next operation; 0xFFFF without one.
uint32_t RecordHostQueryB(uint32_t code);
// first value = a, id word = b, active 1, the following word 0; 1, or 0
// without a host.
uint32_t RecordHostActivate(uint32_t a, uint32_t b);
// active 0; 1, or 0 without a host.
uint32_t RecordHostDeactivate();
// One of the member's three steps when the host holds a member; 1 when the
// host exists, else 0.
uint32_t RecordHostStepA();
uint32_t RecordHostStepB();
uint32_t RecordHostStepC();
// The interface's forwarded query with the id word, a and b; nothing
// without a host or an interface.
void RecordHostInterfaceSlot5(uint32_t a, uint32_t b);

// The record host as the in-game screens reach it (null while absent).
inline RecordHost* GetRecordHost() { return gRecordHost; }
// The host's action check: one query with (id word, value); when the
// host's state word (`active`) is 2 its pending word (`followingWord`) is
// cleared and a second query goes out with (id word, 0xFFFF); the state
// word ends 0 in every case. Nothing without a host.
void FacadeActionCheck(RecordHost* host, uint32_t value);
// The host's service interface: start a cue (its 16-bit handle, 0xFFFF
// without the interface), ask whether a cue still runs (0 without it),
// stop a cue (nothing without it).
uint32_t CallVirtualSlot2At12(RecordHost* host, uint32_t id);
uint32_t CallVirtualSlot3At12(RecordHost* host, uint32_t handle);
void CallVirtualSlot5At12(RecordHost* host, uint32_t handle, uint32_t flag);
