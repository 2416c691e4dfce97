/*
 * Forwards the effect sets' file questions to the engine's file layer, where a set can take a
 * preloaded file at once or ask for a load.
 */
#include "render/effects/file_layer_effect_source.h"

#include "engine/file_service/preloaded_files.h"
#include "engine/files/file_system.h"
#include "engine/files/resource_handle.h"
#include "render/effects/effect_set.h"

bool FileLayerEffectSource::LookupFileByName(const char* name) {
  FileLocation location{};
  return ::LookupFileByName(name, &location) != 0;
}

bool FileLayerEffectSource::FindPreloadedFile(const char* name, const uint8_t** data, uint32_t* size) {
  if (PreloadedFileReady(name) == 0) return false;
  // The ready test and the lookup are separate calls, so the entry is tested again. On false, data
  // and size are left unwritten; on true, data points at the entry's bytes and is no copy.
  PreloadedFile* entry = ::FindPreloadedFile(name);
  if (entry == nullptr) return false;
  *data = entry->data;
  *size = entry->size;
  return true;
}

void FileLayerEffectSource::ReleasePreloadedFile(const char* name) {
  // The set that took the entry is its only user: it goes once loaded.
  DeletePreloadedFile(::FindPreloadedFile(name), 1);
}

void FileLayerEffectSource::RequestLoad(EffectSet* set, const char* name) {
  ResourceHandleLoad(set, name, nullptr);
}
