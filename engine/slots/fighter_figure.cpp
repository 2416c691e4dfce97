/*
 * Keeps two separate byte buffers for the run; each load replaces its buffer whole, and callers
 * get a reference that shows later loads and releases.
 */
#include "engine/slots/fighter_figure.h"

namespace {

std::vector<uint8_t>& Held() {
  static std::vector<uint8_t> bytes;
  return bytes;
}

std::vector<uint8_t>& HeldParts() {
  static std::vector<uint8_t> bytes;
  return bytes;
}

}  // namespace

void LoadFighterFigure(const uint8_t* blob, uint32_t size) {
  if (blob == nullptr) size = 0;
  Held().assign(blob, blob + size);
}

const std::vector<uint8_t>& FighterFigureData() { return Held(); }

// The swap with an empty vector gives the memory back; clear() would keep the capacity.
void ReleaseFighterFigure() { std::vector<uint8_t>().swap(Held()); }

void LoadFighterParts(const uint8_t* blob, uint32_t size) {
  if (blob == nullptr) size = 0;
  HeldParts().assign(blob, blob + size);
}

const std::vector<uint8_t>& FighterPartsData() { return HeldParts(); }

void ReleaseFighterParts() { std::vector<uint8_t>().swap(HeldParts()); }
