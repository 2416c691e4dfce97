// The online library's readers of peer data: the tagged values, the peer
// address, the byte-block triple and the value classes built on them. The
// first byte chooses the reader, which reads the rest again and again until
// it fails or nothing is left; every value read is written back and read
// again, and the library's heap must be empty after each input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "online/byte_block.h"
#include "online/peer_address.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/session_info.h"
#include "online/tagged_buffer.h"
#include "online/values/id_lists.h"
#include "online/values/id_values.h"
#include "online/values/named_property_record.h"
#include "online/values/online_string.h"
#include "online/values/property_list.h"
#include "online/values/session_descriptor.h"
#include "online/variant.h"

namespace {

// The statics are built in order on the first call: the heap object, its 8 MiB region, then the
// flag whose initializer joins the two and registers the heap under index 0. Later calls only
// return the pointer, so all inputs in a process share one heap, and a block left behind by one
// would still be counted in the next. If registration fails, the run traps at once.
FrameworkHeap* Heap() {
  static FrameworkHeap heap;
  static std::vector<uint8_t> region(8u << 20);
  static const bool ready = [] {
    HeapCreate(&heap, region.data(), uint32_t(region.size()));
    return RegisterOnlineHeap(0, &heap) != 0;
  }();
  if (!ready) __builtin_trap();
  return &heap;
}

// A value class read, written back and read again.
template <typename T>
bool RoundTrip(TaggedBuffer* in) {
  // T needs a default constructor and Read and Write members that take a TaggedBuffer pointer.
  // Both values and the output buffer are locals, so they are destroyed before the caller looks at
  // the heap.
  T value;
  if (!value.Read(in)) return false;
  TaggedBuffer out(1);
  // A value that was read but can't be written still counts as a successful read, so the caller
  // goes on with the rest of the input. Only bytes that Write accepted and Read then refuses are a
  // failure; the two values are not compared.
  if (!value.Write(&out)) return true;
  T again;
  if (!again.Read(&out)) __builtin_trap();
  return true;
}

// The same check for a type handled by the free functions PropertyRecordRead and
// PropertyRecordWrite instead of members.
template <typename T>
bool RecordRoundTrip(TaggedBuffer* in) {
  T value;
  if (!PropertyRecordRead(&value, in)) return false;
  TaggedBuffer out(1);
  if (!PropertyRecordWrite(&value, &out)) return true;
  T again;
  if (!PropertyRecordRead(&again, &out)) __builtin_trap();
  return true;
}

bool ReadOne(uint8_t selector, TaggedBuffer* b) {
  uint8_t bytes[1024];
  char text[256];
  uint32_t length = 0;
  // The remainder is 0 to 28: cases 0 to 27 are named and 28 falls to the default. Byte 29 gives 0
  // again, and byte 57 gives 28. Adding a case means raising the divisor too, which shifts the
  // reader that larger bytes choose.
  switch (selector % 29) {
    case 0: {
      uint32_t v = 0;
      return TaggedBufferReadBool(b, &v) != 0;
    }
    case 1: {
      uint8_t v = 0;
      return TaggedBufferReadChar(b, &v) != 0;
    }
    case 2: {
      uint8_t v = 0;
      return TaggedBufferReadByte(b, &v) != 0;
    }
    case 3: {
      int16_t v = 0;
      return TaggedBufferReadInt16(b, &v) != 0;
    }
    case 4: {
      uint16_t v = 0;
      return TaggedBufferReadUInt16(b, &v) != 0;
    }
    case 5: {
      int32_t v = 0;
      return TaggedBufferReadInt32(b, &v) != 0;
    }
    case 6: {
      uint32_t v = 0;
      return TaggedBufferReadUInt(b, &v) != 0;
    }
    case 7: {
      int64_t v = 0;
      return TaggedBufferReadInt64(b, &v) != 0;
    }
    case 8: {
      uint64_t v = 0;
      return TaggedBufferReadUInt64(b, &v) != 0;
    }
    case 9: {
      float v = 0;
      return TaggedBufferReadFloat(b, &v) != 0;
    }
    case 10: {
      double v = 0;
      return TaggedBufferReadDouble(b, &v) != 0;
    }
    case 11:
      if (!TaggedBufferReadText(b, text, &length, sizeof text)) return false;
      // A text length must stay below the 256 bytes offered, while the blob below may fill its
      // 1024 exactly.
      if (length >= sizeof text) __builtin_trap();
      return true;
    case 12:
      if (!TaggedBufferReadBlob(b, bytes, &length, sizeof bytes)) return false;
      if (length > sizeof bytes) __builtin_trap();
      return true;
    case 13: {
      uint64_t v = 0;
      return TaggedBufferReadQword(b, &v) != 0;
    }
    case 14: {
      Variant v(1);
      if (!VariantRead(&v, b)) return false;
      TaggedBuffer out(1);
      if (VariantWrite(&v, &out)) {
        Variant again(1);
        if (!VariantRead(&again, &out)) __builtin_trap();
      }
      return true;
    }
    case 15: {
      PeerAddress a;
      return PeerAddressRead(&a, b) != 0;
    }
    case 16: {
      ByteBlock block(1);
      if (!TaggedReadTriple(&block, b)) return false;
      TaggedBuffer out(1);
      if (TaggedWriteTriple(&block, &out)) {
        ByteBlock again(1);
        if (!TaggedReadTriple(&again, &out)) __builtin_trap();
      }
      return true;
    }
    case 17: {
      SessionDescriptor d;
      if (!SessionDescriptorRead(&d, b)) return false;
      TaggedBuffer out(1);
      if (SessionDescriptorWrite(&d, &out)) {
        SessionDescriptor again;
        if (!SessionDescriptorRead(&again, &out)) __builtin_trap();
      }
      return true;
    }
    case 18: {
      SessionInfo info;
      return SessionDescriptorRead(&info, b) != 0;
    }
    case 19: {
      NamedPropertyRecord r;
      if (!NamedPropertyRecordRead(&r, b)) return false;
      TaggedBuffer out(1);
      if (NamedPropertyRecordWrite(&r, &out)) {
        NamedPropertyRecord again;
        if (!NamedPropertyRecordRead(&again, &out)) __builtin_trap();
      }
      return true;
    }
    case 20:
      return RoundTrip<IdList>(b);
    case 21:
      return RoundTrip<OnlineArray>(b);
    case 22:
      return RoundTrip<NameAndId>(b);
    case 23:
      return RoundTrip<IdNameEntry>(b);
    case 24:
      return RoundTrip<OnlineString>(b);
    case 25:
      return RecordRoundTrip<PropertyList>(b);
    case 26: {
      Id64 a;
      Id32 c;
      SessionIdValue d;
      SessionKeyValue e;
      OpaqueBlock f;
      // The single bars don't short-circuit, so all five reads run even after one succeeds, and
      // one success is enough to continue.
      return (a.Read(b) | c.Read(b) | d.Read(b) | e.Read(b) | f.Read(b)) != 0;
    }
    case 27: {
      uint8_t type = 0, negative = 0;
      uint32_t width = 0;
      return TaggedBufferReadTag(b, &type, &width, &negative) != 0;
    }
    default:
      return RoundTrip<PeerAddressValue>(b);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FrameworkHeap* heap = Heap();
  // The selector byte must be present, and inputs above 70000 bytes are ignored.
  if (size < 1 || size > 70000) return 0;
  {
    // The inner scope destroys this buffer before the heap count is checked; without it the
    // buffer's own storage could still be counted.
    TaggedBuffer buffer(1);
    // A copy of exactly the input: a read past its end shows.
    if (size > 1 && !TaggedBufferAssign(&buffer, data + 1, uint32_t(size - 1))) return 0;
    // The cap of 64 ends the loop even if a reader keeps succeeding without consuming anything.
    for (int i = 0; i < 64 && TaggedBufferUnread(&buffer) != 0; ++i) {
      const uint32_t before = buffer.readPosition;
      if (!ReadOne(data[0], &buffer)) break;
      // After a successful read the position may stay where it was or reach the end exactly, but
      // it may not pass the end or move back. A failed read leaves the loop before this test.
      if (buffer.readPosition > buffer.size || buffer.readPosition < before) __builtin_trap();
    }
  }
  if (heap->usedBytes != 0) __builtin_trap();
  return 0;
}
