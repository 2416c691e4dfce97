/*
 * Runs the game's storage requests one at a time, on the manager's own thread or on a caller's
 * thread between frames. A caller sets the buffers, slot number and other parameters, then posts a
 * code with StorageRequest; RunPendingRequest passes it to the content and slot functions, which
 * report through status, and clears pending last. While pending is nonzero a further post is
 * refused, and the parameters must be left alone because their setters take no lock. The code also
 * lays out the config block of names and formats, and keeps the replaceable services behind a
 * mutex.
 */
#include "engine/storage/storage_manager.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/records/state_records.h"
#include "engine/storage/storage_data.h"
#include "engine/text/string_utils.h"
#include "engine/text/text_table.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"

// Set only once a manager with a working thread exists. It may be null, which StorageRequest and
// the setters accept.
StorageManager* gStorageManager = nullptr;

namespace {

StorageServices gServices;
bool gServicesInstalled = false;
std::mutex gServicesMutex;

// The offsets follow from the field widths: 13 for the root name plus 42 for the main-save name is
// 55, and each group takes 42 + 128 = 170. Four groups end at 55 + 4 * 170 = 735, which is
// kConfigSize, so a changed width moves everything after it.
constexpr uint32_t kRootOffset = 0;
constexpr uint32_t kMainNameOffset = 13;
constexpr uint32_t kGroupOffset = 55;
constexpr uint32_t kGroupStride = 170;
constexpr uint32_t kGroupDisplayOffset = 42;

// Reads a terminated text from a fixed field of the config block.
const char* ConfigText(const StorageManager* m, uint32_t offset) {
  // The result points into the config block, so it is valid only as long as that block is.
  return m && m->config ? reinterpret_cast<const char*>(m->config + offset) : "";
}

// A saved state record is the state module's stored form: its header and
// its checksum both count, and a record shorter than that form is refused
// before it is read.
bool CheckSavedStateRecord(const uint8_t* record, uint32_t size) {
  // The size is tested before CheckPlayerStateRecord because that call gets no length and could
  // not tell a short buffer itself.
  return record != nullptr && size >= PlayerStateRecordLayout::kSize && CheckPlayerStateRecord(record) != 0;
}

// Gives every service a callable, which is what lets SetStorageServices fill gaps from it.
StorageServices DefaultServices() {
  StorageServices s;
  s.getText = [](uint32_t id) -> const char* {
    // The table is looked up at each call, so one installed after the services is still used.
    // Without it, any id other than the main save's yields the prefix text.
    if (gTextTable) return gTextTable->GetText(id);
    return id == storage_data::kMainSaveTextId ? storage_data::kMainSaveTextFallback
                                               : storage_data::kSlotPrefixTextFallback;
  };
  s.stateRecordCheck = &CheckSavedStateRecord;
  s.mainSaveCheck = [](const uint8_t*, uint32_t) { return true; };
  s.getDate = [](int* y, int* mo, int* d) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    *y = now.wYear;
    *mo = now.wMonth;
    *d = now.wDay;
  };
  s.dayBeforeMonth = [] { return false; };
  return s;
}

}  // namespace

namespace storage_data {

// For group 2 the file format lands at 55 + 340 = 395 and the display format at 437.
std::array<uint8_t, kConfigSize> MakeDefaultStorageConfig() {
  std::array<uint8_t, kConfigSize> c{};
  auto put = [&](uint32_t offset, uint32_t width, const char* text) {
    // At most width - 1 characters are copied into a zeroed block, so each field keeps a
    // terminator even if its text is cut.
    std::strncpy(reinterpret_cast<char*>(c.data() + offset), text, width - 1);
  };
  put(kRootOffset, 13, kRootName);
  put(kMainNameOffset, 42, kMainSaveFileName);
  for (uint32_t g = 0; g < 4; ++g) {
    put(kGroupOffset + kGroupStride * g, 42, kGroupFileFormats[g]);
    put(kGroupOffset + kGroupStride * g + kGroupDisplayOffset, 128, kGroupDisplayFormats[g]);
  }
  return c;
}

}  // namespace storage_data

// Empty members are replaced by defaults, so the storage code can call any service without testing
// it; calling an empty std::function would throw.
void SetStorageServices(const StorageServices& services) {
  std::lock_guard lock(gServicesMutex);
  StorageServices d = DefaultServices();
  gServices = services;
  if (!gServices.getText) gServices.getText = d.getText;
  if (!gServices.stateRecordCheck) gServices.stateRecordCheck = d.stateRecordCheck;
  if (!gServices.mainSaveCheck) gServices.mainSaveCheck = d.mainSaveCheck;
  if (!gServices.getDate) gServices.getDate = d.getDate;
  if (!gServices.dayBeforeMonth) gServices.dayBeforeMonth = d.dayBeforeMonth;
  gServicesInstalled = true;
}

bool StorageServicesInstalled() {
  std::lock_guard lock(gServicesMutex);
  return gServicesInstalled;
}

void ResetStorageServices() {
  std::lock_guard lock(gServicesMutex);
  gServices = DefaultServices();
  gServicesInstalled = false;
}

const StorageServices& GetStorageServices() {
  std::lock_guard lock(gServicesMutex);
  // An empty getText means that no set was ever stored, since both Set and Reset leave it filled.
  // The defaults are then put in on first use.
  if (!gServices.getText) gServices = DefaultServices();
  return gServices;
}

const char* StorageRootName(const StorageManager* m) { return ConfigText(m, kRootOffset); }
const char* StorageMainSaveName(const StorageManager* m) { return ConfigText(m, kMainNameOffset); }
const char* StorageGroupFileFormat(const StorageManager* m, uint32_t g) {
  // The mask keeps the offset inside the block: group 4 wraps to group 0.
  return ConfigText(m, kGroupOffset + kGroupStride * (g & 3));
}
const char* StorageGroupDisplayFormat(const StorageManager* m, uint32_t g) {
  return ConfigText(m, kGroupOffset + kGroupStride * (g & 3) + kGroupDisplayOffset);
}

// The entry is replaced even when the caller supplies a record, so the thread runs
// StorageManagerLoop in every case.
ThreadParams StorageManager::WithLoop(const ThreadParams* params) {
  ThreadParams p = params
                       ? *params
                       : ThreadParams{storage_data::kThreadStackSize, nullptr, storage_data::kThreadProcessor,
                                      storage_data::kThreadPriority, storage_data::kThreadName};
  p.entry = &StorageManagerLoop;
  return p;
}

// The config block is kept by pointer, not copied, and must outlive the manager. The thread starts
// suspended, which is why selectorTimeoutMs can still be set after it has been created.
StorageManager::StorageManager(const ThreadParams* params, const uint8_t* configBlock) : config(configBlock) {
  ThreadParams p = WithLoop(params);
  CreateThreadObject(this, &p);
  selectorTimeoutMs = storage_data::kSelectorTimeoutMs;
}

StorageManager::~StorageManager() {
  // The stop is set before the thread is resumed or waited for. The loop tests it between
  // requests, so a request already running is finished first.
  stop_ = true;
  if (threadHandle) {
    // A thread never resumed is let run so that it can see the stop.
    if (!resumed_.exchange(true)) ResumeEngineThread(this);
    // The thread uses this object's members, so they must not be destroyed until it has ended.
    WaitForSingleObject(threadHandle, INFINITE);
  }
  if (gStorageManager == this) gStorageManager = nullptr;
}

// The exchange lets only the first caller resume the thread, whether that is a repeated call here
// or the destructor.
void StorageManager::Resume() {
  if (!resumed_.exchange(true)) ResumeEngineThread(this);
}

DWORD StorageManagerLoop(void* manager) {
  static_cast<StorageManager*>(manager)->ThreadBody();
  return 0;
}

void StorageManager::ThreadBody() {
  RegisterHeapThread(GetCurrentThreadId());
  while (!stop_) {
    {
      // Taken around the check and the run, so that the order to leave the
      // requests to the game thread never meets a request half done here.
      std::lock_guard run(requestRunLock);
      if (pending.load() != 0 && !requestsBetweenFrames.load()) {
        RunPendingRequest();
        // Goes back to the stop test without sleeping, so a request posted meanwhile is taken at
        // once.
        continue;
      }
    }
    // Sleeps outside the block above, so requestRunLock is free while the thread idles. A new
    // request may wait about 16 ms before it is noticed.
    Sleep(16);
  }
}

// The calls below set status themselves; the steps written out here set it only on success, so a
// failure keeps what the called function left.
void StorageManager::RunPendingRequest() {
  if (pending.load() == 0) return;
  // A selector that waits for the player goes on where it stopped.
  if (selectorWait.phase == SelectorWait::kIdle) status = StorageRunning;
  StorageManager* m = this;
  switch (requestCode) {
    case kStorageFindMainSave:
      FindMainSave(m);
      break;
    case kStorageSaveMain:
    case kStorageSaveMainAlt:
      SaveMainContent(m);
      break;
    case kStorageLoadMain:
    case kStorageLoadMainAlt:
      LoadMainContent(m);
      break;
    // Sets no result: status stays StorageRunning and only pending shows that the request has
    // ended. An unknown code behaves the same way.
    case kStorageNothing:
      break;
    case kStorageSelectDevice:
    case kStorageSelectDeviceThenData:
      // Still waiting for the player: the request stays posted.
      if (!SelectStorageDevice(m, requestCode == kStorageSelectDeviceThenData)) return;
      break;
    case kStorageAutoSelectMain:
      AutoSelectMainSave(m);
      break;
    case kStorageReadDeviceData:
      ReadDeviceData(m);
      break;
    case kStorageSeekFromCurrent:
      // Method 1 moves from the current position and method 0, used below, from the start of the
      // file.
      if (SeekContentFile(m, 1, seekOffset)) status = StorageReadDone;
      break;
    case kStorageSeekFromStart:
      if (SeekContentFile(m, 0, seekOffset)) status = StorageReadDone;
      break;
    case kStorageScanGroupA:
      ScanSlotGroup(m, 0);
      break;
    case kStorageScanGroupB:
      ScanSlotGroup(m, 1);
      break;
    case kStorageScanGroupC:
      ScanSlotGroup(m, 2);
      break;
    case kStorageScanGroupD:
      ScanSlotGroup(m, 3);
      break;
    case kStorageCreateGroupA:
      CreateSlotContent(m, 0);
      break;
    case kStorageCreateGroupB:
      CreateSlotContent(m, 1);
      break;
    case kStorageCreateGroupC:
      CreateSlotContent(m, 2);
      break;
    case kStorageCreateGroupD:
      CreateSlotContent(m, 3);
      break;
    case kStorageOpenGroupA:
      OpenSlotContent(m, 0);
      break;
    case kStorageOpenGroupB:
      OpenSlotContent(m, 1);
      break;
    case kStorageOpenGroupC:
      OpenSlotContent(m, 2);
      break;
    case kStorageOpenGroupD:
      OpenSlotContent(m, 3);
      break;
    case kStorageCloseGroupA:
    case kStorageCloseGroupB:
    case kStorageCloseGroupC:
    case kStorageCloseGroupD:
    // Shares the close, but CloseSlotContent looks at requestCode and sets no status of its own
    // for this code.
    case kStorageCloseIgnoringFailure:
      CloseSlotContent(m);
      break;
    // Group B has no plain write or read code; its place in the numbering is taken by the two seek
    // requests below.
    case kStorageWriteGroupA:
    case kStorageWriteGroupC:
    case kStorageWriteGroupD:
      if (WriteContentFile(m, writeBuffer, writeSize)) status = StorageWritten;
      break;
    case kStorageReadGroupA:
    case kStorageReadGroupC:
    case kStorageReadGroupD:
      if (ReadContentFile(m, readBuffer, readSize)) status = StorageReadDone;
      break;
    case kStorageSeekAndWrite:
      SeekAndWrite(m);
      break;
    case kStorageSeekAndRead:
      SeekAndRead(m);
      break;
    case kStorageDeleteContent:
    case kStorageDeleteContentAlt:
      DeleteContent(m);
      break;
    case kStorageCheckGroupD:
      CheckSlotGroup(m);
      break;
    case kStorageDeleteUnreadableGroupD:
      DeleteUnreadableSlots(m);
      break;
    default:
      break;
  }
  // Cleared after the result is in status, so a caller that sees pending at 0 can read the
  // outcome. The lock is the one StorageRequest posts under.
  std::lock_guard guard(lock);
  pending = 0;
}

// The thread is still suspended on return, so requests wait until Resume is called, unless they
// are run between frames. Null means that memory or the thread could not be had.
StorageManager* CreateStorageManager(const ThreadParams* threadParams, const uint8_t* config) {
  auto* m = new (std::nothrow) StorageManager(threadParams, config);
  if (!m) return nullptr;
  if (m->threadHandle == nullptr) {
    // Its requests would wait for ever: the game goes on without storage.
    EngineLog().error("storage manager: its thread could not be created (error {}); saving is unavailable",
                      GetLastError());
    // With no thread handle the destructor skips its wait.
    delete m;
    return nullptr;
  }
  gStorageManager = m;
  return m;
}

void DestroyStorageManager() {
  delete gStorageManager;
  gStorageManager = nullptr;
}

// Answers 1 when the request was taken and 0 when there is no manager or another request is still
// pending; nothing is queued, so the caller has to post again.
uint32_t StorageRequest(StorageManager* m, uint32_t code, uint32_t userIndex) {
  if (!m) return 0;
  std::lock_guard guard(m->lock);
  if (m->pending.load() != 0) return 0;
  m->requestCode = code;
  m->userIndex = userIndex;
  // Stored last because the thread tests pending without taking this lock: once it sees 1, the
  // code and user index are in place.
  m->pending = 1;
  return 1;
}

// A request waiting for the player counts as not in flight although it is still posted, so
// StorageRequest refuses a new one even while this answers 0.
uint32_t StorageRequestInFlight(const StorageManager* m) {
  return m != nullptr && m->pending.load() != 0 && !m->awaitsPlayer.load() ? 1 : 0;
}

void StorageRunRequestsBetweenFrames(StorageManager* m) {
  if (m == nullptr) return;
  // A request the thread already took is finished first: from then on only
  // the caller performs them.
  std::lock_guard run(m->requestRunLock);
  m->requestsBetweenFrames = true;
}

uint32_t StorageRunPostedRequest(StorageManager* m) {
  // Pending is read here before the lock is held, and RunPendingRequest tests it again. The answer
  // is also 1 when a selector request ran but stays posted.
  if (m == nullptr || !m->requestsBetweenFrames.load() || m->pending.load() == 0) return 0;
  std::lock_guard run(m->requestRunLock);
  m->RunPendingRequest();
  return 1;
}

// Only the pointer is kept, so the buffer must stay alive until the request has ended. The same
// holds for the read buffer, the slot table and the slot marks.
void StorageSetWriteBuffer(StorageManager* m, const void* buffer, uint32_t size) {
  if (!m) return;
  m->writeBuffer = buffer;
  m->writeSize = size;
}
void StorageSetReadBuffer(StorageManager* m, void* buffer, uint32_t size) {
  if (!m) return;
  m->readBuffer = buffer;
  m->readSize = size;
}
void StorageSetRequiredBytes(StorageManager* m, uint64_t bytes) {
  if (m) m->requiredBytes = bytes;
}
// Reports the device data last fetched, without asking the device again.
uint64_t StorageGetDeviceFreeBytes(StorageManager* m) { return m ? m->deviceData.ulDeviceFreeBytes : 0; }
XCONTENT_DATA* StorageGetCurrentContent(StorageManager* m) { return m ? &m->current : nullptr; }
void StorageSetSlotNumber(StorageManager* m, int32_t n) {
  if (m) m->slotNumber = n;
}
void StorageSetSlotTable(StorageManager* m, SaveSlotTable* table) {
  if (m) m->slotTable = table;
}
void StorageSetSlotMarks(StorageManager* m, SlotCheckMarks* marks) {
  if (m) m->slotMarks = marks;
}
// Unlike the buffers, the text is copied, cut to fit slotName, so the caller may release it at
// once.
void StorageSetSlotName(StorageManager* m, const char* text) {
  if (m) CopyStringSafe(m->slotName, sizeof m->slotName, text);
}
void StorageSetPrefixMode(StorageManager* m, uint32_t value) {
  if (m) m->prefixMode = value;
}
void StorageSetPrefixVariant(StorageManager* m, uint32_t value) {
  if (m) m->prefixVariant = value;
}
void StorageSetDirectPackage(StorageManager* m, uint32_t value) {
  if (m) m->directRequested = value;
}
void StorageSetSeekOffset(StorageManager* m, int32_t value) {
  if (m) m->seekOffset = value;
}

uint64_t CalcContentSize(StorageManager*, uint32_t bytes) {
  uint64_t size = XContentCalculateSize(bytes, 0);
  // Rounds up to a whole number of 1048576-byte units: 1048577 becomes 2097152, while 1048576
  // stays as it is. The manager is not consulted, so null is accepted.
  return (size + 1048575) & ~uint64_t(0xFFFFF);
}

uint32_t CalcContentSizeMB(StorageManager*, uint32_t bytes) {
  uint64_t size = XContentCalculateSize(bytes, 0);
  // The same rounding, counted in units: 1048577 gives 2.
  return uint32_t((size + 1048575) >> 20);
}

void StorageSetDeviceWord(StorageManager* m, uint32_t deviceId) {
  if (m == nullptr) return;
  std::atomic_ref<uint32_t>(m->deviceId).store(deviceId);
}
