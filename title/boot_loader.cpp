#include <fmt/format.h>

#include <atomic>
#include <string>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/file_service/file_access.h"
#include "engine/files/pach.h"
#include "engine/foundation/resource_table_holder.h"
#include "engine/foundation/routine_table.h"
#include "engine/records/game_data_checks.h"
#include "render/services/services_data.h"
#include "runtime/xapi/xevent.h"
#include "runtime/xapi/xthread.h"
#include "screens/services/system_files.h"
#include "title/boot_sequence.h"
#include "title/render_side.h"
#include "title/title_data.h"

namespace {
constexpr DWORD kDeviceWaitMs = 16;
std::atomic<bool> gBootLoaderEnding{false};
// The record goes with the boot file; the handle stays for the join.
HANDLE gLoaderThread = nullptr;
}  // namespace

void EndBootLoaderWait() { gBootLoaderEnding = true; }

void JoinBootLoader() {
  EndBootLoaderWait();
  if (gLoaderThread != nullptr) WaitForSingleObject(gLoaderThread, INFINITE);
  gLoaderThread = nullptr;
}

void ResetBootLoaderRecord(BootLoader* record) {
  record->data = nullptr;
  record->size = 0;
  record->done = 0;
  record->thread = nullptr;
  record->threadId = 0;
  gBootLoader = record;
}

void ConstructBootLoader(BootLoader* record) {
  gBootLoaderEnding = false;
  ResetBootLoaderRecord(record);
  record->thread = CreateThread(nullptr, 0, &BootLoaderThread, record, 0, &record->threadId);
  gLoaderThread = record->thread;
  if (record->thread == nullptr) {
    EngineLog().error(LOGLINE_BOOT_LOADER "its thread could not be created; no boot file is loaded");
    record->done = 1;
  }
}

DWORD BootLoaderThread(void* argument) {
  auto* record = static_cast<BootLoader*>(argument);
  RegisterHeapThread(GetCurrentThreadId());
  while (!GraphicsDeviceReady()) {
    if (gBootLoaderEnding.load()) return 0;
    Sleep(kDeviceWaitMs);
  }
  RunBootLoad(record);
  return 0;
}

void RunBootLoad(BootLoader* record) {
  if (TryPreloadFileLists() == 0) PreloadFileLists();
  LoadBootFile(record);
  record->done.store(1, std::memory_order_release);
}

namespace {

// A pack (PackFault) that holds the entries the boot reads from it: the
// renderer's two, the resource table and the routine table. Mended: another
// pack in its place was handed over, and each reader then said it lacked
// its entry without naming the file.
std::string BootPackFault(ByteView bytes) {
  if (std::string fault = PackFault(bytes); !fault.empty()) return fault;
  PachHandle pack;
  PachAttach(&pack, bytes.data(), uint32_t(bytes.size()));
  for (const uint16_t key : {kRendererPackFirstEntryKey, kRendererPackSecondEntryKey, kResourceTableEntryKey,
                             kRoutineTableEntryKey})
    if (PachFindEntry(&pack, key) < 0) return fmt::format("it holds no entry {} of the boot's", key);
  return {};
}

}  // namespace

void LoadBootFile(BootLoader* record) {
  ScopedThreadHeap heap(LastHeapIndex());
  PooledFile* file = OpenFileSync(kBootFileName, kBootFileOpenFlags, 511);
  // A boot file that cannot be opened or read leaves data and size 0, so
  // the hand-over builds nothing.
  if (file == nullptr) {
    EngineLog().warn(LOGLINE_BOOT_LOADER "\"{}\" could not be opened", kBootFileName);
  } else {
    const uint32_t size = QueryFileSize(file, nullptr);
    const uint32_t rounded = (size + kFileSectorBytes - 1) & ~(kFileSectorBytes - 1);
    auto* data = static_cast<uint8_t*>(AllocHeapBlock(rounded, kAllocPlain));
    const uint32_t sectors = (rounded + kFileSectorBytes - 1) / kFileSectorBytes;
    if (data == nullptr && rounded != 0) {
      EngineLog().error(LOGLINE_BOOT_LOADER "no room for the {} bytes of \"{}\"", size, kBootFileName);
    } else if (sectors != 0 && FileSectorCount(file, data, sectors) * kFileSectorBytes < size) {
      EngineLog().error(LOGLINE_BOOT_LOADER "\"{}\"" LOGLINE_FILE_NOT_READ, kBootFileName);
      HeapFree(data, kAllocPlain);
    } else if (const std::string fault = BootPackFault(ByteView(data, size)); !fault.empty()) {
      // A damaged boot pack is not handed over: the renderer gets none.
      EngineLog().warn(LOGLINE_BOOT_LOADER "\"{}\" is damaged: {}; it is not used", kBootFileName, fault);
      HeapFree(data, kAllocPlain);
    } else {
      record->data = data;
      record->size = size;
      EngineLog().info(LOGLINE_BOOT_LOADER "\"{}\" loaded, {} bytes", kBootFileName, size);
    }
    CloseFileSync(file);
  }
}
