/*
 * Builds, reads and edits peer messages directly as big-endian wire bytes, so a message's object
 * state is the image that gets sent. The Make functions fill caller-provided storage through two
 * shared helpers and leave some bytes untouched, so a sender must either fill those or start from
 * zeroed storage. WritePeerControl does the latter, picking the builder by control code and
 * copying the result to a raw buffer. The Peek, Take and Load functions work on received bytes and
 * check no lengths, so the caller must know how many bytes are readable.
 */
#include "online/peer/peer_message.h"

#include <cstring>
#include <type_traits>

#include "base/blob.h"
#include "online/root/online_alloc.h"

namespace {

// The object (and with it its interface) exists already; only the listed
// bytes are written.
template <typename M>
M* BuildPeerMessage(M* m, uint8_t classByte, uint8_t size) {
  m->wire[0] = classByte;
  m->wire[1] = size;
  return m;
}

template <typename M>
M* BuildPeerControl(M* m, uint32_t code) {
  // The size comes from M::kWireBytes, not from the array: PeerControlWithData redeclares it as
  // 16, although its storage holds 255 bytes.
  BuildPeerMessage(m, kPeerControlClass, uint8_t(M::kWireBytes));
  StoreBE32(m->wire + 4, code);
  return m;
}

}  // namespace

InputNoneMessage* MakeInputNoneMessage(InputNoneMessage* m) {
  BuildPeerMessage(m, 2, 4);
  StoreBE16(m->wire + 2, 0);
  return m;
}

InputDataMessage* MakeInputDataMessage(InputDataMessage* m) {
  BuildPeerMessage(m, 5, 5);
  StoreBE16(m->wire + 2, 0);
  m->wire[4] = 0;
  return m;
}

// Bytes 4 and 5 count towards the size of 6 but keep whatever the storage held.
RelayMessage* MakeRelayMessage(RelayMessage* m) {
  BuildPeerMessage(m, 8, 6);
  StoreBE16(m->wire + 2, 0);
  return m;
}

PeerControlBare* MakeHelloControl(PeerControlBare* m) { return BuildPeerControl(m, 0); }
PeerControlWord* MakeAckControl(PeerControlWord* m) {
  StoreBE16(BuildPeerControl(m, 1)->wire + 8, 0);
  return m;
}
PeerControlWord* MakeDelayControl(PeerControlWord* m) {
  StoreBE16(BuildPeerControl(m, 2)->wire + 8, 0);
  return m;
}
PeerControlBare* MakeRestartControl(PeerControlBare* m) { return BuildPeerControl(m, 3); }
PeerControlBare* MakeFinishControl(PeerControlBare* m) { return BuildPeerControl(m, 4); }
PeerControlBare* MakeFinishAckControl(PeerControlBare* m) { return BuildPeerControl(m, 5); }
// Sets no default for bytes 8 to 11, though all 12 bytes are part of the message.
PeerControlWord* MakeLeaveControl(PeerControlWord* m) { return BuildPeerControl(m, 6); }
PeerControlBare* MakeReadyControl(PeerControlBare* m) { return BuildPeerControl(m, 7); }
PeerControlWord* MakeReportControl(PeerControlWord* m) {
  StoreBE16(BuildPeerControl(m, 8)->wire + 8, 0);
  return m;
}
PeerControlBare* MakeGoControl(PeerControlBare* m) { return BuildPeerControl(m, 9); }
PeerControlWord* MakeKeepAliveControl(PeerControlWord* m) {
  StoreBE32(BuildPeerControl(m, 10)->wire + 8, 0);
  return m;
}
PeerControlWord* MakeStopControl(PeerControlWord* m) {
  BuildPeerControl(m, 11);
  StoreBE16(m->wire + 8, 0);
  StoreBE16(m->wire + 10, 0);
  return m;
}
// Bytes 8 to 15 and byte 19 are not written here.
PeerControlWide* MakeSwitchControl(PeerControlWide* m) {
  BuildPeerControl(m, 13);
  StoreBE16(m->wire + 16, 0);
  m->wire[18] = 0;
  return m;
}
PeerControlWide* MakeJoinRequestControl(PeerControlWide* m) {
  BuildPeerControl(m, 14);
  StoreBE16(m->wire + 8, 0);
  StoreBE16(m->wire + 10, 0);
  StoreBE32(m->wire + 12, 0);
  m->wire[16] = 0;
  return m;
}
PeerControlWithData* MakeJoinGrantControl(PeerControlWithData* m) {
  BuildPeerControl(m, 15);
  StoreBE16(m->wire + 8, 0);
  StoreBE16(m->wire + 10, 0);
  m->wire[12] = 0;
  return m;
}
PeerControlWithData* MakeGameDataControl(PeerControlWithData* m) {
  BuildPeerControl(m, 16);
  std::memset(m->wire + 8, 0, 4);
  StoreBE32(m->wire + 12, 0);
  return m;
}

uint32_t PeerControlSize(uint32_t code) {
  // Indexed by control code. Each nonzero entry must equal kWireBytes of the type its builder
  // takes, because WritePeerControl copies this many bytes out of that object.
  static constexpr uint8_t kSizes[17] = {8, 12, 12, 8, 8, 8, 12, 8, 12, 8, 12, 12, 0, 20, 20, 16, 16};
  return code < 17 ? kSizes[code] : 0;
}

uint32_t WritePeerControl(uint32_t code, uint8_t* wire) {
  const uint32_t size = PeerControlSize(code);
  if (size == 0) return 0;
  // Built in a zeroed message so that the bytes the constructor leaves are 0.
  const auto emit = [wire, size](auto* make) {
    using M = std::remove_pointer_t<std::invoke_result_t<decltype(make), std::nullptr_t>>;
    // Value-initialization zeroes the wire array; a plain "M m;" would leave it indeterminate and
    // copy stray stack bytes out.
    M m{};
    make(&m);
    std::memcpy(wire, m.Wire(), size);
  };
  switch (code) {
    case 0:
      emit(&MakeHelloControl);
      break;
    case 1:
      emit(&MakeAckControl);
      break;
    case 2:
      emit(&MakeDelayControl);
      break;
    case 3:
      emit(&MakeRestartControl);
      break;
    case 4:
      emit(&MakeFinishControl);
      break;
    case 5:
      emit(&MakeFinishAckControl);
      break;
    case 6:
      emit(&MakeLeaveControl);
      break;
    case 7:
      emit(&MakeReadyControl);
      break;
    case 8:
      emit(&MakeReportControl);
      break;
    case 9:
      emit(&MakeGoControl);
      break;
    case 10:
      emit(&MakeKeepAliveControl);
      break;
    case 11:
      emit(&MakeStopControl);
      break;
    case 13:
      emit(&MakeSwitchControl);
      break;
    case 14:
      emit(&MakeJoinRequestControl);
      break;
    case 15:
      emit(&MakeJoinGrantControl);
      break;
    default:
      // Only code 16 gets here: code 12 and codes above 16 have size 0 and returned earlier.
      emit(&MakeGameDataControl);
      break;
  }
  return size;
}

void PeerMessageDestroy(PeerMessage*) {}

void PeerMessageDelete(PeerMessage* m, uint32_t flags) {
  if (m == nullptr) return;
  // The destructor is run by hand because the storage goes back through OnlineFree, not operator
  // delete. With bit 0 clear, the caller keeps the storage.
  m->~PeerMessage();
  if (flags & 1) OnlineFree(m);
}

// Needs two readable bytes. A class byte of 12 or more comes back as 255.
uint8_t PeekPeerMessageClass(const uint8_t* wire) {
  uint8_t copy[2];
  std::memcpy(copy, wire, 2);
  return PeerMessageClassOf(copy[0]);
}

uint16_t PeekPeerMessageField(const uint8_t* wire) {
  // Only the class, size and field bytes: the shortest messages are 4 bytes.
  uint8_t copy[4];
  std::memcpy(copy, wire, 4);
  return LoadBE16(copy + 2);
}

// Needs eight readable bytes, and the result is a control code only when the class is 10, so check
// the class first.
uint32_t PeekPeerMessageCode(const uint8_t* wire) {
  uint8_t copy[8];
  std::memcpy(copy, wire, 8);
  return LoadBE32(copy + 4);
}

uint16_t PeerMessageField(const uint8_t* wire) { return LoadBE16(wire + 2); }

// Modifies the buffer, so a second call returns 0: a field of 0x8005 becomes 0x0005 and the call
// returns 0x8000.
uint16_t TakePeerMessageFlag(uint8_t* wire) {
  const uint16_t field = LoadBE16(wire + 2);
  StoreBE16(wire + 2, uint16_t(field & 0x7FFF));
  return uint16_t(field & 0x8000);
}

void SetPeerMessageClass(uint8_t* wire, uint8_t classByte) { wire[0] = classByte; }

// The message must have at least 10 wire bytes; a PeerControlBare ends at offset 8.
void SetPeerControlWord(PeerMessage* m, uint16_t value) { StoreBE16(m->Wire() + 8, value); }

void SetPeerControlExtra(PeerControlWithData* m, uint8_t n) {
  // Clamping to 255 - 16 = 239 keeps the sum below within one byte: n = 250 becomes 239 and the
  // size 255. The extra bytes themselves are not written here.
  if (n > sizeof(m->wire) - kPeerControlExtraBase) n = uint8_t(sizeof(m->wire) - kPeerControlExtraBase);
  m->wire[8] = n;
  m->wire[1] = uint8_t(kPeerControlExtraBase + n);
}

// In these overloads the destination's type fixes the length; the size byte in the source is
// copied but not consulted.
void LoadPeerMessage(InputNoneMessage* m, const uint8_t* source) { std::memcpy(m->wire, source, 4); }
void LoadPeerMessage(InputDataMessage* m, const uint8_t* source) { std::memcpy(m->wire, source, 5); }
void LoadPeerMessage(RelayMessage* m, const uint8_t* source) { std::memcpy(m->wire, source, 6); }
void LoadPeerMessage(PeerControlBare* m, const uint8_t* source) { std::memcpy(m->wire, source, 8); }
void LoadPeerMessage(PeerControlWord* m, const uint8_t* source) { std::memcpy(m->wire, source, 12); }
// Copies the 16 fixed bytes only, even when the size byte counts extra bytes after them.
void LoadPeerMessage(PeerControlWithData* m, const uint8_t* source) { std::memcpy(m->wire, source, 16); }
void LoadPeerMessage(PeerControlWide* m, const uint8_t* source) { std::memcpy(m->wire, source, 20); }
