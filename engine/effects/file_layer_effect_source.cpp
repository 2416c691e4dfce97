/*
 * Serves effect files through the file layer, with loads handed to ResourceHandleLoad and no
 * preloaded files offered.
 */
#include "engine/effects/file_layer_effect_source.h"

#include "engine/effects/effect_set.h"
#include "engine/files/file_system.h"
#include "engine/files/resource_handle.h"

bool FileLayerEffectSource::LookupFileByName(const char* name) {
  FileLocation location{};
  // The leading :: is needed because the member's name hides the global function.
  return ::LookupFileByName(name, &location) != 0;
}

bool FileLayerEffectSource::FindPreloadedFile(const char*, const uint8_t**, uint32_t*) { return false; }

void FileLayerEffectSource::ReleasePreloadedFile(const char*) {}

void FileLayerEffectSource::RequestLoad(EffectSet* set, const char* name) {
  ResourceHandleLoad(set, name, nullptr);
}
