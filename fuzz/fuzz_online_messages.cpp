// Peer-supplied bytes through the online library's small decoders: the UTF-8
// text helpers, raw service message blocks of both header sizes and the
// fragment path that reassembles a payload. Everything is made and deleted
// per input; the heap must be empty afterwards.
//
// Input: u8 selector, then the selector's bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "fuzz/fuzz_online_heap.h"
#include "fuzz/fuzz_records.h"
#include "online/fragment_buffer.h"
#include "online/message_buffer.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/text_utils.h"

namespace {

FrameworkHeap* Heap() { return FuzzOnlineHeap(8u << 20); }

void Text(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back(0);
  const uint32_t bytes = StringByteLength(text.data());
  if (bytes > size) __builtin_trap();
  Utf8CharCount(text.data());
  const size_t half = size / 2;
  std::vector<char> other(data + half, data + size);
  other.push_back(0);
  OnlineStrCompare(text.data(), other.data());
  const uint32_t capacity = size > 0 ? data[0] % 24 : 0;
  std::vector<char> copy(capacity + 1, 'x');
  OnlineStrCopy(copy.data(), text.data(), capacity);
  if (copy[capacity] != 'x') __builtin_trap();  // nothing written past the capacity
}

template <typename M>
void Raw(const uint8_t* data, size_t size) {
  M* m = new M();
  const uint32_t before = ServiceMessageRawLength(m);
  if (ServiceMessageSetRaw(m, data, uint32_t(size))) {
    if (ServiceMessageRawLength(m) != size) __builtin_trap();
    if (ServiceMessagePayloadLength(m) + M::kHeaderBytes != size) __builtin_trap();
  } else if (ServiceMessageRawLength(m) != before) {
    __builtin_trap();  // a refused block changes nothing
  }
  ServiceMessageSetSecond(m, data, uint32_t(size));
  delete m;
}

void Fragments(const uint8_t* data, size_t size) {
  if (size < 7) return;
  FragmentBuffer* f = new FragmentBuffer();
  if (FragmentBufferAllocate(f, data[0], LoadBE16(data + 1))) {
    FragmentBufferBegin(f, data[3], data[4], LoadBE16(data + 5));
    ForEachFuzzRecord(data, size, 7, 1, [&](const uint8_t* header, const uint8_t* body, uint32_t length) {
      FragmentBufferAdd(f, data[3], header[0], body, length);
      if (f->bytesReceived > f->capacity) __builtin_trap();
      FragmentBufferNextSize(f);
      return !FragmentBufferIsComplete(f);
    });
  }
  delete f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FrameworkHeap* heap = Heap();
  if (size < 1 || size > 8000) return 0;
  switch (data[0] % 4) {
    case 0:
      Text(data + 1, size - 1);
      break;
    case 1:
      Raw<TypedMessage>(data + 1, size - 1);
      break;
    case 2:
      Raw<ChunkMessage>(data + 1, size - 1);
      break;
    default:
      Fragments(data + 1, size - 1);
      break;
  }
  if (heap->usedBytes != 0) __builtin_trap();
  return 0;
}
