/*
 * Turns a fighter category's data file into its checked item list, in two steps.
 * RequestFighterOwnItems starts the load, and the delivery only copies the raw bytes into the
 * category's row under the row's lock. The parse waits until the game thread asks for the state,
 * the items or the fault, as each of these passes through ReadDelivered. The row then holds either
 * items or a fault text until a new delivery or a reset.
 */
#include "engine/slots/fighter_own_items.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/files/pach.h"
#include "engine/files/resource_handle.h"
#include "engine/slots/category_ids.h"

namespace {

// Only delivered and bytes cross threads under the lock. The state is atomic because a delivery
// also reads and may set it; items and fault are written by the parse and the reset.
struct Row {
  std::atomic<FighterItemsState> state{FighterItemsState::kNotAsked};
  std::mutex lock;  // the delivered bytes, written on the I/O thread
  bool delivered = false;
  std::vector<uint8_t> bytes;
  FighterOwnItems items;
  std::string fault;
  std::string path;
};

constexpr uint32_t kRows = 64;  // fighter categories from the table's first
std::array<Row, kRows>& Rows() {
  static std::array<Row, kRows> rows;
  return rows;
}

// The data path of a fighter category, as the fighter-data table gives it
// (empty for a category the table does not hold), and its row.
std::string PathOf(int32_t category) {
  char name[64] = {};
  RecurseCategoryScore(&FighterDataTable, CategoryEntryOffset(category, 0, 1), name, sizeof name);
  return name;
}

// The entry offset counts from 1: offset 1 is row 0 and offset 64 is row 63. Any other offset has
// no row, so callers must test for null.
Row* RowOf(int32_t category) {
  if (category < 7) return nullptr;
  const int32_t offset = CategoryEntryOffset(category, 0, 1);
  return offset >= 1 && uint32_t(offset) <= kRows ? &Rows()[size_t(offset - 1)] : nullptr;
}

class FighterFileHandle : public ResourceHandle {
 public:
  explicit FighterFileHandle(int32_t category) : category_(category) {}
  uint32_t OnData(uint8_t* buffer, uint32_t size) override {
    DeliverFighterOwnItemsFile(category_, buffer, size);
    // The delivery has copied the bytes by now, so an owned buffer can be freed here.
    if (buffer != nullptr && ownsLoadedBuffer) HeapFree(buffer, kAllocPlain);
    return 0;
  }

 private:
  int32_t category_;
};

// A delivered file read on the caller's (the game) thread.
void ReadDelivered(Row* row) {
  std::vector<uint8_t> bytes;
  {
    // The lock covers only the swap, so a long parse does not hold up a delivery. Clearing the
    // flag makes each delivery be read once.
    std::lock_guard<std::mutex> hold(row->lock);
    if (!row->delivered) return;
    row->delivered = false;
    bytes.swap(row->bytes);
  }
  if (bytes.empty()) {
    row->fault = "could not be read";
    row->state = FighterItemsState::kFailed;
    return;
  }
  row->fault = ReadFighterOwnItems(ByteView(bytes.data(), bytes.size()), &row->items);
  // Set last, so that kLoaded is not seen before the items are in place.
  row->state = row->fault.empty() ? FighterItemsState::kLoaded : FighterItemsState::kFailed;
}

}  // namespace

const FighterOwnItem* FighterOwnItems::OfPlace(int32_t place) const {
  for (uint32_t i = 0; i < count && i < kFighterItemMax; ++i)
    if (items[i].place == place) return &items[i];
  return nullptr;
}

std::string ReadFighterOwnItems(ByteView file, FighterOwnItems* out) {
  *out = FighterOwnItems{};
  PachHandle pack;
  PachOpen(&pack, file.data(), uint32_t(file.size()), 0);
  const int32_t index = pack.hasMagic != 0 ? PachFindEntry(&pack, kFighterItemsEntry) : -1;
  const uint32_t size = index >= 0 ? PachEntryUnpackedSize(&pack, index) : 0;
  std::vector<uint8_t> entry(size);
  const bool unpacked = size > 0 && PachUnpackEntry(&pack, entry.data(), index, size) != 0;
  PachRelease(&pack);
  if (pack.hasMagic == 0) return "is not a pack";
  if (index < 0) return "has no item list (entry " + std::to_string(kFighterItemsEntry) + ")";
  if (!unpacked) return "has an item list that does not unpack";
  const uint32_t count = entry[0];
  // The size must match exactly: two items need 1 + 2 * 8 = 17 bytes, and a longer entry fails as
  // a shorter one does. The count is tested first because it also bounds the writes to the fixed
  // array below.
  if (count > kFighterItemMax || entry.size() != 1 + size_t(count) * kFighterItemBytes)
    return "has an item list of " + std::to_string(entry.size()) + " bytes for " + std::to_string(count) +
           " items";
  FighterOwnItems items;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = entry.data() + 1 + size_t(i) * kFighterItemBytes;
    FighterOwnItem& item = items.items[i];
    // Bytes 03 00 01 2C FF 80 40 20 give place 3, mode 0, id 0x012C = 300 and colour 255, 128, 64,
    // 32.
    item = FighterOwnItem{p[0], p[1], uint16_t(p[2] << 8 | p[3]), {p[4], p[5], p[6], p[7]}};
    if (item.place < 1 || item.place > kFighterItemMax)
      return "lists an item in place " + std::to_string(item.place) + " (places are 1 to 10)";
    // OfPlace returns the first match, so a second item in the same place could not be reached;
    // the list is refused instead.
    for (uint32_t j = 0; j < i; ++j)
      if (items.items[j].place == item.place) return "lists two items in place " + std::to_string(item.place);
  }
  // Items are gathered in a local list and copied out only here, so an error part way leaves the
  // caller's list empty.
  items.count = count;
  *out = items;
  return {};
}

void RequestFighterOwnItems(int32_t category) {
  Row* row = RowOf(category);
  if (row == nullptr) return;
  // A failed category is not loaded again either: only the reset returns a row to kNotAsked.
  if (row->state != FighterItemsState::kNotAsked) return;
  row->path = PathOf(category);
  row->state = FighterItemsState::kLoading;
  // The handle lives for the run: a load under way keeps delivering to it.
  static std::array<FighterFileHandle*, kRows> handles{};
  FighterFileHandle*& handle = handles[size_t(row - Rows().data())];
  if (handle == nullptr) handle = new FighterFileHandle(category);
  ResourceHandleLoad(handle, row->path.c_str(), nullptr);
}

FighterItemsState FighterOwnItemsState(int32_t category) {
  Row* row = RowOf(category);
  if (row == nullptr) return FighterItemsState::kFailed;
  ReadDelivered(row);
  return row->state;
}

// The pointer is into the row itself, so a reset or the reading of a new delivery changes the
// items behind it.
const FighterOwnItems* LoadedFighterOwnItems(int32_t category) {
  Row* row = RowOf(category);
  return row != nullptr && FighterOwnItemsState(category) == FighterItemsState::kLoaded ? &row->items
                                                                                        : nullptr;
}

std::string FighterOwnItemsFault(int32_t category) {
  Row* row = RowOf(category);
  if (row == nullptr) return "fighter " + std::to_string(category) + " has no data file in the fighter table";
  // Called for its effect: a delivery still waiting is parsed first, so that the fault text is
  // filled in.
  FighterOwnItemsState(category);
  return "the data file \"" + (row->path.empty() ? PathOf(category) : row->path) + "\" " + row->fault;
}

void DeliverFighterOwnItemsFile(int32_t category, const uint8_t* bytes, uint32_t size) {
  Row* row = RowOf(category);
  if (row == nullptr) return;
  std::lock_guard<std::mutex> hold(row->lock);
  // Null bytes give an empty copy, which ReadDelivered turns into the "could not be read" failure.
  // A file of size 0 ends the same way.
  row->bytes.assign(bytes, bytes + (bytes != nullptr ? size : 0));
  row->delivered = true;
  // Bytes delivered without a request count as a load under way, so a later request does not start
  // another.
  if (row->state == FighterItemsState::kNotAsked) row->state = FighterItemsState::kLoading;
}

void ResetFighterOwnItems() {
  for (Row& row : Rows()) {
    std::lock_guard<std::mutex> hold(row.lock);
    row.delivered = false;
    row.bytes.clear();
    row.items = FighterOwnItems{};
    row.fault.clear();
    row.state = FighterItemsState::kNotAsked;
  }
}
