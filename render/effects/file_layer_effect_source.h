// The effect sets' file source over the file layer: the directory index
// answers whether a name exists, the file service's preloaded files give
// a file whose contents are already held, and a resource-handle load
// brings any other file in the background.
#pragma once

#include "render/effects/effect_ports.h"

class FileLayerEffectSource : public EffectFileSource {
 public:
  bool LookupFileByName(const char* name) override;
  // The preloaded entry of the name when its loaded word is set.
  bool FindPreloadedFile(const char* name, const uint8_t** data, uint32_t* size) override;
  // Deletes the entry through its deleting destructor (flags 1).
  void ReleasePreloadedFile(const char* name) override;
  void RequestLoad(EffectSet* set, const char* name) override;
  uint32_t GameMode() override { return gameMode; }

  // The game's mode word, kept by the game-state code.
  uint32_t gameMode = 0;
};
