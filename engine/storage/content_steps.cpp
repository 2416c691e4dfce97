// Content and data-file steps of the storage manager: each makes its
// console calls synchronously on the manager's thread, answers 1 or 0, and
// on failure leaves a StorageStatus saying what went wrong.
#include <fmt/format.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/storage/storage_data.h"
#include "engine/storage/storage_manager.h"
#include "engine/text/string_utils.h"
#include "runtime/xapi/console_path.h"

namespace {

constexpr DWORD kHrDeviceNotReady = 0x80070015u;
constexpr DWORD kHrMediaChanged = 0x80070456u;

bool DeviceGone(DWORD r) {
  return r == ERROR_NOT_READY || r == ERROR_HANDLE_EOF || r == ERROR_MEDIA_CHANGED ||
         r == ERROR_DEVICE_NOT_CONNECTED || r == ERROR_DEVICE_REMOVED || r == kHrDeviceNotReady ||
         r == kHrMediaChanged;
}

// What a file call on the content answers when its device went away.
bool FileDeviceGone(DWORD e) {
  return e == ERROR_NOT_READY || e == ERROR_MEDIA_CHANGED || e == ERROR_DEVICE_REMOVED ||
         e == ERROR_DEVICE_NOT_CONNECTED;
}

void CloseOpenContent(StorageManager* m) {
  if (!m->contentOpen) return;
  XamContentClose(StorageRootName(m), nullptr);
  m->contentOpen = false;
}

DWORD PackageDisposition(uint32_t disposition) {
  switch (disposition) {
    case CREATE_NEW:
      return FILE_CREATE;
    case CREATE_ALWAYS:
      return FILE_OVERWRITE_IF;
    case OPEN_EXISTING:
      return FILE_OPEN;
    case OPEN_ALWAYS:
      return FILE_OPEN_IF;
    case TRUNCATE_EXISTING:
      return FILE_OVERWRITE;
    default:
      return disposition;  // refused by the kernel call
  }
}

// The package-file routines: the content's own package file is created
// (mode 1) or opened (mode 0) through the kernel's file calls. Answers a
// Win32 code in the forms the content-create call uses, so both ways map
// alike: a missing package is a missing content (3).
DWORD OpenPackageFile(StorageManager* m, uint32_t mode, uint32_t access, uint32_t disposition,
                      uint32_t attributes, HANDLE* handle) {
  *handle = INVALID_HANDLE_VALUE;
  char path[storage_data::kPackagePathSize];
  if (DWORD r = XamContentResolve(m->userIndex, &m->current, path, sizeof path)) return r;
  ANSI_STRING name;
  name.Length = WORD(strnlen(path, sizeof path));
  name.MaximumLength = WORD(sizeof path);
  name.Buffer = path;
  OBJECT_ATTRIBUTES object;
  object.ObjectName = &name;
  IO_STATUS_BLOCK io;
  const bool overlapped = attributes & FILE_FLAG_OVERLAPPED;
  const DWORD options = FILE_NON_DIRECTORY_FILE | (overlapped ? 0 : FILE_SYNCHRONOUS_IO_NONALERT);
  NTSTATUS status = mode == 1 ? NtCreateFile(handle, access, &object, &io, nullptr, attributes & 0xFFFF, 0,
                                             PackageDisposition(disposition), options)
                              : NtOpenFile(handle, access, &object, &io, 0, options);
  DWORD r = RtlNtStatusToDosError(status);
  return r == ERROR_FILE_NOT_FOUND ? DWORD(ERROR_PATH_NOT_FOUND) : r;
}

bool DataFilePath(const StorageManager* m, const char* format, char (&path)[32]) {
  return FormatString(path, sizeof path, format, StorageRootName(m)) >= 0;
}

void ReportMissingDataFile(const StorageManager* m) {
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) return;
  char name[XCONTENT_MAX_FILENAME_LENGTH + 1] = {};
  std::memcpy(name, m->current.szFileName, XCONTENT_MAX_FILENAME_LENGTH);
  EngineLog().warn(LOGLINE_SAVE_CONTENT({}) LOGLINE_SAVE_NO_DATA_FILE LOGLINE_SAVE_TAKEN_AS_NONE, name);
}

bool IsMainSave(const StorageManager* m) {
  char name[XCONTENT_MAX_FILENAME_LENGTH + 1] = {};
  std::memcpy(name, m->current.szFileName, XCONTENT_MAX_FILENAME_LENGTH);
  return std::strcmp(name, StorageMainSaveName(m)) == 0;
}

// The main save's data file on this device was refused (damaged or
// unreadable): its backup may be the player's one sound copy.
bool DataFileRefused(const StorageManager* m) {
  return IsMainSave(m) && m->refusedDevice == m->deviceId && m->dataRefused;
}

// The store a failed step leaves: a full device is said as such, a device
// that went away too; any other failure is a failed write.
void SetCommitFailure(StorageManager* m, DWORD error) {
  if (error == ERROR_DISK_FULL)
    m->status = StorageDeviceFull;
  else if (FileDeviceGone(error))
    m->status = StorageWriteDeviceGone;
  else if (m->status == StorageRunning || m->status == StorageWritten)
    m->status = StorageWriteFailed;
}

// The name something that is no file in the data file's place is moved
// aside to (the first of data.not-a-file, data.not-a-file.1, ... free).
constexpr uint32_t kAsideNames = 100;

// The host path of a console path, for what the player reads in the log.
std::string HostPathOf(const char* consolePath) {
  std::filesystem::path host;
  if (zorn::xapi::ResolveConsolePath(consolePath, &host, nullptr, false) != 0) return consolePath;
  return host.string();
}

// Mended: a folder (or any entry that is no file the device can read) in
// the data file's place made every save fail ("the storage device could
// not be used") until the player found and removed it by hand. It is moved
// aside, kept whole under a name beside it that says what it is, and named
// in the log where the player finds it; then the save takes the data
// file's place. False when nothing is in the way or it cannot be moved.
bool MoveAsideWhatIsNoDataFile(StorageManager* m, const char* data) {
  HANDLE probe = CreateFileA(data, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  for (uint32_t n = 0; n < kAsideNames; ++n) {
    char aside[48];
    if (FormatString(aside, sizeof aside, n == 0 ? "%s:\\data.not-a-file" : "%s:\\data.not-a-file.%u",
                     StorageRootName(m), n) < 0)
      return false;
    if (!MoveFileExA(data, aside, 0)) {
      if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
      return false;
    }
    EngineLog().warn(LOGLINE_SAVE_NO_FILE_MOVED_ASIDE
                     "\"{}\" is no file the game can use (a folder, say); it is "
                     "kept as \"{}\" and the game is saved in its place",
                     HostPathOf(data), HostPathOf(aside));
    return true;
  }
  return false;
}

// Ends a whole write of the data file: the new file is flushed and closed;
// then the data file it replaces is renamed to the backup and the new file
// renamed over it. Mended: the data file was copied to the backup first,
// which needs as much room again as the save itself, so a save that fitted
// failed on a nearly full device; renames need no room. Every moment leaves
// a sound save: before the first rename the old data file, between the two
// the flushed new file beside the backup (the next load finishes the
// rotation), after them the new data file. A failed write or step removes
// the new file and leaves the old data file as it was.
bool CommitReplacedDataFile(StorageManager* m) {
  // Mended: a failed write was logged with the last error of whatever call
  // came after it (a full device's write said "error 2", the backup not
  // found as room was sought): the write keeps its own.
  const char* step = nullptr;
  DWORD error = 0;
  if (m->replaceFailed) {
    step = "write";
    error = m->replaceError;
  } else if (!FlushFileBuffers(m->fileHandle)) {
    step = "flush";
    error = GetLastError();
  }
  CloseHandle(m->fileHandle);
  m->fileHandle = INVALID_HANDLE_VALUE;
  m->replacingData = false;
  char data[32], fresh[32], backup[32];
  if (!DataFilePath(m, storage_data::kDataFilePathFormat, data) ||
      !DataFilePath(m, storage_data::kNewDataFilePathFormat, fresh) ||
      !DataFilePath(m, storage_data::kBackupDataFilePathFormat, backup)) {
    m->status = StorageWriteFailed;
    return false;
  }
  // A data file the game refused never takes the place of a backup: the
  // backup may be the player's one sound copy. Without a backup it becomes
  // the backup (the player keeps it); one that cannot be moved (a folder)
  // is left to the rename over it.
  const bool mainSave = IsMainSave(m) && m->refusedDevice == m->deviceId;
  const bool keepBackup = DataFileRefused(m);
  bool rotated = false;
  if (step == nullptr) MoveAsideWhatIsNoDataFile(m, data);
  if (step == nullptr) {
    if (MoveFileExA(data, backup, keepBackup ? 0 : MOVEFILE_REPLACE_EXISTING)) {
      rotated = true;
    } else {
      const DWORD moveError = GetLastError();
      if (keepBackup && moveError == ERROR_ALREADY_EXISTS) {
        EngineLog().info(
            "saved game: the refused data file is not kept as the backup; \"{}\" stays as it was",
            StorageDataFileName(storage_data::kBackupDataFilePathFormat));
      } else if (!keepBackup && moveError != ERROR_FILE_NOT_FOUND && moveError != ERROR_PATH_NOT_FOUND) {
        step = "backup";
        error = moveError;
      }
    }
  }
  if (step == nullptr && !MoveFileExA(fresh, data, MOVEFILE_REPLACE_EXISTING)) {
    step = "rename";
    error = GetLastError();
  }
  if (step == nullptr) {
    if (mainSave) {
      if (rotated) m->backupRefused = m->dataRefused;
      m->dataRefused = false;
    }
    return true;
  }
  // The data file goes back where it was; should that fail too, the new
  // file stays beside the backup, and the next load finishes the rotation.
  const bool dataInPlace = !rotated || MoveFileExA(backup, data, 0);
  if (dataInPlace) DeleteFileA(fresh);
  if (error != 0)
    EngineLog().warn(LOGLINE_SAVE_NOT_STORED_BY({}) ", error {}); the old one is kept", step, error);
  else
    EngineLog().warn(LOGLINE_SAVE_NOT_STORED_BY({}) "); the old one is kept", step);
  SetCommitFailure(m, error);
  return false;
}

// A whole write that finds the device full gives up the backup when that
// makes room for the `size` bytes and the data file beside it is sound
// (the new save then replaces it, and the old one becomes the backup
// again): the player's latest progress outweighs the save before the last
// one. The new file is written again from its start.
bool MakeRoomFromBackup(StorageManager* m, uint32_t size) {
  if (!m->replacingData || DataFileRefused(m)) return false;
  char backup[32];
  if (!DataFilePath(m, storage_data::kBackupDataFilePathFormat, backup)) return false;
  XDEVICE_DATA device{};
  if (XamContentGetDeviceData(m->deviceId, &device) != 0) return false;
  HANDLE kept = CreateFileA(backup, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (kept == INVALID_HANDLE_VALUE) return false;
  const DWORD backupBytes = GetFileSize(kept, nullptr);
  CloseHandle(kept);
  if (backupBytes == INVALID_FILE_SIZE || device.ulDeviceFreeBytes + backupBytes < size) return false;
  if (SetFilePointer(m->fileHandle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  if (!DeleteFileA(backup)) return false;
  EngineLog().info(LOGLINE_SAVE_BACKUP_GIVEN_UP "\"{}\"",
                   StorageDataFileName(storage_data::kBackupDataFilePathFormat));
  return true;
}

// What a save left of its new file beside a missing data file.
enum class NewFile { kNone, kWhole, kCut };

// The main save's new file is whole when it holds the bytes a load reads,
// no more and no fewer, and they pass the game's checks; another content's
// is taken as it is (its reads check what they read).
NewFile InspectNewFile(StorageManager* m, const char* fresh, std::string* why) {
  HANDLE file = CreateFileA(fresh, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return NewFile::kNone;
  if (!IsMainSave(m)) {
    CloseHandle(file);
    return NewFile::kWhole;
  }
  const DWORD size = GetFileSize(file, nullptr);
  NewFile state = NewFile::kWhole;
  if (size == INVALID_FILE_SIZE || size != m->readSize) {
    *why = fmt::format("it holds {} bytes of the {} a save writes", size == INVALID_FILE_SIZE ? 0 : size,
                       m->readSize);
    state = NewFile::kCut;
  } else {
    std::vector<uint8_t> bytes(size);
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), size, &read, nullptr) || read != size) {
      *why = "it cannot be read whole";
      state = NewFile::kCut;
    } else if (!GetStorageServices().mainSaveCheck(bytes.data(), size)) {
      *why = "its bytes fail the save's checks";
      state = NewFile::kCut;
    }
  }
  CloseHandle(file);
  return state;
}

// The data file of a content is missing. Mended: a new file a save left
// beside it was renamed into place whatever it held, so a save killed
// before or during its write (an empty or half-written new file) was taken
// for the data file, called damaged, and a new save over it then replaced
// the sound backup. A new file is put in place only when it is whole (a
// save cut short between its flush and its renames); a cut one is removed,
// and the backup (unless refused) is read in the data file's place.
// Answers the handle of what is read, or an invalid one (no save).
HANDLE RecoverMissingDataFile(StorageManager* m, DWORD access, DWORD attributes) {
  char data[32], fresh[32], backup[32];
  if (!DataFilePath(m, storage_data::kDataFilePathFormat, data) ||
      !DataFilePath(m, storage_data::kNewDataFilePathFormat, fresh) ||
      !DataFilePath(m, storage_data::kBackupDataFilePathFormat, backup))
    return INVALID_HANDLE_VALUE;
  std::string why;
  switch (InspectNewFile(m, fresh, &why)) {
    case NewFile::kWhole:
      if (MoveFileExA(fresh, data, 0)) {
        EngineLog().info(LOGLINE_SAVE_ROTATION_FINISHED "\"{}\" is now \"{}\"",
                         StorageDataFileName(storage_data::kNewDataFilePathFormat),
                         StorageDataFileName(storage_data::kDataFilePathFormat));
        return CreateFileA(data, access, 0, nullptr, OPEN_EXISTING, attributes, nullptr);
      }
      break;
    case NewFile::kCut:
      EngineLog().warn(LOGLINE_SAVE_NEW_FILE_CUT "\"{}\": {}; it is removed",
                       StorageDataFileName(storage_data::kNewDataFilePathFormat), why);
      DeleteFileA(fresh);
      break;
    case NewFile::kNone:
      break;
  }
  if (IsMainSave(m) && m->refusedDevice == m->deviceId && m->backupRefused) return INVALID_HANDLE_VALUE;
  HANDLE kept = CreateFileA(backup, access, 0, nullptr, OPEN_EXISTING, attributes, nullptr);
  if (kept == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
  EngineLog().warn("saved game: its data file is missing; " LOGLINE_SAVE_BACKUP_READ({}),
                   StorageDataFileName(storage_data::kBackupDataFilePathFormat));
  m->readingBackup = true;
  return kept;
}

}  // namespace

const char* StorageDataFileName(const char* pathFormat) {
  const char* slash = std::strrchr(pathFormat, '\\');
  return slash != nullptr ? slash + 1 : pathFormat;
}

int32_t OpenContent(StorageManager* m, uint32_t mode, const char* fileName, const WCHAR* displayName,
                    uint32_t contentFlags, uint32_t access, uint32_t disposition, uint32_t attributes,
                    uint32_t direct) {
  m->current = XCONTENT_DATA{};
  if (fileName) CopyStringSafeN(m->current.szFileName, sizeof m->current.szFileName, fileName, 41);
  if (displayName)
    for (size_t i = 0; i + 1 < XCONTENT_MAX_DISPLAYNAME_LENGTH && displayName[i]; ++i)
      m->current.szDisplayName[i] = displayName[i];
  m->current.dwContentType = XCONTENTTYPE_SAVEDGAME;
  m->current.DeviceID = m->deviceId;
  m->openMode = mode;
  m->directOpen = direct;

  // A content or data file left open by an earlier failed step is closed
  // before reuse.
  CloseOpenContent(m);
  if (m->fileHandle != INVALID_HANDLE_VALUE) {
    CloseHandle(m->fileHandle);
    m->fileHandle = INVALID_HANDLE_VALUE;
  }
  DWORD r;
  HANDLE package = INVALID_HANDLE_VALUE;
  if (direct) {
    r = OpenPackageFile(m, mode, access, disposition, attributes, &package);
  } else {
    DWORD disp = 0;
    r = m->current.DeviceID == 0 ? DWORD(ERROR_INVALID_PARAMETER)
                                 : XamContentCreateEx(m->userIndex, StorageRootName(m), &m->current,
                                                      contentFlags, &disp, nullptr, 0, 0, nullptr);
  }
  bool creating = mode == 1;
  if (r == 0 || (r == ERROR_FILE_CORRUPT && creating)) {
    if (!direct) m->contentOpen = (r == 0);
  } else {
    if (r == ERROR_PATH_NOT_FOUND)
      m->status = creating ? StorageWriteFailed : StorageNotFound;
    else if (r == ERROR_FILE_CORRUPT)
      m->status = StorageCorrupt;
    else if (DeviceGone(r))
      m->status = creating ? StorageWriteDeviceGone : StorageReadDeviceGone;
    else if (r == ERROR_ALREADY_EXISTS)
      m->status = creating ? StorageWriteFailed : StorageReadDeviceGone;
    else
      m->status = creating ? StorageWriteFailed : StorageReadFailed;
    return 0;
  }

  if (direct) {
    // The package file is the data file; no content is mounted.
    m->fileHandle = package;
    if (package != INVALID_HANDLE_VALUE) return 1;
    m->status = creating ? StorageWriteFailed : StorageReadFailed;
    return 0;
  }

  // A data file written whole goes to its new file first (see CloseContent).
  const bool replacing = creating && disposition == CREATE_ALWAYS;
  const bool backup = !creating && m->readingBackup;
  char path[32];
  if (!DataFilePath(
          m,
          replacing ? storage_data::kNewDataFilePathFormat
                    : (backup ? storage_data::kBackupDataFilePathFormat : storage_data::kDataFilePathFormat),
          path)) {
    m->status = creating ? StorageWriteFailed : StorageReadFailed;
    CloseOpenContent(m);
    return 0;
  }
  m->fileHandle = CreateFileA(path, access, 0, nullptr, disposition, attributes, nullptr);
  if (backup) {
    if (m->fileHandle != INVALID_HANDLE_VALUE) {
      EngineLog().warn("saved game: its data file was refused; " LOGLINE_SAVE_BACKUP_READ({}),
                       StorageDataFileName(storage_data::kBackupDataFilePathFormat));
    } else {
      // No backup to offer: the data file is read again, as before.
      EngineLog().info("saved game: its data file was refused and it has no backup to read");
      m->readingBackup = false;
      m->backupRefused = true;
      if (DataFilePath(m, storage_data::kDataFilePathFormat, path))
        m->fileHandle = CreateFileA(path, access, 0, nullptr, disposition, attributes, nullptr);
    }
  }
  DWORD e = m->fileHandle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  if (m->fileHandle == INVALID_HANDLE_VALUE && !creating && !m->readingBackup &&
      (e == ERROR_PATH_NOT_FOUND || e == ERROR_FILE_NOT_FOUND)) {
    m->fileHandle = RecoverMissingDataFile(m, access, attributes);
  }
  if (m->fileHandle != INVALID_HANDLE_VALUE) {
    m->replacingData = replacing;
    m->replaceFailed = false;
    m->replaceError = 0;
    return 1;
  }
  if (FileDeviceGone(e)) {
    m->status = creating ? StorageWriteDeviceGone : StorageReadDeviceGone;
  } else if (e == ERROR_PATH_NOT_FOUND || e == ERROR_FILE_NOT_FOUND) {
    // A content without its data file (its first write was killed) holds
    // no save: it is a missing save, not a device that went away, which
    // would send the load back to the device choice for ever.
    if (!creating) ReportMissingDataFile(m);
    m->status = creating ? StorageDeviceFull : StorageNotFound;
  } else {
    // Not a file the device can read (a folder, say, or one the host
    // refuses): said every time, as the player is told.
    if (!creating) {
      EngineLog().warn(LOGLINE_SAVE_DATA_FILE
                       "{}" LOGLINE_SAVE_CANNOT_BE_OPENED
                       " (error {}): \"{}\" is no file the game can read; once the storage device is chosen "
                       "again its backup is loaded, and the next save moves it aside",
                       path, e, HostPathOf(path));
      m->dataUnreadable = true;
    }
    m->status = creating ? StorageWriteFailed : StorageReadFailed;
  }
  // The content whose data file failed to open is not left open.
  CloseOpenContent(m);
  return 0;
}

int32_t CloseContent(StorageManager* m) {
  if (m->fileHandle == INVALID_HANDLE_VALUE) {
    // Nothing of the data file is open; a content left open goes too.
    CloseOpenContent(m);
    return 1;
  }
  if (m->replacingData) {
    if (!CommitReplacedDataFile(m)) {
      CloseOpenContent(m);
      return 0;
    }
  } else {
    CloseHandle(m->fileHandle);
    m->fileHandle = INVALID_HANDLE_VALUE;
  }
  // A package file opened directly is closed with its handle alone.
  if (m->directOpen || !m->contentOpen) return 1;
  DWORD r = XamContentClose(StorageRootName(m), nullptr);
  m->contentOpen = false;
  if (r != 0 && m->requestCode != kStorageCloseIgnoringFailure) {
    m->status = m->openMode == 1 ? StorageWriteFailed : StorageReadFailed;
    return 0;
  }
  return 1;
}

int32_t WriteContentFile(StorageManager* m, const void* buffer, uint32_t size) {
  DWORD written = 0;
  BOOL wrote = WriteFile(m->fileHandle, buffer, size, &written, nullptr);
  DWORD e = wrote ? 0 : GetLastError();
  if (!wrote && e == ERROR_DISK_FULL && MakeRoomFromBackup(m, size)) {
    wrote = WriteFile(m->fileHandle, buffer, size, &written, nullptr);
    e = wrote ? 0 : GetLastError();
  }
  if (!wrote) {
    m->replaceFailed = true;
    m->replaceError = e;
    if (FileDeviceGone(e))
      m->status = StorageWriteDeviceGone;
    else if (e == ERROR_DISK_FULL)
      m->status = StorageDeviceFull;
    else
      m->status = StorageWriteFailed;
    return 0;
  }
  // A short write did not save the data.
  if (written != size) {
    m->replaceFailed = true;
    m->replaceError = ERROR_WRITE_FAULT;
    m->status = StorageWriteFailed;
    return 0;
  }
  return 1;
}

int32_t ReadContentFile(StorageManager* m, void* buffer, uint32_t size) {
  DWORD read = 0;
  if (!ReadFile(m->fileHandle, buffer, size, &read, nullptr)) {
    DWORD e = GetLastError();
    EngineLog().warn(LOGLINE_SAVE_UNREADABLE " (error {})", e);
    if (e == ERROR_DISK_CORRUPT) {
      m->status = StorageCorrupt;
    } else if (FileDeviceGone(e)) {
      m->status = StorageReadDeviceGone;
    } else {
      m->status = StorageReadFailed;
      m->dataUnreadable = true;
    }
    return 0;
  }
  // A truncated data file is a damaged save, not a successful read.
  if (read != size) {
    m->status = StorageCorrupt;
    return 0;
  }
  return 1;
}

int32_t SeekContentFile(StorageManager* m, uint32_t method, int32_t distance) {
  DWORD r = SetFilePointer(m->fileHandle, distance, nullptr, method == 1 ? FILE_CURRENT : FILE_BEGIN);
  if (r != INVALID_SET_FILE_POINTER) return 1;
  DWORD e = GetLastError();
  bool w = m->openMode == 1;
  if (w) {
    m->replaceFailed = true;
    m->replaceError = e;
  }
  if (e == ERROR_DISK_FULL)
    m->status = w ? StorageDeviceFull : StorageReadFailed;
  else if (e == ERROR_MEDIA_CHANGED)
    m->status = w ? StorageWriteDeviceGone : StorageReadDeviceGone;
  else
    m->status = w ? StorageWriteFailed : StorageReadFailed;
  return 0;
}

int32_t GetContentFileSize(StorageManager* m) {
  DWORD size = GetFileSize(m->fileHandle, nullptr);
  if (size == INVALID_FILE_SIZE) {
    m->fileSize = 0;
    m->status = m->openMode == 1 ? StorageWriteFailed : StorageReadFailed;
    return 0;
  }
  m->fileSize = size;
  return 1;
}

void DeleteContent(StorageManager* m) {
  CloseContent(m);
  DWORD r = XamContentDelete(m->userIndex, &m->current, nullptr);
  if (r == 0)
    m->status = StorageDeleted;
  else if (DeviceGone(r))
    m->status = StorageDeleteDeviceGone;
  else
    m->status = StorageDeleteFailed;
}

DWORD EnumerateSavedContents(StorageManager* m, DWORD deviceId, bool* enumeratorMade) {
  constexpr uint32_t kRecords = storage_data::kEnumRecords;
  HANDLE e = nullptr;
  DWORD size = 0;
  DWORD r =
      XamContentCreateEnumerator(m->userIndex, deviceId, XCONTENTTYPE_SAVEDGAME, 0, kRecords, &size, &e);
  *enumeratorMade = r == 0;
  if (r != 0) return r;
  m->enumCount = 0;
  DWORD count = 0;
  r = XamEnumerate(e, 0, m->enumBuffer, sizeof m->enumBuffer, &count, nullptr);
  if (r == 0) m->enumCount = count < kRecords ? count : kRecords;
  CloseHandle(e);
  return r;
}
