// The datagram seal's trailer as a receiving console reads it: a datagram
// from the wire, from the fixture's other console, offered to the trailer
// reader with the session's key held or not and the sender vouched for or
// not, once or again (a copy); then one the sender seals opens at the
// reader, once. A verdict either drops the datagram or takes exactly its
// trailer off.
//
// Input: u8 mode (bit 0: the key held, bit 1: the sender vouched for, bits
// 2-3: offers after the first), then the datagram's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/xapi/xsecure.h"
#include "tools/fixtures/seal_fixture.h"

namespace {

using namespace zorn::xapi;

// The trailer reader: what the socket layer calls on every datagram.
SealVerdict Read(const std::vector<uint8_t>& datagram, size_t* n) {
  *n = datagram.size();
  return OpenDatagram(fixtures::SealFuzzConsoleOf(1).endpoint, fixtures::SealFuzzConsoleOf(0).endpoint,
                      datagram.data(), n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const std::vector<uint8_t> datagram(data + 1, data + size);
  fixtures::SealFuzzSpeakAs(0, (mode & 1) != 0, (mode & 2) != 0);
  for (int offer = 0; offer <= (mode >> 2 & 3); ++offer) {
    size_t n = 0;
    const SealVerdict verdict = Read(datagram, &n);
    const bool opened = verdict == SealVerdict::kOpened;
    if (n != (opened ? datagram.size() - kSealBytes : datagram.size())) __builtin_trap();
    if (verdict == SealVerdict::kPlain && HoldsSessionKeys()) __builtin_trap();
    if (!opened && verdict != SealVerdict::kPlain && *SealVerdictText(verdict) == 0) __builtin_trap();
  }
  // What the sender seals opens at the reader, once.
  const std::vector<uint8_t> sealed = fixtures::SealFuzzSealed(datagram);
  fixtures::SealFuzzSpeakAs(0);
  size_t n = 0;
  if (Read(sealed, &n) != SealVerdict::kOpened || n != datagram.size()) __builtin_trap();
  if (n != 0 && std::memcmp(sealed.data(), datagram.data(), n) != 0) __builtin_trap();
  if (Read(sealed, &n) != SealVerdict::kReplay) __builtin_trap();
  return 0;
}
