// Image files in memory: the PNG and texture-container reader and the
// graphics helper library's three texture loaders on a recording device.
#include <cstddef>
#include <cstdint>

#include "sdk/d3d/recording_device.h"
#include "sdk/d3dx/image_file.h"
#include "sdk/d3dx/texture_from_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static d3d::RecordingDevice device(nullptr);
  d3dx::DecodedImage image;
  d3dx::DecodeImageFile(data, size, &image);
  using d3dx::kDefault;
  d3dx::ImageInfo info;
  d3d::Texture* flat = nullptr;
  d3d::CubeTexture* cube = nullptr;
  d3d::VolumeTexture* volume = nullptr;
  // Full chains: the box filter runs over every level the file lacks.
  d3dx::CreateTexture2DFromMemory(&device, data, uint32_t(size), kDefault, kDefault, 0, 0, kDefault, 0,
                                  d3dx::kFilterLinear, kDefault, 0xFF000000u, &info, nullptr, &flat);
  d3dx::CreateCubeTextureFromMemory(&device, data, uint32_t(size), kDefault, 0, 0, kDefault, 0,
                                    d3dx::kFilterLinear, kDefault, 0, &info, nullptr, &cube);
  d3dx::CreateVolumeTextureFromMemory(&device, data, uint32_t(size), kDefault, kDefault, kDefault, 0, 0,
                                      kDefault, 0, d3dx::kFilterLinear, kDefault, 0, &info, nullptr, &volume);
  device.Release(flat);
  device.Release(cube);
  device.Release(volume);
  return 0;
}
