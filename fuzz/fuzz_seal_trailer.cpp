// The datagram seal's trailer as a receiving console reads it: a datagram
// from the wire offered to the trailer reader with no key held, or with one
// or both of the fixture's keys, once or again (a copy); then one sealed
// here opens on the way back. A verdict either drops the datagram or takes
// exactly its trailer off.
//
// Input: u8 mode (bit 0: key A held, bit 1: key B held, bits 2-3: offers
// after the first), then the datagram's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/xapi/xsecure.h"
#include "tools/fixtures/seal_fixture.h"

namespace {

using namespace zorn::xapi;

// The trailer reader: what the socket layer calls on every datagram.
SealVerdict Read(SealEndpoint from, std::vector<uint8_t>& datagram, size_t* n) {
  *n = datagram.size();
  return OpenDatagram(from, fixtures::kSealFuzzReceiver, datagram.data(), n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  ResetSecurityAssociations();
  const uint8_t mode = data[0];
  for (int k = 0; k < 2; ++k)
    if ((mode & (1 << k)) != 0) HoldSessionKey(fixtures::kSealFuzzKeyIds[k], fixtures::kSealFuzzKeys[k]);
  std::vector<uint8_t> datagram(data + 1, data + size);
  for (int offer = 0; offer <= (mode >> 2 & 3); ++offer) {
    size_t n = 0;
    const SealVerdict verdict = Read(fixtures::kSealFuzzSender, datagram, &n);
    const bool opened = verdict == SealVerdict::kOpened;
    if (n != (opened ? datagram.size() - kSealBytes : datagram.size())) __builtin_trap();
    if (verdict == SealVerdict::kPlain && HoldsSessionKeys()) __builtin_trap();
    if (!opened && verdict != SealVerdict::kPlain && *SealVerdictText(verdict) == 0) __builtin_trap();
  }
  // What this console seals opens at the other end, once (another sender,
  // whose counters start afresh).
  const SealEndpoint back{fixtures::kSealFuzzReceiver.address,
                          uint16_t(fixtures::kSealFuzzReceiver.port + 1)};
  std::vector<uint8_t> sealed = datagram;
  const bool held = SealDatagram(back, fixtures::kSealFuzzReceiver, &sealed);
  size_t n = 0;
  const SealVerdict verdict = Read(back, sealed, &n);
  if (held != (verdict == SealVerdict::kOpened)) __builtin_trap();
  if (n != datagram.size() || (n != 0 && std::memcmp(sealed.data(), datagram.data(), n) != 0))
    __builtin_trap();
  if (held && Read(back, sealed, &n) != SealVerdict::kReplay) __builtin_trap();
  return 0;
}
