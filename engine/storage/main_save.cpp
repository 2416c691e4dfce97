// Device choice and the main save (requests 100 to 109).
#include <cstring>

#include "engine/core/log.h"
#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "engine/text/string_utils.h"
#include "engine/text/utf8_text.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"
#include "runtime/xapi/xui.h"

namespace {

constexpr uint32_t kWriteFlags = 0x812;
constexpr uint32_t kReadFlags = 3;
constexpr uint32_t kSelectorFlags = 0x100;

void MainDisplayName(WCHAR* out) {
  const char* text = GetStorageServices().getText(storage_data::kMainSaveTextId);
  Utf8ToDisplayName(text ? text : "", out);
}

bool SameFileName(const XCONTENT_DATA& record, const char* name) {
  char fileName[XCONTENT_MAX_FILENAME_LENGTH + 1] = {};
  std::memcpy(fileName, record.szFileName, XCONTENT_MAX_FILENAME_LENGTH);
  return CompareStrings(fileName, name) == 0;
}

void Pause() { Sleep(1); }

}  // namespace

void Utf8ToDisplayName(const char* text, WCHAR* out) {
  uint16_t units[XCONTENT_MAX_DISPLAYNAME_LENGTH] = {};
  Utf8ToUtf16String(text, 0xFFFFFFFFu, units, XCONTENT_MAX_DISPLAYNAME_LENGTH - 1);
  for (size_t i = 0; i < XCONTENT_MAX_DISPLAYNAME_LENGTH; ++i) out[i] = WCHAR(units[i]);
  out[XCONTENT_MAX_DISPLAYNAME_LENGTH - 1] = 0;
}

void FindMainSave(StorageManager* m) {
  m->deviceData = XDEVICE_DATA{};
  m->current = XCONTENT_DATA{};
  bool enumeratorMade = false;
  DWORD r = EnumerateSavedContents(m, m->deviceId, &enumeratorMade);
  if (!enumeratorMade) {
    m->status = r == ERROR_CONTENT_INVALID_ARG_HRESULT ? StorageEnumRefused : StorageEnumFailed;
    return;
  }
  if (r != 0) {
    m->status = r == ERROR_NO_MORE_FILES ? StorageMainNotFound : StorageEnumFailed;
  } else {
    m->status = StorageMainNotFound;
    for (uint32_t i = 0; i < m->enumCount; ++i) {
      if (SameFileName(m->enumBuffer[i], StorageMainSaveName(m))) {
        m->status = StorageMainFound;
        m->current = m->enumBuffer[i];
        break;
      }
    }
  }
  if (XamContentGetDeviceData(m->deviceId, &m->deviceData) != 0) m->status = StorageEnumFailed;
}

void SaveMainContent(StorageManager* m) {
  WCHAR name[XCONTENT_MAX_DISPLAYNAME_LENGTH];
  MainDisplayName(name);
  if (!OpenContent(m, 1, StorageMainSaveName(m), name, kWriteFlags, GENERIC_READ | GENERIC_WRITE,
                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0))
    return;
  if (WriteContentFile(m, m->writeBuffer, m->writeSize)) {
    if (CloseContent(m)) m->status = StorageWritten;
  } else {
    CloseContent(m);
  }
}

// What was refused belongs to one device's save.
void ForgetRefusalsOfOtherDevices(StorageManager* m) {
  if (m->refusedDevice == m->deviceId) return;
  m->dataRefused = false;
  m->backupRefused = false;
  m->refusedDevice = m->deviceId;
}

void LoadMainContent(StorageManager* m) {
  WCHAR name[XCONTENT_MAX_DISPLAYNAME_LENGTH];
  MainDisplayName(name);
  ForgetRefusalsOfOtherDevices(m);
  // The player declined to replace a damaged save: its backup, while it
  // has not been refused too, is what this load reads.
  m->readingBackup = m->dataRefused && !m->backupRefused;
  m->readBackup = false;
  m->dataUnreadable = false;
  const bool opened = OpenContent(m, 0, StorageMainSaveName(m), name, kReadFlags, GENERIC_READ, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, 0);
  m->readBackup = m->readingBackup;
  m->readingBackup = false;
  if (opened) {
    bool read = ReadContentFile(m, m->readBuffer, m->readSize);
    // The read's failure status stays when the close succeeds.
    if (CloseContent(m) && read) m->status = StorageReadDone;
  }
  // Mended: a data file that cannot be read (a folder, a named pipe, a read
  // error in its place) was read again at every load, and its sound backup
  // never offered; it is refused as a damaged one is, so the next load (the
  // device chosen again) reads the backup.
  if (m->dataUnreadable && m->status == StorageReadFailed) StorageRefuseLoadedData(m);
  if (m->status == StorageNotFound && XamContentGetDeviceData(m->deviceId, &m->deviceData) != 0)
    m->status = StorageReadFailed;
}

void StorageRefuseLoadedData(StorageManager* m) {
  if (m == nullptr) return;
  ForgetRefusalsOfOtherDevices(m);
  if (m->readBackup) {
    m->backupRefused = true;
    EngineLog().warn("saved game: its backup \"{}\" is refused too; the next load reads the data file again",
                     StorageDataFileName(storage_data::kBackupDataFilePathFormat));
  } else {
    m->dataRefused = true;
  }
}

// The selector's request in steps, so that between frames (the fixed test
// clock's order) it can wait for the player's answer over many frames: each
// pass there does what can be done now and answers false while the screen
// is still up. On the storage thread it runs through, polling.
bool SelectStorageDevice(StorageManager* m, bool readDeviceData) {
  SelectorWait& w = m->selectorWait;
  const bool between = m->requestsBetweenFrames.load();
  if (w.phase == SelectorWait::kIdle) {
    m->selectorOverlapped = OVERLAPPED{};
    w.device = 0;
    // The selector is asked again (with a pause) until it accepts, a bounded number of times.
    bool accepted = false;
    for (uint32_t i = 0; i < storage_data::kSelectorCallAttempts; ++i) {
      if (XamShowDeviceSelectorUI(m->userIndex, XCONTENTTYPE_SAVEDGAME, kSelectorFlags, m->requiredBytes,
                                  &w.device, &m->selectorOverlapped) == ERROR_IO_PENDING) {
        accepted = true;
        break;
      }
      Pause();
    }
    if (!accepted) {
      m->status = StorageSelectionFailed;
      return true;
    }
    w.shown = false;
    w.listener = XamNotifyCreateListener(XNOTIFY_SYSTEM, 9);
    w.start = GetTickCount();
    w.phase = SelectorWait::kAnswer;
  }
  if (w.phase == SelectorWait::kAnswer) {
    bool timedOut = false;
    for (;;) {
      DWORD id = 0;
      uintptr_t param = 0;
      while (XNotifyGetNext(w.listener, 0, &id, &param))
        if (id == XN_SYS_UI && param == 1) w.shown = true;
      if (m->selectorOverlapped.Internal != ERROR_IO_PENDING) break;
      if (GetTickCount() - w.start >= m->selectorTimeoutMs) {
        timedOut = true;
        break;
      }
      if (between) {
        m->awaitsPlayer = true;
        return false;
      }
      Pause();
    }
    m->awaitsPlayer = false;
    // Notifications that arrived with the completion.
    if (!timedOut) {
      DWORD id = 0;
      uintptr_t param = 0;
      bool closedAlready = false;
      while (XNotifyGetNext(w.listener, 0, &id, &param)) {
        if (id == XN_SYS_UI && param == 1) w.shown = true;
        if (id == XN_SYS_UI && param == 0 && w.shown) closedAlready = true;
      }
      if (closedAlready) w.shown = false;
    }
    CloseHandle(w.listener);
    w.listener = nullptr;
    if (timedOut) {
      // A screen still up is taken down: its answer would come to nobody.
      zorn::xapi::CancelDeviceSelectorScreen(&m->selectorOverlapped);
      w.phase = SelectorWait::kIdle;
      m->status = StorageSelectionFailed;
      return true;
    }
    DWORD result = 0;
    if (XGetOverlappedResult(&m->selectorOverlapped, &result, TRUE) != 0) {
      w.status = w.device != 0 ? StorageSelectionFailed : StorageSelectionCancelled;
    } else {
      m->deviceId = w.device;
      w.status = StorageDeviceChosen;
    }
    w.phase = SelectorWait::kClose;
    if (w.shown) {
      w.listener = XamNotifyCreateListener(XNOTIFY_SYSTEM, 9);
      w.start = GetTickCount();
    }
  }
  if (w.phase == SelectorWait::kClose && w.shown) {
    for (;;) {
      DWORD id = 0;
      uintptr_t param = 0;
      bool closed = false;
      while (XNotifyGetNext(w.listener, 0, &id, &param))
        if (id == XN_SYS_UI && param == 0) closed = true;
      if (closed || GetTickCount() - w.start >= m->selectorTimeoutMs) break;
      if (between) return false;
      Pause();
    }
    CloseHandle(w.listener);
    w.listener = nullptr;
  }
  w.phase = SelectorWait::kIdle;
  m->status = w.status;
  if (readDeviceData && m->status == StorageDeviceChosen &&
      XamContentGetDeviceData(m->deviceId, &m->deviceData) != 0)
    m->status = StorageReadFailed;
  return true;
}

void AutoSelectMainSave(StorageManager* m) {
  m->deviceData = XDEVICE_DATA{};
  m->current = XCONTENT_DATA{};
  bool enumeratorMade = false;
  if (EnumerateSavedContents(m, 0, &enumeratorMade) != 0) {
    m->status = StorageSelectionFailed;
    return;
  }
  m->status = StorageMainNotFound;
  int best = -1;
  FILETIME bestTime{};
  bool failed = false;
  WCHAR name[XCONTENT_MAX_DISPLAYNAME_LENGTH];
  MainDisplayName(name);
  for (uint32_t i = 0; i < m->enumCount && !failed; ++i) {
    if (!SameFileName(m->enumBuffer[i], StorageMainSaveName(m))) continue;
    m->deviceId = m->enumBuffer[i].DeviceID;
    if (!OpenContent(m, 0, StorageMainSaveName(m), name, kReadFlags, GENERIC_READ, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, 0)) {
      // A content without its data file holds no save to choose.
      if (m->status == StorageNotFound) continue;
      failed = true;
      break;
    }
    FILETIME t{};
    if (!GetFileTime(m->fileHandle, nullptr, nullptr, &t)) {
      CloseContent(m);
      failed = true;
      break;
    }
    if (!CloseContent(m)) {
      failed = true;
      break;
    }
    if (best < 0 || CompareFileTime(&bestTime, &t) == -1) {
      best = int(i);
      bestTime = t;
    }
  }
  uint32_t devices = 0;
  for (uint32_t id = 1; id <= storage_data::kMaxDeviceId; ++id) {
    XDEVICE_DATA scratch{};
    if (XamContentGetDeviceData(id, &scratch) == 0) ++devices;
  }
  if (failed || devices > 1 || best < 0) {
    m->deviceId = 0;
    m->status = StorageSelectionFailed;
    return;
  }
  m->status = StorageDeviceChosen;
  m->current = m->enumBuffer[best];
  m->deviceId = m->current.DeviceID;
  if (XamContentGetDeviceData(m->deviceId, &m->deviceData) != 0) m->status = StorageSelectionFailed;
}

void ReadDeviceData(StorageManager* m) {
  m->status = StorageDeviceChosen;
  if (XamContentGetDeviceData(m->deviceId, &m->deviceData) != 0) m->status = StorageSelectionFailed;
}
