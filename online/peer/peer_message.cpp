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
  BuildPeerMessage(m, kPeerControlClass, uint8_t(M::kWireBytes));
  StoreBE32(m->wire + 4, code);
  return m;
}

}  // namespace

PeerMessage2* MakePeerMessage2(PeerMessage2* m) {
  BuildPeerMessage(m, 2, 4);
  StoreBE16(m->wire + 2, 0);
  return m;
}

PeerMessage5* MakePeerMessage5(PeerMessage5* m) {
  BuildPeerMessage(m, 5, 5);
  StoreBE16(m->wire + 2, 0);
  m->wire[4] = 0;
  return m;
}

PeerMessage8* MakePeerMessage8(PeerMessage8* m) {
  BuildPeerMessage(m, 8, 6);
  StoreBE16(m->wire + 2, 0);
  return m;
}

PeerControl8* MakePeerControl0(PeerControl8* m) { return BuildPeerControl(m, 0); }
PeerControl12* MakePeerControl1(PeerControl12* m) {
  StoreBE16(BuildPeerControl(m, 1)->wire + 8, 0);
  return m;
}
PeerControl12* MakePeerControl2(PeerControl12* m) {
  StoreBE16(BuildPeerControl(m, 2)->wire + 8, 0);
  return m;
}
PeerControl8* MakePeerControl3(PeerControl8* m) { return BuildPeerControl(m, 3); }
PeerControl8* MakePeerControl4(PeerControl8* m) { return BuildPeerControl(m, 4); }
PeerControl8* MakePeerControl5(PeerControl8* m) { return BuildPeerControl(m, 5); }
PeerControl12* MakePeerControl6(PeerControl12* m) { return BuildPeerControl(m, 6); }
PeerControl8* MakePeerControl7(PeerControl8* m) { return BuildPeerControl(m, 7); }
PeerControl12* MakePeerControl8(PeerControl12* m) {
  StoreBE16(BuildPeerControl(m, 8)->wire + 8, 0);
  return m;
}
PeerControl8* MakePeerControl9(PeerControl8* m) { return BuildPeerControl(m, 9); }
PeerControl12* MakePeerControl10(PeerControl12* m) {
  StoreBE32(BuildPeerControl(m, 10)->wire + 8, 0);
  return m;
}
PeerControl12* MakePeerControl11(PeerControl12* m) {
  BuildPeerControl(m, 11);
  StoreBE16(m->wire + 8, 0);
  StoreBE16(m->wire + 10, 0);
  return m;
}
PeerControl20* MakePeerControl13(PeerControl20* m) {
  BuildPeerControl(m, 13);
  StoreBE16(m->wire + 16, 0);
  m->wire[18] = 0;
  return m;
}
PeerControl20* MakePeerControl14(PeerControl20* m) {
  BuildPeerControl(m, 14);
  StoreBE16(m->wire + 8, 0);
  StoreBE16(m->wire + 10, 0);
  StoreBE32(m->wire + 12, 0);
  m->wire[16] = 0;
  return m;
}
PeerControl16* MakePeerControl15(PeerControl16* m) {
  BuildPeerControl(m, 15);
  StoreBE16(m->wire + 8, 0);
  StoreBE16(m->wire + 10, 0);
  m->wire[12] = 0;
  return m;
}
PeerControl16* MakePeerControl16(PeerControl16* m) {
  BuildPeerControl(m, 16);
  std::memset(m->wire + 8, 0, 4);
  StoreBE32(m->wire + 12, 0);
  return m;
}

uint32_t PeerControlSize(uint32_t code) {
  static constexpr uint8_t kSizes[17] = {8, 12, 12, 8, 8, 8, 12, 8, 12, 8, 12, 12, 0, 20, 20, 16, 16};
  return code < 17 ? kSizes[code] : 0;
}

uint32_t WritePeerControl(uint32_t code, uint8_t* wire) {
  const uint32_t size = PeerControlSize(code);
  if (size == 0) return 0;
  // Built in a zeroed message so that the bytes the constructor leaves are 0.
  const auto emit = [wire, size](auto* make) {
    using M = std::remove_pointer_t<std::invoke_result_t<decltype(make), std::nullptr_t>>;
    M m{};
    make(&m);
    std::memcpy(wire, m.Wire(), size);
  };
  switch (code) {
    case 0:
      emit(&MakePeerControl0);
      break;
    case 1:
      emit(&MakePeerControl1);
      break;
    case 2:
      emit(&MakePeerControl2);
      break;
    case 3:
      emit(&MakePeerControl3);
      break;
    case 4:
      emit(&MakePeerControl4);
      break;
    case 5:
      emit(&MakePeerControl5);
      break;
    case 6:
      emit(&MakePeerControl6);
      break;
    case 7:
      emit(&MakePeerControl7);
      break;
    case 8:
      emit(&MakePeerControl8);
      break;
    case 9:
      emit(&MakePeerControl9);
      break;
    case 10:
      emit(&MakePeerControl10);
      break;
    case 11:
      emit(&MakePeerControl11);
      break;
    case 13:
      emit(&MakePeerControl13);
      break;
    case 14:
      emit(&MakePeerControl14);
      break;
    case 15:
      emit(&MakePeerControl15);
      break;
    default:
      emit(&MakePeerControl16);
      break;
  }
  return size;
}

void PeerMessageDestroy(PeerMessage*) {}

void PeerMessageDelete(PeerMessage* m, uint32_t flags) {
  if (m == nullptr) return;
  m->~PeerMessage();
  if (flags & 1) HookFree2(m);
}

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

uint32_t PeekPeerMessageCode(const uint8_t* wire) {
  uint8_t copy[8];
  std::memcpy(copy, wire, 8);
  return LoadBE32(copy + 4);
}

uint16_t PeerMessageField(const uint8_t* wire) { return LoadBE16(wire + 2); }

uint16_t TakePeerMessageFlag(uint8_t* wire) {
  const uint16_t field = LoadBE16(wire + 2);
  StoreBE16(wire + 2, uint16_t(field & 0x7FFF));
  return uint16_t(field & 0x8000);
}

void SetPeerMessageClass(uint8_t* wire, uint8_t classByte) { wire[0] = classByte; }

void SetPeerControlWord(PeerMessage* m, uint16_t value) { StoreBE16(m->Wire() + 8, value); }

void SetPeerControlExtra(PeerControl16* m, uint8_t n) {
  if (n > sizeof(m->wire) - kPeerControlExtraBase) n = uint8_t(sizeof(m->wire) - kPeerControlExtraBase);
  m->wire[8] = n;
  m->wire[1] = uint8_t(kPeerControlExtraBase + n);
}

void LoadPeerMessage(PeerMessage2* m, const uint8_t* source) { std::memcpy(m->wire, source, 4); }
void LoadPeerMessage(PeerMessage5* m, const uint8_t* source) { std::memcpy(m->wire, source, 5); }
void LoadPeerMessage(PeerMessage8* m, const uint8_t* source) { std::memcpy(m->wire, source, 6); }
void LoadPeerMessage(PeerControl8* m, const uint8_t* source) { std::memcpy(m->wire, source, 8); }
void LoadPeerMessage(PeerControl12* m, const uint8_t* source) { std::memcpy(m->wire, source, 12); }
void LoadPeerMessage(PeerControl16* m, const uint8_t* source) { std::memcpy(m->wire, source, 16); }
void LoadPeerMessage(PeerControl20* m, const uint8_t* source) { std::memcpy(m->wire, source, 20); }
