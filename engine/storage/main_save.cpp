// Device choice and the main save (requests 100 to 109).
#include <cstring>

#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "engine/text/string_utils.h"
#include "engine/text/utf8.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"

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

// Waits for notification 9 with the given parameter; false on time-out.
bool WaitForUiNotification(HANDLE listener, uintptr_t wanted, uint32_t timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    DWORD id = 0;
    uintptr_t param = 0;
    while (XNotifyGetNext(listener, 0, &id, &param))
      if (id == XN_SYS_UI && param == wanted) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Pause();
  }
}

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

void LoadMainContent(StorageManager* m) {
  WCHAR name[XCONTENT_MAX_DISPLAYNAME_LENGTH];
  MainDisplayName(name);
  if (OpenContent(m, 0, StorageMainSaveName(m), name, kReadFlags, GENERIC_READ, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, 0)) {
    bool read = ReadContentFile(m, m->readBuffer, m->readSize);
    // The read's failure status stays when the close succeeds.
    if (CloseContent(m) && read) m->status = StorageReadDone;
  }
  if (m->status == StorageNotFound && XamContentGetDeviceData(m->deviceId, &m->deviceData) != 0)
    m->status = StorageReadFailed;
}

void SelectStorageDevice(StorageManager* m, bool readDeviceData) {
  m->selectorOverlapped = OVERLAPPED{};
  DWORD device = 0;
  // The selector is asked again (with a pause) until it accepts, a bounded number of times.
  bool accepted = false;
  for (uint32_t i = 0; i < storage_data::kSelectorCallAttempts; ++i) {
    if (XamShowDeviceSelectorUI(m->userIndex, XCONTENTTYPE_SAVEDGAME, kSelectorFlags, m->requiredBytes,
                                &device, &m->selectorOverlapped) == ERROR_IO_PENDING) {
      accepted = true;
      break;
    }
    Pause();
  }
  if (!accepted) {
    m->status = StorageSelectionFailed;
    return;
  }
  bool shown = false;
  HANDLE listener = XamNotifyCreateListener(XNOTIFY_SYSTEM, 9);
  const DWORD selectorStart = GetTickCount();
  bool timedOut = false;
  while (m->selectorOverlapped.Internal == ERROR_IO_PENDING) {
    DWORD id = 0;
    uintptr_t param = 0;
    while (XNotifyGetNext(listener, 0, &id, &param))
      if (id == XN_SYS_UI && param == 1) shown = true;
    if (GetTickCount() - selectorStart >= m->selectorTimeoutMs) {
      timedOut = true;
      break;
    }
    Pause();
  }
  // Notifications that arrived with the completion.
  if (!timedOut) {
    DWORD id = 0;
    uintptr_t param = 0;
    bool closedAlready = false;
    while (XNotifyGetNext(listener, 0, &id, &param)) {
      if (id == XN_SYS_UI && param == 1) shown = true;
      if (id == XN_SYS_UI && param == 0 && shown) closedAlready = true;
    }
    if (closedAlready) shown = false;
  }
  CloseHandle(listener);
  if (timedOut) {
    m->status = StorageSelectionFailed;
    return;
  }
  DWORD result = 0;
  if (XGetOverlappedResult(&m->selectorOverlapped, &result, TRUE) != 0) {
    m->status = device != 0 ? StorageSelectionFailed : StorageSelectionCancelled;
  } else {
    m->deviceId = device;
    m->status = StorageDeviceChosen;
  }
  if (shown) {
    HANDLE closing = XamNotifyCreateListener(XNOTIFY_SYSTEM, 9);
    WaitForUiNotification(closing, 0, m->selectorTimeoutMs);
    CloseHandle(closing);
  }
  if (readDeviceData && m->status == StorageDeviceChosen &&
      XamContentGetDeviceData(m->deviceId, &m->deviceData) != 0)
    m->status = StorageReadFailed;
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
