#include "engine/slots/fighter_figure.h"

namespace {

std::vector<uint8_t>& Held() {
  static std::vector<uint8_t> bytes;
  return bytes;
}

}  // namespace

void LoadFighterFigure(const uint8_t* blob, uint32_t size) {
  if (blob == nullptr) size = 0;
  Held().assign(blob, blob + size);
}

const std::vector<uint8_t>& FighterFigureData() { return Held(); }

void ReleaseFighterFigure() { std::vector<uint8_t>().swap(Held()); }
