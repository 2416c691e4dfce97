/*
 * Carries out the console's file calls on host file descriptors. CreateFileA and NtCreateFile both
 * open through OpenHostFile, which resolves the console path, checks the storage device and wraps
 * the descriptor in an XFile placed in the handle table. Handle calls get that object back through
 * FileOf and do their host I/O at explicit offsets, so the file position lives in the XFile,
 * guarded by its mutex. Move, copy and delete work on resolved paths without a handle and flush
 * the folders they change. An injected test error keeps a call from touching the host file.
 * Win32-style calls report through SetLastError, kernel calls through the returned status.
 */
#include "runtime/xapi/xfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "runtime/storage_guard.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xtest_frames.h"

namespace fs = std::filesystem;

namespace {

// One open file, owner of its descriptor. It is held by shared_ptr: a call that got it from FileOf
// keeps the descriptor open until that call returns, even if another thread drops the handle
// meanwhile.
class XFile final : public zorn::xapi::KernelObject {
 public:
  // The storage write begun here is ended in the destructor, so the two stay paired for each
  // object. OpenHostFile builds the object only after the open has succeeded; a failed open begins
  // nothing.
  XFile(int fd, DWORD access, DWORD flags, uint32_t deviceId, bool holdsExit = false)
      : fd_(fd), access_(access), flags_(flags), deviceId_(deviceId), holdsExit_(holdsExit) {
    if (holdsExit_) zorn::BeginStorageWrite();
  }
  ~XFile() override {
    // The descriptor is closed before the storage write is ended, so the hold on the exit covers
    // the close too.
    if (fd_ >= 0) ::close(fd_);
    if (holdsExit_) zorn::EndStorageWrite();
  }
  int Fd() const { return fd_; }
  DWORD Access() const { return access_; }
  DWORD Flags() const { return flags_; }
  uint32_t DeviceId() const { return deviceId_; }
  std::mutex& Mutex() { return mutex_; }
  void BeforeClose() override;
  // Offset of the next read or write that has no overlapped record. Read and change it only with
  // Mutex() held. The descriptor's own offset is never used, because all I/O on it goes through
  // pread and pwrite.
  int64_t position = 0;

 private:
  int fd_;
  DWORD access_;
  DWORD flags_;
  uint32_t deviceId_;
  bool holdsExit_;
  std::mutex mutex_;
};

// A call on a storage device's file begins (the kill hook counts it).
void StorageCall(const char* api, uint32_t deviceId) {
  // Device id 0 stands for a path or file on no storage device; such calls are not counted.
  if (deviceId != 0) zorn::xapi::StorageFileCallBegins(api);
}

void XFile::BeforeClose() { StorageCall("CloseHandle", deviceId_); }

// Sets the last error and returns false, which also converts to FALSE, so both the bool helpers
// and the BOOL calls can end with "return Fail(code)".
bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// Fails the call with an injected error when a test armed one.
bool Injected(std::string_view api) {
  DWORD e = zorn::xapi::TakeInjectedError(api);
  if (e == 0) return false;
  SetLastError(e);
  return true;
}

// A null result comes with the last error already set, so callers simply return their failure
// value.
std::shared_ptr<XFile> FileOf(HANDLE h) {
  auto f = zorn::xapi::LookupHandleAs<XFile>(h);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

// Returns 0 when the call may go on, otherwise the Win32 code to fail with. Callers ask again on
// later reads, writes and flushes, since a device's state can change while a file on it is open.
DWORD DeviceError(uint32_t deviceId) {
  if (deviceId == 0) return 0;
  return zorn::xapi::StorageDeviceState(deviceId);
}

FILETIME ToFileTime(const struct timespec& ts) {
  // 100 ns ticks since 1601-01-01.
  constexpr uint64_t kEpochDelta = 116444736000000000ull;
  // Whole seconds count 10,000,000 ticks each and nanoseconds are cut down to 100 ns steps: 1 s
  // and 500 ns after the Unix epoch gives 116444736000000000 + 10000000 + 5 = 116444736010000005.
  // The result is then split into its low and high 32 bits.
  uint64_t ticks = kEpochDelta + uint64_t(ts.tv_sec) * 10000000ull + uint64_t(ts.tv_nsec) / 100;
  return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

// Repeats pread until count bytes are in or the file ends, since one pread may return fewer.
// Asking for 100 bytes at offset 60 of a 100-byte file reads 40, then 0, and succeeds with *done =
// 40. On failure *done is left alone, so callers start it at 0. Callers hold the file's mutex.
bool ReadAt(XFile& f, void* buffer, DWORD count, int64_t offset, DWORD* done) {
  DWORD total = 0;
  while (total < count) {
    ssize_t n = ::pread(f.Fd(), static_cast<uint8_t*>(buffer) + total, count - total, offset + total);
    if (n < 0) return Fail(ERROR_CRC);
    if (n == 0) break;
    total += DWORD(n);
  }
  *done = total;
  return true;
}

}  // namespace

namespace {

// Result of OpenHostFile: either file is set, or error says why not.
struct HostOpen {
  std::shared_ptr<XFile> file;
  DWORD error = 0;  // Win32 code when file is null
  // Whether the name was there before the open. After the open this can no longer be told, and the
  // callers need it to report "already exists", "created" or "overwritten".
  bool existed = false;
  // Set together with ERROR_ACCESS_DENIED; it lets the kernel calls answer with their own folder
  // status instead of a plain refusal.
  bool isDirectory = false;
};

// The common open of CreateFileA and the kernel calls (Win32 dispositions).
HostOpen OpenHostFile(std::string_view path, DWORD desiredAccess, DWORD creationDisposition,
                      DWORD flagsAndAttributes, bool holdsExitWhenWriting) {
  HostOpen out;
  // Only these dispositions may make a new file, so only they resolve a path whose last name need
  // not exist yet.
  bool creates = creationDisposition == CREATE_NEW || creationDisposition == CREATE_ALWAYS ||
                 creationDisposition == OPEN_ALWAYS;
  fs::path host;
  uint32_t deviceId = 0;
  if (DWORD e = zorn::xapi::ResolveConsolePath(path, &host, &deviceId, !creates)) {
    out.error = e;
    return out;
  }
  // Checked before the host is touched, so an absent device is reported with its own code and not
  // as some host open error.
  if (DWORD e = DeviceError(deviceId)) {
    out.error = e;
    return out;
  }
  std::error_code ec;
  bool exists = fs::exists(host, ec);
  out.existed = exists;
  if (exists && fs::is_directory(host, ec)) {
    out.isDirectory = true;
    out.error = ERROR_ACCESS_DENIED;
    return out;
  }
  int oflags = 0;
  bool wantsWrite = desiredAccess & GENERIC_WRITE;
  // A caller asking for neither read nor write gets a read-only descriptor, because the host has
  // no open mode without access. Size and time queries work on such a handle.
  bool wantsRead = (desiredAccess & GENERIC_READ) || !wantsWrite;
  oflags |= (wantsRead && wantsWrite) ? O_RDWR : (wantsWrite ? O_WRONLY : O_RDONLY);
  switch (creationDisposition) {
    case CREATE_NEW:
      if (exists) {
        out.error = ERROR_FILE_EXISTS;
        return out;
      }
      // O_EXCL makes the host repeat the existence check as part of the open. A file that appears
      // after the check above makes the open fail instead of being opened as if new.
      oflags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      oflags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      if (!exists) {
        out.error = ERROR_FILE_NOT_FOUND;
        return out;
      }
      break;
    case OPEN_ALWAYS:
      oflags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!exists) {
        out.error = ERROR_FILE_NOT_FOUND;
        return out;
      }
      oflags |= O_TRUNC;
      break;
    default:
      out.error = ERROR_INVALID_PARAMETER;
      return out;
  }
  // Truncating needs a writable descriptor, so a truncating open without GENERIC_WRITE is raised
  // to O_RDWR. The XFile still records the access asked for, and WriteFile goes by that record.
  if ((oflags & O_TRUNC) && !wantsWrite) oflags = (oflags & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
  // Opened without waiting: a named pipe in the file's place would hold the
  // open (and the title) for a writer that never comes. The console's
  // devices hold files and folders only: anything else is refused.
  int fd = ::open(host.c_str(), oflags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    // The dispositions that need an existing file have already failed above if it was missing, so
    // ENOENT here normally means that the folder of a file to be created is missing.
    out.error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
    return out;
  }
  struct stat st {};
  // The type is checked on the open descriptor and not on the path, so the object checked is the
  // one that will be used, even if the name has changed since.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    out.error = ERROR_ACCESS_DENIED;
    return out;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // All three must hold: the caller asked for it (NtCreateFile does, CreateFileA does not), the
  // file is open for writing, and it lies on a storage device.
  bool holdsExit = holdsExitWhenWriting && wantsWrite && deviceId != 0;
  out.file = std::make_shared<XFile>(fd, desiredAccess, flagsAndAttributes, deviceId, holdsExit);
  return out;
}

}  // namespace

HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode, void*, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE) {
  (void)shareMode;
  // Counted ahead of the injected error and the other checks, so a call that goes on to fail is
  // counted too.
  if (path) StorageCall("CreateFileA", zorn::xapi::ConsolePathDevice(path));
  if (Injected("CreateFileA")) return INVALID_HANDLE_VALUE;
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  HostOpen opened = OpenHostFile(path, desiredAccess, creationDisposition, flagsAndAttributes, false);
  if (!opened.file) {
    SetLastError(opened.error);
    return INVALID_HANDLE_VALUE;
  }
  // The last error is set on success as well: opening an existing file with CREATE_ALWAYS or
  // OPEN_ALWAYS returns a valid handle and ERROR_ALREADY_EXISTS. Callers must judge success by the
  // handle, not by the error.
  SetLastError(opened.existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return zorn::xapi::InsertHandle(opened.file);
}

namespace {

// The folder flag is tested first, because a folder's error is ERROR_ACCESS_DENIED and the switch
// would lose the difference. Codes without a case of their own become STATUS_ACCESS_DENIED.
NTSTATUS StatusOfOpenError(const HostOpen& opened) {
  if (opened.isDirectory) return STATUS_FILE_IS_A_DIRECTORY;
  switch (opened.error) {
    case ERROR_FILE_NOT_FOUND:
      return STATUS_OBJECT_NAME_NOT_FOUND;
    case ERROR_PATH_NOT_FOUND:
      return STATUS_OBJECT_PATH_NOT_FOUND;
    case ERROR_FILE_EXISTS:
      return STATUS_OBJECT_NAME_COLLISION;
    case ERROR_DEVICE_NOT_CONNECTED:
      return STATUS_DEVICE_NOT_CONNECTED;
    case ERROR_INVALID_PARAMETER:
      return STATUS_INVALID_PARAMETER;
    default:
      return STATUS_ACCESS_DENIED;
  }
}

// Every return of NtCreateFile goes through here, so the status block, when given, agrees with the
// returned status.
NTSTATUS FinishIo(IO_STATUS_BLOCK* ioStatus, NTSTATUS status, uintptr_t information) {
  if (ioStatus) {
    ioStatus->Status = status;
    ioStatus->Information = information;
  }
  return status;
}

}  // namespace

NTSTATUS NtCreateFile(HANDLE* fileHandle, DWORD desiredAccess, const OBJECT_ATTRIBUTES* objectAttributes,
                      IO_STATUS_BLOCK* ioStatus, const LARGE_INTEGER*, DWORD fileAttributes, DWORD,
                      DWORD createDisposition, DWORD) {
  // Set before any check, so each failing path leaves an invalid handle behind rather than the
  // caller's old value.
  if (fileHandle) *fileHandle = INVALID_HANDLE_VALUE;
  if (DWORD e = zorn::xapi::TakeInjectedError("NtCreateFile")) return FinishIo(ioStatus, e, 0);
  if (!fileHandle || !objectAttributes || objectAttributes->RootDirectory)
    return FinishIo(ioStatus, STATUS_INVALID_PARAMETER, 0);
  const ANSI_STRING* name = objectAttributes->ObjectName;
  if (!name || !name->Buffer || name->Length == 0) return FinishIo(ioStatus, STATUS_OBJECT_NAME_INVALID, 0);
  // The name is exactly Length bytes; one holding a zero byte is refused.
  std::string_view path(name->Buffer, name->Length);
  // The path later reaches the host as a C string, which ends at the first zero byte; a longer
  // name would then open the file named by its beginning.
  if (path.find('\0') != std::string_view::npos) return FinishIo(ioStatus, STATUS_OBJECT_NAME_INVALID, 0);
  DWORD disposition;
  // Translates to the Win32 dispositions OpenHostFile takes. FILE_SUPERSEDE and FILE_OVERWRITE_IF
  // open the file in the same way; they differ only in the result reported below.
  switch (createDisposition) {
    case FILE_OPEN:
      disposition = OPEN_EXISTING;
      break;
    case FILE_CREATE:
      disposition = CREATE_NEW;
      break;
    case FILE_OPEN_IF:
      disposition = OPEN_ALWAYS;
      break;
    case FILE_OVERWRITE:
      disposition = TRUNCATE_EXISTING;
      break;
    case FILE_SUPERSEDE:
    case FILE_OVERWRITE_IF:
      disposition = CREATE_ALWAYS;
      break;
    default:
      return FinishIo(ioStatus, STATUS_INVALID_PARAMETER, 0);
  }
  HostOpen opened = OpenHostFile(path, desiredAccess, disposition, fileAttributes, true);
  if (!opened.file) return FinishIo(ioStatus, StatusOfOpenError(opened), 0);
  // Works out what the open did from the earlier existence and the disposition. FILE_OPEN_IF
  // answers FILE_CREATED for a missing file and FILE_OPENED for an existing one; FILE_OVERWRITE_IF
  // answers FILE_CREATED or FILE_OVERWRITTEN.
  uintptr_t done = FILE_OPENED;
  if (!opened.existed)
    done = FILE_CREATED;
  else if (createDisposition == FILE_SUPERSEDE)
    done = FILE_SUPERSEDED;
  else if (createDisposition == FILE_OVERWRITE || createDisposition == FILE_OVERWRITE_IF)
    done = FILE_OVERWRITTEN;
  *fileHandle = zorn::xapi::InsertHandle(opened.file);
  return FinishIo(ioStatus, STATUS_SUCCESS, done);
}

NTSTATUS NtOpenFile(HANDLE* fileHandle, DWORD desiredAccess, const OBJECT_ATTRIBUTES* objectAttributes,
                    IO_STATUS_BLOCK* ioStatus, DWORD shareAccess, DWORD openOptions) {
  if (fileHandle) *fileHandle = INVALID_HANDLE_VALUE;
  // Checked under this call's own name first. An error armed for "NtCreateFile" also reaches this
  // call, through the delegation below.
  if (DWORD e = zorn::xapi::TakeInjectedError("NtOpenFile")) return FinishIo(ioStatus, e, 0);
  return NtCreateFile(fileHandle, desiredAccess, objectAttributes, ioStatus, nullptr, 0, shareAccess,
                      FILE_OPEN, openOptions);
}

// Not the exact inverse of StatusOfOpenError: a name collision, which came from ERROR_FILE_EXISTS
// there, becomes ERROR_ALREADY_EXISTS here. A folder becomes ERROR_ACCESS_DENIED, the code
// CreateFileA gives for it.
DWORD RtlNtStatusToDosError(NTSTATUS status) {
  switch (status) {
    case STATUS_SUCCESS:
      return ERROR_SUCCESS;
    case STATUS_INVALID_PARAMETER:
      return ERROR_INVALID_PARAMETER;
    case STATUS_ACCESS_DENIED:
    case STATUS_FILE_IS_A_DIRECTORY:
      return ERROR_ACCESS_DENIED;
    case STATUS_OBJECT_NAME_INVALID:
      return ERROR_INVALID_NAME;
    case STATUS_OBJECT_NAME_NOT_FOUND:
      return ERROR_FILE_NOT_FOUND;
    case STATUS_OBJECT_NAME_COLLISION:
      return ERROR_ALREADY_EXISTS;
    case STATUS_OBJECT_PATH_NOT_FOUND:
      return ERROR_PATH_NOT_FOUND;
    case STATUS_DISK_FULL:
      return ERROR_DISK_FULL;
    case STATUS_DEVICE_NOT_CONNECTED:
      return ERROR_DEVICE_NOT_CONNECTED;
    case STATUS_DEVICE_NOT_READY:
      return ERROR_NOT_READY;
    case STATUS_FILE_CORRUPT_ERROR:
      return ERROR_FILE_CORRUPT;
    case STATUS_DEVICE_REMOVED:
      return ERROR_DEVICE_REMOVED;
    default:
      return ERROR_FUNCTION_FAILED;
  }
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, OVERLAPPED* overlapped) {
  // Cleared first so that every failing return reports 0 bytes.
  if (bytesRead) *bytesRead = 0;
  if (Injected("ReadFile")) return FALSE;
  auto f = FileOf(file);
  if (!f) return FALSE;
  StorageCall("ReadFile", f->DeviceId());
  if (bytesToRead && !buffer) return Fail(ERROR_INVALID_PARAMETER);
  if (DWORD e = DeviceError(f->DeviceId())) return Fail(e);
  // Held from taking the offset to moving the position, so two threads reading through one handle
  // get successive parts and not the same bytes twice.
  std::lock_guard lock(f->Mutex());
  // The two 32-bit halves form one offset: OffsetHigh 1 and Offset 16 give 4294967296 + 16 =
  // 4294967312.
  int64_t offset = overlapped ? (int64_t(overlapped->OffsetHigh) << 32 | overlapped->Offset) : f->position;
  DWORD done = 0;
  if (!ReadAt(*f, buffer, bytesToRead, offset, &done)) return FALSE;
  // A read with an overlapped record reports into the record and leaves the file position where it
  // was.
  if (overlapped) {
    overlapped->Internal = 0;
    overlapped->InternalHigh = done;
  } else {
    f->position += done;
  }
  if (bytesRead) *bytesRead = done;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// The read itself is done before this returns; only the completion routine waits. Bad arguments
// and handles fail the call directly, while an injected, device or read error is handed to the
// record and the routine, and the call still returns TRUE.
BOOL ReadFileEx(HANDLE file, void* buffer, DWORD bytesToRead, OVERLAPPED* overlapped,
                LPOVERLAPPED_COMPLETION_ROUTINE completion) {
  if (!overlapped) return Fail(ERROR_INVALID_PARAMETER);
  auto f = FileOf(file);
  if (!f) return FALSE;
  if (bytesToRead && !buffer) return Fail(ERROR_INVALID_PARAMETER);
  DWORD error = zorn::xapi::TakeInjectedError("ReadFileEx");
  DWORD done = 0;
  if (error == 0) error = DeviceError(f->DeviceId());
  if (error == 0) {
    std::lock_guard lock(f->Mutex());
    int64_t offset = int64_t(overlapped->OffsetHigh) << 32 | overlapped->Offset;
    // ReadAt reports its failure through the last error, which is picked up here for the routine;
    // done is still 0 then.
    if (!ReadAt(*f, buffer, bytesToRead, offset, &done)) error = GetLastError();
  }
  overlapped->Internal = error;
  overlapped->InternalHigh = done;
  if (completion) {
    // The record is filled in before the routine is queued. The queued call keeps only the
    // pointer, so the caller must keep the record alive until the routine has run.
    zorn::xapi::QueueApc(zorn::xapi::CurrentThreadId(),
                         [completion, error, done, overlapped] { completion(error, done, overlapped); });
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               OVERLAPPED* overlapped) {
  if (bytesWritten) *bytesWritten = 0;
  if (Injected("WriteFile")) return FALSE;
  auto f = FileOf(file);
  if (!f) return FALSE;
  StorageCall("WriteFile", f->DeviceId());
  if (bytesToWrite && !buffer) return Fail(ERROR_INVALID_PARAMETER);
  // Goes by the access asked for at the open, not by the descriptor, which may be writable only
  // because a truncating open needed it.
  if (!(f->Access() & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
  if (DWORD e = DeviceError(f->DeviceId())) return Fail(e);
  // The whole request is weighed against the free space up front, so a write too large for the
  // device leaves the file untouched. Files on no device skip this test.
  if (f->DeviceId() && bytesToWrite > zorn::xapi::StorageDeviceFreeBytes(f->DeviceId()))
    return Fail(ERROR_DISK_FULL);
  std::lock_guard lock(f->Mutex());
  int64_t offset = overlapped ? (int64_t(overlapped->OffsetHigh) << 32 | overlapped->Offset) : f->position;
  DWORD total = 0;
  // pwrite may store only part, so the loop goes on from total. The position and the reported
  // count change only after the whole request is written.
  while (total < bytesToWrite) {
    ssize_t n =
        ::pwrite(f->Fd(), static_cast<const uint8_t*>(buffer) + total, bytesToWrite - total, offset + total);
    if (n < 0 && errno == EINTR) continue;
    // A host disk with no room says so (or writes nothing); any other
    // failure is a failed write, not a full device.
    if (n == 0 || (n < 0 && (errno == ENOSPC || errno == EDQUOT))) return Fail(ERROR_DISK_FULL);
    if (n < 0) return Fail(ERROR_WRITE_FAULT);
    total += DWORD(n);
  }
  if (overlapped) {
    overlapped->Internal = 0;
    overlapped->InternalHigh = total;
  } else {
    f->position += total;
  }
  if (bytesWritten) *bytesWritten = total;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Only moves the stored position; the host file is not touched. With a size of 100, FILE_END and
// -20 give 80, while -120 gives -20 and is refused with the old position kept. A target past the
// end is accepted: reads there return 0 bytes, and a write there extends the file.
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD moveMethod) {
  if (Injected("SetFilePointerEx")) return FALSE;
  auto f = FileOf(file);
  if (!f) return FALSE;
  StorageCall("SetFilePointerEx", f->DeviceId());
  std::lock_guard lock(f->Mutex());
  int64_t base = 0;
  if (moveMethod == FILE_CURRENT) {
    base = f->position;
  } else if (moveMethod == FILE_END) {
    struct stat st {};
    if (::fstat(f->Fd(), &st) != 0) return Fail(ERROR_INVALID_HANDLE);
    base = st.st_size;
  } else if (moveMethod != FILE_BEGIN) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  int64_t target = base + distance.QuadPart;
  if (target < 0) return Fail(ERROR_INVALID_PARAMETER);
  f->position = target;
  if (newPosition) newPosition->QuadPart = target;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
  if (Injected("SetFilePointer")) return INVALID_SET_FILE_POINTER;
  LARGE_INTEGER d;
  // With a high half, the low half is taken as unsigned so that its sign bit cannot spill into the
  // upper bits: low -1 and high 0 mean 4294967295. Without one, the distance is signed and -1
  // means one byte back.
  d.QuadPart = distanceHigh ? (int64_t(*distanceHigh) << 32) | uint32_t(distance) : int64_t(distance);
  LARGE_INTEGER pos;
  if (!SetFilePointerEx(file, d, &pos, moveMethod)) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = LONG(pos.QuadPart >> 32);
  // A position whose low half is 0xFFFFFFFF looks like INVALID_SET_FILE_POINTER. The last error
  // tells them apart, being ERROR_SUCCESS after a move that worked.
  return DWORD(pos.QuadPart);
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) {
  if (Injected("GetFileSizeEx")) return FALSE;
  auto f = FileOf(file);
  if (!f) return FALSE;
  StorageCall("GetFileSizeEx", f->DeviceId());
  if (!size) return Fail(ERROR_INVALID_PARAMETER);
  struct stat st {};
  // Asks the host each time, so growth through another handle is seen. The position is not
  // involved, hence no lock.
  if (::fstat(f->Fd(), &st) != 0) return Fail(ERROR_INVALID_HANDLE);
  size->QuadPart = st.st_size;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
  if (Injected("GetFileSize")) return INVALID_FILE_SIZE;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return INVALID_FILE_SIZE;
  // A file of 5368709120 bytes gives 1 in *sizeHigh and returns 1073741824. A caller that passes
  // null gets the low half only.
  if (sizeHigh) *sizeHigh = DWORD(uint64_t(size.QuadPart) >> 32);
  return DWORD(size.QuadPart);
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
  if (Injected("GetFileTime")) return FALSE;
  auto f = FileOf(file);
  if (!f) return FALSE;
  StorageCall("GetFileTime", f->DeviceId());
  struct stat st {};
  if (::fstat(f->Fd(), &st) != 0) return Fail(ERROR_INVALID_HANDLE);
  // Each of the three outputs is optional, and all come from the one fstat above.
  if (creation) *creation = ToFileTime(st.st_ctim);
  if (lastAccess) *lastAccess = ToFileTime(st.st_atim);
  if (lastWrite) *lastWrite = ToFileTime(st.st_mtim);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

namespace {

// Stores a folder's entries (a rename in it) on the host.
void FlushFolder(const fs::path& folder) {
  // On the host, a rename or removal is a change to the folder, which fsync on the file itself
  // does not cover. A folder that cannot be opened is passed over, as the change has already been
  // made by then.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Resolves a console path of a file call; false with the error set.
bool ResolveFilePath(const char* path, bool mustExist, fs::path* host, uint32_t* deviceId) {
  // mustExist is true for a file to be read, moved or deleted and false for a target that may be
  // new. *deviceId is filled in by the resolve step, so the device test has to follow it.
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  if (DWORD e = zorn::xapi::ResolveConsolePath(path, host, deviceId, mustExist)) return Fail(e);
  if (DWORD e = DeviceError(*deviceId)) return Fail(e);
  return true;
}

}  // namespace

BOOL FlushFileBuffers(HANDLE file) {
  if (Injected("FlushFileBuffers")) return FALSE;
  auto f = FileOf(file);
  if (!f) return FALSE;
  StorageCall("FlushFileBuffers", f->DeviceId());
  if (DWORD e = DeviceError(f->DeviceId())) return Fail(e);
  // Keeps WriteFile calls on this handle out until the flush is done.
  std::lock_guard lock(f->Mutex());
  // A host disk that fills as the data is stored says so here.
  if (::fsync(f->Fd()) != 0)
    return Fail(errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL MoveFileExA(const char* existingPath, const char* newPath, DWORD flags) {
  if (existingPath) StorageCall("MoveFileExA", zorn::xapi::ConsolePathDevice(existingPath));
  if (Injected("MoveFileExA")) return FALSE;
  fs::path from, to;
  uint32_t fromDevice = 0, toDevice = 0;
  // The source is resolved before the target, so when both paths are bad the source's error is the
  // one reported.
  if (!ResolveFilePath(existingPath, true, &from, &fromDevice)) return FALSE;
  if (!ResolveFilePath(newPath, false, &to, &toDevice)) return FALSE;
  if (fromDevice != toDevice) return Fail(ERROR_NOT_SAME_DEVICE);
  std::error_code ec;
  // A folder is moved to a new name only, never over another entry.
  const bool exists = fs::exists(fs::symlink_status(to, ec));
  // An existing target without the replace flag gives ERROR_ALREADY_EXISTS whatever its type. With
  // the flag, a folder on either side gives ERROR_ACCESS_DENIED, leaving only a file over a file
  // to reach the rename. The existence test does not follow links, so a link pointing nowhere
  // still counts as an entry.
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && exists) return Fail(ERROR_ALREADY_EXISTS);
  if (fs::is_directory(from, ec) && exists) return Fail(ERROR_ACCESS_DENIED);
  if (fs::is_directory(to, ec)) return Fail(ERROR_ACCESS_DENIED);
  if (::rename(from.c_str(), to.c_str()) != 0) return Fail(ERROR_ACCESS_DENIED);
  FlushFolder(to.parent_path());
  // A move between folders changes both of them, so the old one is flushed as well; within one
  // folder a single flush is enough.
  if (from.parent_path() != to.parent_path()) FlushFolder(from.parent_path());
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CopyFileA(const char* existingPath, const char* newPath, BOOL failIfExists) {
  if (existingPath) StorageCall("CopyFileA", zorn::xapi::ConsolePathDevice(existingPath));
  if (Injected("CopyFileA")) return FALSE;
  fs::path from, to;
  uint32_t fromDevice = 0, toDevice = 0;
  if (!ResolveFilePath(existingPath, true, &from, &fromDevice)) return FALSE;
  if (!ResolveFilePath(newPath, false, &to, &toDevice)) return FALSE;
  std::error_code ec;
  if (fs::is_directory(from, ec) || fs::is_directory(to, ec)) return Fail(ERROR_ACCESS_DENIED);
  if (failIfExists && fs::exists(to, ec)) return Fail(ERROR_FILE_EXISTS);
  // The copy is written beside the target and renamed over it once stored.
  fs::path part = to;
  // "a.dat" is written as "a.dat.part". Being in the same folder keeps the final rename within one
  // file system. O_TRUNC below discards the contents of a part file left from before.
  part += ".part";
  const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return Fail(ERROR_ACCESS_DENIED);
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return Fail(ERROR_ACCESS_DENIED);
  }
  // The copy stands beside the target until it is renamed over it: the
  // device needs room for all of it.
  if (toDevice != 0 && uint64_t(st.st_size) > zorn::xapi::StorageDeviceFreeBytes(toDevice)) {
    ::close(in);
    return Fail(ERROR_DISK_FULL);
  }
  const int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return Fail(ERROR_ACCESS_DENIED);
  }
  // Holds the first failure. Later steps run only while it is 0, and both descriptors are closed
  // on either outcome.
  DWORD error = 0;
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      error = ERROR_CRC;
      break;
    }
    // write may take less than it was given: of 65536 bytes it may store 40000, and the next round
    // then writes the remaining 25536.
    for (ssize_t done = 0; error == 0 && done < n;) {
      const ssize_t w = ::write(out, buffer + done, size_t(n - done));
      if (w <= 0) error = ERROR_DISK_FULL;
      done += w > 0 ? w : 0;
    }
    if (error != 0) break;
  }
  ::close(in);
  // The data must be stored before the rename; otherwise the target's name could come to stand for
  // bytes that are not yet on the disk.
  if (error == 0 && ::fsync(out) != 0) error = ERROR_DISK_FULL;
  ::close(out);
  if (error == 0 && ::rename(part.c_str(), to.c_str()) != 0) error = ERROR_ACCESS_DENIED;
  if (error != 0) {
    // The result of the removal is ignored, so the caller gets the error that stopped the copy.
    // The old target is still in place at this point.
    fs::remove(part, ec);
    return Fail(error);
  }
  FlushFolder(to.parent_path());
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL DeleteFileA(const char* path) {
  if (path) StorageCall("DeleteFileA", zorn::xapi::ConsolePathDevice(path));
  if (Injected("DeleteFileA")) return FALSE;
  fs::path host;
  uint32_t deviceId = 0;
  if (!ResolveFilePath(path, true, &host, &deviceId)) return FALSE;
  std::error_code ec;
  // fs::remove would also delete an empty folder, so folders are turned away first.
  if (fs::is_directory(host, ec)) return Fail(ERROR_ACCESS_DENIED);
  // remove returns false without an error when the file is already gone, for example deleted by
  // someone else since the path was resolved; that also counts as a failure.
  if (!fs::remove(host, ec) || ec) return Fail(ERROR_ACCESS_DENIED);
  FlushFolder(host.parent_path());
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Joins each pair of halves into 64 bits, so high 1 with low 0 is later than high 0 with low
// 0xFFFFFFFF. A null pointer counts as time 0, the earliest, and two nulls are equal.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  uint64_t x = a ? (uint64_t(a->dwHighDateTime) << 32 | a->dwLowDateTime) : 0;
  uint64_t y = b ? (uint64_t(b->dwHighDateTime) << 32 | b->dwLowDateTime) : 0;
  return x < y ? -1 : (x > y ? 1 : 0);
}
