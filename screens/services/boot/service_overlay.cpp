/*
 * Loads one overlay pack and records the size of each of its parts. EnsureServiceOverlay creates
 * the overlay in the holder and starts the load; when the data arrives, OnData binds the parts,
 * and each part's handler stores its size. ServiceOverlayBound then turns 1, which stops further
 * loads and tells callers that the sizes can be read.
 */
#include "screens/services/boot/service_overlay.h"

#include <array>
#include <new>
#include <utility>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "render/display_timing.h"
#include "screens/services/boot_services_data.h"

ServiceOverlayHolder* gServiceOverlayHolder = nullptr;
std::atomic<uint32_t> ServiceOverlayBound{0};

namespace {

namespace bsd = boot_services_data;

std::atomic<uint32_t> gOverlayPartSizes[bsd::kServiceOverlayPartCount];

// A handler receives only data and size, not its part number, so each part gets its own instance
// with the number built in.
template <int32_t Part>
void BindOverlayPart(const uint8_t*, uint32_t size) {
  gOverlayPartSizes[Part].store(size);
}

// Expands the sequence 0, 1, 2 into entries with keys 0, 1 and 2, each paired with the handler of
// the same number. Keys and size slots therefore cannot drift apart when the part count changes.
template <int32_t... Parts>
constexpr auto MakeOverlayParts(std::integer_sequence<int32_t, Parts...>) {
  return std::array<PartBundleEntry, sizeof...(Parts)>{
      PartBundleEntry{uint16_t(Parts), 0, &BindOverlayPart<Parts>}...};
}

constexpr auto kServiceOverlayParts =
    MakeOverlayParts(std::make_integer_sequence<int32_t, bsd::kServiceOverlayPartCount>{});

}  // namespace

ServiceOverlay::ServiceOverlay() : PartBundle(kServiceOverlayParts.data(), bsd::kServiceOverlayPartCount) {}

uint32_t ServiceOverlay::OnData(uint8_t* buffer, uint32_t size) {
  // Only the first delivery is bound; later ones are ignored and also answer 0.
  if (ServiceOverlayBound.load() == 0) {
    BindPackParts(this, buffer, size);
    // Set after the binding, so whoever reads 1 also sees the stored sizes.
    ServiceOverlayBound.store(1);
  }
  return 0;
}

void EnsureServiceOverlay(ServiceOverlayHolder* holder) {
  // An overlay that exists but is not yet bound is still loading and must not be replaced. After a
  // failed allocation the pointer is still null, so the next call tries again.
  if (holder == nullptr || ServiceOverlayBound.load() != 0 || holder->overlay != nullptr) return;
  ScopedThreadHeap onMainHeap{0};
  holder->overlay = NewHeapObject<ServiceOverlay>();
  if (holder->overlay != nullptr)
    PartBundleLoad(holder->overlay,
                   DisplayStandard43Flag() != 0 ? bsd::kServiceOverlayNameB : bsd::kServiceOverlayNameA);
}

uint32_t IsServiceOverlayBound() { return ServiceOverlayBound.load(); }

uint32_t ServiceOverlayPartSize(int32_t part) {
  // A part number outside the table gives 0, the same as a part with no size stored yet.
  return part >= 0 && part < bsd::kServiceOverlayPartCount ? gOverlayPartSizes[part].load() : 0;
}

void CreateServiceOverlayHolder() {
  if (gServiceOverlayHolder != nullptr) return;
  void* memory = AllocHeapBlock(uint32_t(sizeof(ServiceOverlayHolder)), kAllocObject);
  if (memory == nullptr) return;
  // Mended: the holder's one word is a host pointer, wider than the console's
  // word, so the whole pointer starts null rather than its first four bytes.
  gServiceOverlayHolder = new (memory) ServiceOverlayHolder{nullptr};
}

void DestroyServiceOverlayHolder() {
  ServiceOverlayHolder* holder = gServiceOverlayHolder;
  if (holder == nullptr) return;
  // The overlay goes before the holder, which has the pointer to it. The holder was built in a raw
  // heap block, so it is freed with the same allocation kind it was taken with.
  if (holder->overlay != nullptr) DeleteHeapObject(holder->overlay, 1);
  holder->overlay = nullptr;
  HeapFree(holder, kAllocObject);
  gServiceOverlayHolder = nullptr;
}
