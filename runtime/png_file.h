// PNG files of RGBA pictures (top row first, 4 bytes a pixel): what the
// screenshot test hook writes and the golden tests read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorn {

// False when the file cannot be written or the pixels are not width x
// height x 4 bytes.
bool WritePngRgba(const std::string& path, uint32_t width, uint32_t height,
                  const std::vector<uint8_t>& pixels);
// The bytes of that PNG file; empty when they cannot be made or the pixels
// are not width x height x 4 bytes.
std::vector<uint8_t> EncodePngRgba(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels);
// False when the file cannot be read as a PNG; the outputs are then empty.
bool ReadPngRgba(const std::string& path, uint32_t* width, uint32_t* height, std::vector<uint8_t>* pixels);

}  // namespace zorn
