/*
 * Creates, polls and tears down a status indicator around a part bundle whose binders keep nothing
 * but the size of each part. CreateTaskStatusIndicator allocates the storage, StatusIndicatorInit
 * starts the load, the owner polls IsStatusIndicatorReady, and one of the two freeing calls gives
 * it all back. The part sizes, the hooks and the log-once word are file-wide, so indicators share
 * them and a later bind overwrites the sizes of an earlier one.
 */
#include "screens/services/boot/status_indicator.h"

#include <array>
#include <atomic>
#include <new>
#include <utility>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_request_service.h"
#include "engine/text/record_locator.h"
#include "engine/text/string_utils.h"
#include "render/display_timing.h"
#include "screens/services/boot_services_data.h"

namespace {

namespace bsd = boot_services_data;

StatusIndicatorHooks gStatusIndicatorHooks{};

std::atomic<uint32_t> gIndicatorPartSizes[bsd::kStatusIndicatorPartCount];
// The unreadable pack is named once per run, however many indicators ask.
std::atomic<uint32_t> gIndicatorPackNamed{0};

// The callback is given no part index, so each index gets its own instantiation that knows its
// slot.
template <int32_t Part>
void BindIndicatorPart(const uint8_t*, uint32_t size) {
  gIndicatorPartSizes[Part].store(size);
}

template <int32_t... Parts>
constexpr auto MakeIndicatorParts(std::integer_sequence<int32_t, Parts...>) {
  // Part 0 gets key 21 + 0 = 21 and part 6 gets key 27, while their slots in gIndicatorPartSizes
  // stay 0 and 6.
  return std::array<PartBundleEntry, sizeof...(Parts)>{
      PartBundleEntry{uint16_t(bsd::kStatusIndicatorFirstKey + Parts), 0, &BindIndicatorPart<Parts>}...};
}

constexpr auto kStatusIndicatorParts =
    MakeIndicatorParts(std::make_integer_sequence<int32_t, bsd::kStatusIndicatorPartCount>{});

void NameUnreadableIndicatorPack(const char* name, const char* why) {
  // The exchange returns the old value, so one caller alone sees 0 and logs, even if several
  // threads arrive together.
  if (gIndicatorPackNamed.exchange(1) == 0)
    EngineLog().warn("status indicator: \"{}\"{}; the indicator draws nothing", name, why);
}

// Starts the bundle's pack. With no file service the request could never
// complete, so the bundle settles at once with its parts empty.
void LoadIndicatorBundle(PartBundle* bundle) {
  const char* name = DisplayStandard43Flag() != 0 ? bsd::kServiceOverlayNameB : bsd::kServiceOverlayNameA;
  if (gFileRequestTable == nullptr) {
    CopyStringSafe(bundle->name.text, int32_t(sizeof bundle->name.text), name);
    NameUnreadableIndicatorPack(name, " cannot be read without a file service");
    BindPackParts(bundle, nullptr, 0);
    // Set after the parts are bound, so a poller that sees the bundle ready finds it settled.
    bundle->ready.store(1);
    return;
  }
  PartBundleLoad(bundle, name);
}

}  // namespace

void SetStatusIndicatorHooks(const StatusIndicatorHooks& hooks) { gStatusIndicatorHooks = hooks; }

const StatusIndicatorHooks& GetStatusIndicatorHooks() { return gStatusIndicatorHooks; }

// Constructs in place: the memory must be non-null and large enough for a StatusIndicator, and it
// stays the caller's to free.
StatusIndicator* StatusIndicatorInit(void* memory, int32_t mode) {
  auto* indicator = new (memory) StatusIndicator();
  indicator->mode = mode;
  indicator->bundle = NewHeapObject<PartBundle>(kStatusIndicatorParts.data(), bsd::kStatusIndicatorPartCount);
  if (indicator->bundle != nullptr) LoadIndicatorBundle(indicator->bundle);
  ReleaseLocatorSet();
  LoadLocatorSet(bsd::kStatusIndicatorLocatorSet, int32_t(LastHeapIndex()));
  if (gStatusIndicatorHooks.start != nullptr) gStatusIndicatorHooks.start(mode);
  return indicator;
}

uint32_t IsStatusIndicatorReady(const StatusIndicator* indicator) {
  if (indicator == nullptr) return 1;
  // A bundle whose allocation failed has nothing to wait for: the indicator
  // draws nothing, as for a pack that cannot be read.
  uint32_t ready = 1;
  if (indicator->bundle != nullptr) {
    ready = PartBundleLoaded(indicator->bundle);
    // The extra resource is asked only once the bundle is loaded, and its word then replaces the
    // bundle's.
    if (ready != 0 && indicator->extra != nullptr) ready = indicator->extra->ready.load();
    if (ready != 0) {
      // A pack the file service could not read leaves every part empty.
      bool anyPart = false;
      for (const auto& size : gIndicatorPartSizes) anyPart = anyPart || size.load() != 0;
      if (!anyPart) NameUnreadableIndicatorPack(indicator->bundle->name.text, LOGLINE_FILE_NOT_READ);
    }
  }
  if (ready == 0) return 0;
  // The AND is bitwise, so the two words must share a set bit: 1 & 1 is ready, but 1 & 2 would
  // read as not ready.
  return gStatusIndicatorHooks.ready != nullptr ? ready & gStatusIndicatorHooks.ready() : ready;
}

uint32_t StatusIndicatorPartSize(int32_t part) {
  return part >= 0 && part < bsd::kStatusIndicatorPartCount ? gIndicatorPartSizes[part].load() : 0;
}

// Needs a non-null indicator. Clearing both pointers makes a second call harmless.
void ReleaseStatusIndicator(StatusIndicator* indicator) {
  if (indicator->bundle != nullptr) DeleteHeapObject(indicator->bundle, 1);
  if (indicator->extra != nullptr) DeleteHeapObject(indicator->extra, 1);
  indicator->bundle = nullptr;
  indicator->extra = nullptr;
}

StatusIndicator* CreateTaskStatusIndicator(int32_t mode) {
  // Stays in force until the return, so StatusIndicatorInit also runs with the last heap as the
  // thread's heap.
  ScopedThreadHeap last(LastHeapIndex());
  void* memory = AllocHeapBlock(sizeof(StatusIndicator), kAllocObject);
  return memory != nullptr ? StatusIndicatorInit(memory, mode) : nullptr;
}

void TearDownTaskStatusIndicator(StatusIndicator** indicator) {
  // Runs while the indicator still exists, and also when the pointer is already null.
  if (gStatusIndicatorHooks.rebuildDisplaySlots != nullptr) gStatusIndicatorHooks.rebuildDisplaySlots();
  FreeTaskStatusIndicator(indicator);
}

void FreeTaskStatusIndicator(StatusIndicator** indicator) {
  if (*indicator != nullptr) {
    ReleaseStatusIndicator(*indicator);
    (*indicator)->~StatusIndicator();
    // The storage came from AllocHeapBlock with the same kind, so the destructor is called by hand
    // and the block freed separately.
    HeapFree(*indicator, kAllocObject);
  }
  *indicator = nullptr;
}
