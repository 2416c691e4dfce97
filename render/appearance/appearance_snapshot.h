// Small pieces the game state uses around the character skins: the
// appearance snapshot handler (a frame handler that owns a working block of
// eleven cached appearance chunks and two saved copies of it, and scans the
// current participants for chunks that are missing), the resource entry
// loader, the notifying resource handle, and the colour preset copy.
//
// Mended: a block that could not be allocated is never read or written
// (the console takes all three as present).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/files/resource_handle.h"
#include "render/appearance/appearance_data.h"
#include "render/appearance/rig_support.h"

struct AppearanceDescriptor;
struct AppearanceRecord;
struct PachHandle;
struct SkinComponentEntry;

struct AppearanceChunk {
  uint32_t modeKey;   // compared with a descriptor's mode byte
  uint32_t fieldKey;  // compared with a descriptor's first 16-bit field
  uint8_t data[kAppearanceChunkDataBytes];
  uint32_t last;
};
static_assert(sizeof(AppearanceChunk) == kAppearanceChunkBytes);

// The game state's current state record (its GetCurrentStateModule: the
// state module while the game state is ready) as the drawing side sees it.
// The game state publishes it in gCurrentStateRecord (null while there is
// none); this layer may not call up into it.
extern std::atomic<CharacterStateObject*> gCurrentStateRecord;
const CharacterStateObject* GetAppearanceStateRecord();
// Participant entry i (GetItemEntry), null when absent or outside.
const AppearanceRecord* GetAppearanceParticipant(const CharacterStateObject* record, uint32_t i);
// Its appearance descriptor (StateArrayQueryB), null without one.
const AppearanceDescriptor* StateArrayQueryB(const CharacterStateObject* record, uint32_t i);

class AppearanceSnapshotHandler : public FrameHandler {
 public:
  // ConstructAppearanceSnapshotHandler: a frame handler of group 0; the
  // working block on heap A, the two saved blocks on heap B, all zeroed.
  AppearanceSnapshotHandler(uint32_t heapA, uint32_t heapB);
  // DestroyAppearanceSnapshotHandler: the three blocks freed.
  ~AppearanceSnapshotHandler() override;
  void Run() override;  // RunAppearanceSnapshotHandler

  uint32_t heapIndex;
  AppearanceChunk* workingBlock = nullptr;
  AppearanceChunk* savedBlocks[2] = {};
  uint32_t words[3] = {};
  uint32_t scanState = 0;  // 0 idle, 1 scanning, 2 one participant missing
  uint32_t status = 0;
  uint32_t participantIndex = 0;
};

AppearanceSnapshotHandler* ConstructAppearanceSnapshotHandler(void* memory, uint32_t heapA, uint32_t heapB);
AppearanceSnapshotHandler* DeleteAppearanceSnapshotHandler(AppearanceSnapshotHandler* handler,
                                                           uint32_t flags);
void RunAppearanceSnapshotHandler(AppearanceSnapshotHandler* handler);
// The working block into saved block i / saved block i into the working
// block (i = 0 or 1; nothing for another i or a missing block).
void SaveAppearanceSnapshot(AppearanceSnapshotHandler* handler, uint32_t i);
void RestoreAppearanceSnapshot(AppearanceSnapshotHandler* handler, uint32_t i);
uint32_t IsAppearanceSnapshotStatusOne(const AppearanceSnapshotHandler* handler);

// What a resource entry loader fills (the match's resource entry object).
class ResourceEntryTarget {
 public:
  virtual ~ResourceEntryTarget() = default;
  // ReallocHeldBlock44: the held block replaced by a copy of itself.
  virtual void ReallocHeldBlock() = 0;
  // LoadResourceEntries: the pack's entries loaded into the held block.
  virtual void LoadResourceEntries(const PachHandle* pack, uint32_t entryCount) = 0;
};

class ResourceEntryLoader : public ResourceHandle {
 public:
  // ConstructResourceEntryLoader: 15 entries, the last heap, no target.
  ResourceEntryLoader();
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;  // LoadResourceEntryPack

  uint32_t entryCount = kResourceEntryLoaderCount;
  uint32_t heapIndex;
  ResourceEntryTarget* target = nullptr;
  std::atomic<uint32_t> loaded{0};
};
// With the loader's heap: a pack on the blob, the target's held block
// renewed and filled, the loaded flag set. Nothing without a target.
uint32_t LoadResourceEntryPack(ResourceEntryLoader* loader, uint8_t* data, uint32_t size);
// A loader without a target counts as done (nothing will ever load it).
bool IsResourceEntryLoaderDone(const ResourceEntryLoader* loader);
ResourceEntryLoader* DeleteResourceEntryLoader(ResourceEntryLoader* loader, uint32_t flags);

// The listener of a notifying handle: its operation (slot 1) takes the
// loaded data and size (null and 0 when the file could not be read).
class NotifyingResourceListener {
 public:
  virtual ~NotifyingResourceListener() = default;
  virtual void OnResourceLoaded(const uint8_t* data, uint32_t size) = 0;
};

// The game state's item entries load their packs through one (the state
// module's pack loader): the listener is told once, then forgotten.
class NotifyingResourceHandle : public ResourceHandle {
 public:
  NotifyingResourceHandle() = default;                       // ConstructNotifyingResourceHandle
  ~NotifyingResourceHandle() override;                       // waits for a delivery under way
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;  // NotifyResourceLoaded
  // Released after the listener has run, so that a thread that sees no
  // listener also sees what the listener did.
  std::atomic<NotifyingResourceListener*> listener{nullptr};
};
// Stores the listener, then starts the load of the name.
void LoadNotifyingResourceHandle(NotifyingResourceHandle* handle, NotifyingResourceListener* listener,
                                 const char* name, void* argument);
// The listener hears (data, size) once and is then forgotten; answers 0.
// Mended: without a listener nothing is called.
uint32_t NotifyResourceLoaded(NotifyingResourceHandle* handle, const uint8_t* data, uint32_t size);
// Non-zero while a listener waits for its data.
uint32_t IsNotifyingHandleBusy(const NotifyingResourceHandle* handle);
NotifyingResourceHandle* DeleteNotifyingResourceHandle(NotifyingResourceHandle* handle, uint32_t flags);

// The 16-byte colour preset at position index into the component's eight
// 16-bit words (width, height, x, y, texture index, three spare). Mended: an
// index outside the table leaves it untouched.
void CopySkinColourPreset(const void* ignored, int32_t index, SkinComponentEntry* destination);
