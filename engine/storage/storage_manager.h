// The storage manager: the one object through which the game keeps its
// saved content (one main save and four groups of numbered slot contents)
// on the console's storage devices. The front end posts one request at a
// time (code and user index) after setting its parameters; the manager's
// thread performs it with blocking console calls and leaves a status code.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "engine/core/engine_thread.h"
#include "runtime/xapi/xcontent.h"
#include "runtime/xapi/xfile.h"

// The request codes the manager's thread runs (a code below 100 or above
// 140 runs nothing). A, B, C and D are the four slot groups; a group's
// requests each have a code of their own.
enum StorageRequestCode : uint32_t {
  kStorageFindMainSave = 100,
  kStorageSaveMain = 101,
  kStorageSaveMainAlt = 102,
  kStorageLoadMain = 103,
  kStorageLoadMainAlt = 104,
  kStorageNothing = 105,
  kStorageSelectDevice = 106,
  kStorageSelectDeviceThenData = 107,
  kStorageAutoSelectMain = 108,
  kStorageReadDeviceData = 109,
  kStorageSeekFromCurrent = 110,
  kStorageSeekFromStart = 111,
  kStorageScanGroupA = 112,
  kStorageCreateGroupA = 113,
  kStorageOpenGroupA = 114,
  kStorageCloseGroupA = 115,
  kStorageWriteGroupA = 116,
  kStorageReadGroupA = 117,
  kStorageScanGroupB = 118,
  kStorageCreateGroupB = 119,
  kStorageOpenGroupB = 120,
  kStorageCloseGroupB = 121,
  kStorageSeekAndWrite = 122,
  kStorageSeekAndRead = 123,
  kStorageDeleteContent = 124,
  kStorageScanGroupC = 125,
  kStorageCreateGroupC = 126,
  kStorageOpenGroupC = 127,
  kStorageCloseGroupC = 128,
  kStorageWriteGroupC = 129,
  kStorageReadGroupC = 130,
  kStorageScanGroupD = 131,
  kStorageCreateGroupD = 132,
  kStorageOpenGroupD = 133,
  kStorageCloseGroupD = 134,
  kStorageWriteGroupD = 135,
  kStorageReadGroupD = 136,
  kStorageDeleteContentAlt = 137,
  kStorageCheckGroupD = 138,
  kStorageDeleteUnreadableGroupD = 139,
  kStorageCloseIgnoringFailure = 140,
};

enum StorageStatus : uint32_t {
  StorageRunning = 0,
  StorageMainFound = 1,
  StorageMainNotFound = 2,
  StorageEnumFailed = 3,
  StorageEnumRefused = 4,
  StorageWritten = 5,
  StorageWriteFailed = 6,
  StorageWriteDeviceGone = 7,
  StorageDeviceFull = 8,
  StorageReadDone = 9,
  StorageReadFailed = 10,
  StorageCorrupt = 11,
  StorageNotFound = 12,
  StorageReadDeviceGone = 13,
  StorageDeleted = 15,
  StorageDeleteFailed = 16,
  StorageDeleteDeviceGone = 17,
  StorageDeviceChosen = 18,
  StorageSelectionCancelled = 19,
  StorageSelectionFailed = 20,
  StorageScanDone = 21,
  StorageScanFailed = 22,
  StorageScanRefused = 23,
};

struct SaveSlotTable {
  uint32_t present[230];
  uint32_t flagA[230];
  uint32_t flagB[230];
  char names[230][128];
};

struct SlotCheckMarks {
  uint32_t state[7];
  uint32_t valueA[7];
  uint32_t valueB[7];
};

// Services of other subsystems the storage requests call. The boot installs
// the game's own; a service left empty keeps its default: texts from the
// text table, the date from the console clock, the month before the day,
// and the state module's full check of a saved state record.
struct StorageServices {
  std::function<const char*(uint32_t textId)> getText;
  // Accepts a slot's saved state record: by default the state module's
  // full check (header words 33, 1, 2 and the checksum, the whole stored
  // form present); tests may put their own.
  std::function<bool(const uint8_t* record, uint32_t size)> stateRecordCheck;
  // Accepts the bytes of the main save's new file that a save left beside
  // a missing data file, before it takes the data file's place: by default
  // any of the length the load reads (the manager checks that itself); the
  // game's own checks the save image's header and checksum.
  std::function<bool(const uint8_t* image, uint32_t size)> mainSaveCheck;
  // Year, month (1-12), day of month.
  std::function<void(int* year, int* month, int* day)> getDate;
  // The boot flag table's date-order flag (day before month when true).
  std::function<bool()> dayBeforeMonth;
};
void SetStorageServices(const StorageServices& services);
const StorageServices& GetStorageServices();
// True once SetStorageServices installed a set; ResetStorageServices goes
// back to the defaults and clears it.
bool StorageServicesInstalled();
void ResetStorageServices();

// The manager's thread is an engine thread created suspended; the boot
// resumes it right after creation. Destroying the manager stops its thread
// and waits for it (the game's own manager lives until the process ends).
// Where the device selector's request stands while it waits for the
// player between frames (SelectStorageDevice).
struct SelectorWait {
  enum Phase { kIdle, kAnswer, kClose };
  Phase phase = kIdle;
  DWORD device = 0;
  HANDLE listener = nullptr;
  DWORD start = 0;
  bool shown = false;
  uint32_t status = 0;
};

class StorageManager : public EngineThread {
 public:
  // params: the storage thread's record (its entry is the manager's loop);
  // null takes the defaults of storage_data.h.
  StorageManager(const ThreadParams* params, const uint8_t* config);
  ~StorageManager() override;

  // Starts the request thread (ResumeEngineThread).
  void Resume();
  // Performs the posted request on the calling thread (the thread body's step).
  void RunPendingRequest();

  std::recursive_mutex lock;
  const uint8_t* config = nullptr;
  uint32_t requestCode = 0;
  std::atomic<uint32_t> pending{0};
  std::atomic<uint32_t> status{0};
  uint32_t userIndex = 0;
  int32_t slotNumber = -1;
  const void* writeBuffer = nullptr;
  uint32_t writeSize = 0;
  void* readBuffer = nullptr;
  uint32_t readSize = 0;
  uint64_t requiredBytes = 0;
  uint32_t deviceId = 0;
  XDEVICE_DATA deviceData{};
  XCONTENT_DATA enumBuffer[70]{};
  uint32_t enumCount = 0;
  XCONTENT_DATA current{};
  HANDLE fileHandle = INVALID_HANDLE_VALUE;
  uint32_t openMode = 0;
  SaveSlotTable* slotTable = nullptr;
  char slotName[128] = {};
  uint32_t prefixMode = 0;
  uint32_t prefixVariant = 0;
  uint32_t directRequested = 0;
  uint32_t directOpen = 0;
  int32_t seekOffset = 0;
  uint32_t fileSize = 0;
  SlotCheckMarks* slotMarks = nullptr;
  // Whether a content is open (its root mounted) apart from its data file.
  bool contentOpen = false;
  // The open data file is the new file of a whole write (renamed over the
  // data file when it is closed), whether a write to it failed, and the
  // error that write failed with.
  bool replacingData = false;
  bool replaceFailed = false;
  DWORD replaceError = 0;
  // The main save's files on `refusedDevice` as the game's checks found
  // them: its data file refused (damaged, or a file that cannot be read),
  // and its backup refused (or missing). A load after a refused data file
  // reads the backup in its place while that has not been refused; a save
  // never puts a refused data file over the backup. `readBackup`: the last
  // load read the backup. `dataUnreadable`: the last open or read of a data
  // file failed in the file itself (not a missing file or a device gone).
  bool dataRefused = false;
  bool backupRefused = false;
  bool readBackup = false;
  bool readingBackup = false;
  bool dataUnreadable = false;
  uint32_t refusedDevice = 0;
  OVERLAPPED selectorOverlapped{};
  uint32_t selectorTimeoutMs = 0;
  SelectorWait selectorWait;
  // The posted request waits for the player's answer to a system screen
  // (between frames): the fixed clock's settle does not wait for it.
  std::atomic<bool> awaitsPlayer{false};
  // Set by StorageRunRequestsBetweenFrames; the run lock is held while a
  // request is performed.
  std::atomic<bool> requestsBetweenFrames{false};
  std::mutex requestRunLock;

 private:
  friend DWORD StorageManagerLoop(void* manager);
  static ThreadParams WithLoop(const ThreadParams* params);
  void ThreadBody();
  std::atomic<bool> stop_{false};
  std::atomic<bool> resumed_{false};
};

extern StorageManager* gStorageManager;

// The storage thread's body (argument: the manager).
DWORD StorageManagerLoop(void* manager);
StorageManager* CreateStorageManager(const ThreadParams* threadParams, const uint8_t* config);
void DestroyStorageManager();
uint32_t StorageRequest(StorageManager* manager, uint32_t code, uint32_t userIndex);
// 1 from a request's post until the storage thread has performed it; 0
// without a manager. The fixed test clock waits on it, so that a request
// ends on the same frame in every run.
uint32_t StorageRequestInFlight(const StorageManager* manager);
// The fixed test clock's order: from here on the storage thread leaves
// posted requests alone, and StorageRunPostedRequest performs each on the
// game thread between two frames, so a request ends on the same frame in
// every run (a thread of its own could end it within the frame that posted
// it in one run and after it in another). Nothing without a manager.
void StorageRunRequestsBetweenFrames(StorageManager* manager);
// Performs the posted request on the calling thread once the order above
// was given; 1 when it ran one.
uint32_t StorageRunPostedRequest(StorageManager* manager);
void StorageSetWriteBuffer(StorageManager* m, const void* buffer, uint32_t size);
void StorageSetReadBuffer(StorageManager* m, void* buffer, uint32_t size);
void StorageSetRequiredBytes(StorageManager* m, uint64_t bytes);
uint64_t StorageGetDeviceFreeBytes(StorageManager* m);
XCONTENT_DATA* StorageGetCurrentContent(StorageManager* m);
void StorageSetSlotNumber(StorageManager* m, int32_t n);
void StorageSetSlotTable(StorageManager* m, SaveSlotTable* table);
void StorageSetSlotMarks(StorageManager* m, SlotCheckMarks* marks);
void StorageSetSlotName(StorageManager* m, const char* text);
void StorageSetPrefixMode(StorageManager* m, uint32_t value);
void StorageSetPrefixVariant(StorageManager* m, uint32_t value);
void StorageSetDirectPackage(StorageManager* m, uint32_t value);
void StorageSetSeekOffset(StorageManager* m, int32_t value);
uint64_t CalcContentSize(StorageManager* m, uint32_t bytes);
uint32_t CalcContentSizeMB(StorageManager* m, uint32_t bytes);

// The file name of a data-file path format ("%s:\\data.bak" gives "data.bak").
const char* StorageDataFileName(const char* pathFormat);

// Config accessors.
const char* StorageRootName(const StorageManager* m);
const char* StorageMainSaveName(const StorageManager* m);
const char* StorageGroupFileFormat(const StorageManager* m, uint32_t group);
const char* StorageGroupDisplayFormat(const StorageManager* m, uint32_t group);

// Content and data-file steps (the manager's thread only).
int32_t OpenContent(StorageManager* m, uint32_t mode, const char* fileName, const WCHAR* displayName,
                    uint32_t contentFlags, uint32_t access, uint32_t disposition, uint32_t attributes,
                    uint32_t direct);
int32_t CloseContent(StorageManager* m);
int32_t WriteContentFile(StorageManager* m, const void* buffer, uint32_t size);
int32_t ReadContentFile(StorageManager* m, void* buffer, uint32_t size);
int32_t SeekContentFile(StorageManager* m, uint32_t method, int32_t distance);
int32_t GetContentFileSize(StorageManager* m);
void DeleteContent(StorageManager* m);
// Lists the user's saved contents on a device (0: every device) into enumBuffer and
// enumCount (0 once the enumerator is made, the count when the listing succeeds). Answers 0, or the failing
// call's result; `enumeratorMade` tells whether the enumerator could be
// made (a failure after that is the listing's own).
DWORD EnumerateSavedContents(StorageManager* m, DWORD deviceId, bool* enumeratorMade);

// Device choice and the main save.
void FindMainSave(StorageManager* m);
void SaveMainContent(StorageManager* m);
void LoadMainContent(StorageManager* m);
// The game's checks refused what the last load of the main save read (its
// data file, or its backup read in its place): see dataRefused. Nothing
// without a manager.
void StorageRefuseLoadedData(StorageManager* m);
// False while the selector's screen waits for the player between frames
// (the request stays posted and goes on at the next run).
bool SelectStorageDevice(StorageManager* m, bool readDeviceData);
// The launch data's device choice, stored atomically because the storage
// thread may be reading the word; nothing without a manager.
void StorageSetDeviceWord(StorageManager* m, uint32_t deviceId);
void AutoSelectMainSave(StorageManager* m);
void ReadDeviceData(StorageManager* m);

// Slot groups.
void ScanSlotGroup(StorageManager* m, uint32_t group);
void CreateSlotContent(StorageManager* m, uint32_t group);
void OpenSlotContent(StorageManager* m, uint32_t group);
void CloseSlotContent(StorageManager* m);
void SeekAndWrite(StorageManager* m);
void SeekAndRead(StorageManager* m);
void CheckSlotGroup(StorageManager* m);
void DeleteUnreadableSlots(StorageManager* m);
// Converts UTF-8 to at most 128 UTF-16 units (terminated).
void Utf8ToDisplayName(const char* text, WCHAR* out);
