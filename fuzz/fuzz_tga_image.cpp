// A TGA file held in memory: a control byte (bit 0 flip on attach, bit 1
// swap palette), then the file. The attached image's pixels and palette are
// read to their ends.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_heaps.h"
#include "render/resources/tga_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  if (size == 0) return 0;
  // An exact copy, so that a read past the file shows.
  std::vector<uint8_t> file(data + 1, data + size);
  TgaImage image(data[0] & 1, (data[0] >> 1) & 1);
  if (image.AttachTgaFile(1, file, 0) == 0) return 0;
  uint32_t sum = 0;
  const uint8_t* pixels = image.Pixels();
  for (uint32_t i = 0; i < image.PixelBytes(); ++i) sum += pixels[i];
  if (const uint8_t* palette = image.Palette()) {
    for (uint32_t i = 0; i < image.PaletteBytes(); ++i) sum += palette[i];
  }
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
