// The system task manager, made once at boot: the state every system task
// shares (the acting user, the enumerated content items and the overlapped
// record of the content operations, the title-storage download and its
// buffers), and the facade over it that the front end reads.
#pragma once

#include <cstdint>

#include "base/blob.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xcontent.h"
#include "runtime/xapi/xstorage.h"
#include "screens/services/service_data.h"

class SystemServiceHub;

class SystemTaskManager {
 public:
  SystemTaskManager();
  // Cancels what is still in flight on its records: the platform must not
  // complete into a freed manager.
  virtual ~SystemTaskManager();
  SystemTaskManager(const SystemTaskManager&) = delete;
  SystemTaskManager& operator=(const SystemTaskManager&) = delete;

  // Slot 1: the per-frame update; the hub calls it every frame. Nothing to do.
  virtual void Update();
  // Content operations (one in flight at a time: they share the content
  // record). Slot 2: starts enumerating the user's packages; 1 started, 0
  // refused (the list keeps its items).
  virtual int32_t BeginContentEnumeration();
  // Slot 3: 1 while the enumeration is in flight; 0 once idle or just
  // completed (the item count is then what the platform wrote, at most the
  // list's size; 0 after a failure). The enumerator is closed on completion.
  virtual int32_t PollContentEnumeration();
  // Slot 4: mounts item `index` under its root name; 1 while the open is in
  // flight. An open the platform refused at once completes as failed.
  virtual int32_t BeginOpenContent(int32_t index);
  // Slot 5: 1 while in flight; 0 once completed (see IsContentOpen).
  virtual int32_t PollOpenContent();
  // Slot 6: 1 after an open that succeeded.
  virtual uint32_t IsContentOpen();
  // Slot 7: unmounts item `index`; always 1.
  virtual int32_t BeginCloseContent(int32_t index);
  // Slot 8: 1 while in flight, else 0 (a close reports no failure).
  virtual int32_t PollCloseContent();
  // Slot 12: the item count.
  virtual uint32_t GetContentCount();
  // Slot 25: the item's root name into buffer[kContentRootNameBytes].
  virtual void FormatContentRootName(int32_t index, char* buffer);
  // Slot 26: the path of a file inside the item's package into
  // buffer[size], terminated, with '\' separators; nothing for size 0.
  virtual void FormatContentFilePath(int32_t index, char* buffer, uint32_t size, const char* fileName);
  // The item's device id; 0 for an index outside the listed items.
  uint32_t GetContentDeviceId(int32_t index) const;

  // Slot 23: issues the title-storage download once per manager; 1 when
  // issued, 0 when refused (a refusal leaves a later call free to try).
  virtual int32_t BeginTitleStorageDownload();
  // Slot 24: 1 while the download is pending, else 0 (see title_storage.h).
  virtual int32_t PollTitleStorageDownload();

  uint32_t userIndex = 0;    // controller (0..3) of the acting user
  uint32_t contentIdle = 0;  // 1 once the last enumeration completed
  uint32_t dataVersion = 0;  // version of the downloaded title-storage block
  uint8_t titleStorageImage[kTitleStorageImageBytes] = {};
  uint32_t downloadRequested = 0;  // never cleared: one download per manager
  uint32_t downloadFailed = 0;
  uint32_t currentItem = 0;  // item of the last open or close
  XCONTENT_DATA contentList[kContentListRecords] = {};
  HANDLE enumerationHandle = nullptr;
  uint32_t itemCount = 0;
  uint32_t enumerationBufferSize = 0;
  OVERLAPPED contentOverlapped{};  // shared by enumerate, open and close
  uint32_t contentOpen = 0;
  OVERLAPPED downloadOverlapped{};
  XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS downloadResults{};
  uint8_t downloadBuffer[kDownloadBufferBytes] = {};
};

// The hub's system operation (one task of its task set, see
// tasks/system_operation_task.h). StartSystemTask starts it for the subject
// when no task of the set runs (1), else refuses (0); the hub's frame
// handler steps it, and its end writes the result word unless the word was
// released first (ReleaseSystemTaskResult: its owner goes away while the
// operation runs). CallSystemTaskManager is the set's poll of its current
// task (1 with none); GetWordAFlag: the hub's last task result failed.
// Without a hub (tests of the callers alone) a stand-alone operation
// answers instead: it ends at the CallSystemTaskManager poll after its
// scripted pending polls.
uint32_t StartSystemTask(SystemServiceHub* hub, void* subject, int32_t* result, uint32_t heapIndex,
                         int32_t flag);
void ReleaseSystemTaskResult(const int32_t* result);
uint32_t CallSystemTaskManager(SystemServiceHub* hub);
uint32_t GetWordAFlag(SystemServiceHub* hub);
struct SystemTaskScript {
  int32_t pendingPolls = 0;      // polls an operation stays running
  int32_t completionResult = 0;  // the result word it writes
  uint32_t fails = 0;            // its end sets the failure word
};
extern SystemTaskScript gSystemTaskScript;
// The operation's subject while one runs (null otherwise).
void* RunningSystemTaskSubject();

// A title storage record (the set-B item record): a 32-bit key, then
// fourteen 16-bit words (head, twelve values, last), 32 bytes, little-
// endian. False, and out untouched, when fewer than 32 bytes are there.
struct TitleStorageRecord {
  uint32_t key = 0;
  uint16_t head = 0;
  uint16_t values[12] = {};
  uint16_t last = 0;
};
bool ConvertTitleStorageRecord(ByteView bytes, TitleStorageRecord* out);

// Null while absent.
extern SystemTaskManager* gSystemTaskManager;

// Allocates, constructs and stores the manager (null when the allocation fails).
void CreateSystemTaskManager();
// Deletes it through its deleting destructor and clears the pointer.
void DestroySystemTaskManager();

// The acting user's controller index, for every console call of the tasks.
// Nothing without a manager.
void SetSystemTaskController(uint32_t value);
// The download-failed word; 0 without a manager.
int32_t GetSystemTaskWordA();
// 1 when the hub's highest entry level (1 with no entries, see
// HubMaxEntryLevel) is below the manager's data version, both signed; the
// data version counts as 1 without a manager. The hub is the hub global.
uint32_t CompareSystemTaskCounter();
