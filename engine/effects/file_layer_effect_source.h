// The effect sets' file source over the file layer: the directory index
// answers whether a name exists, and a resource-handle load brings the
// file in the background. Files the file service preloads are taken from
// its table when one is installed.
#pragma once

#include "engine/effects/effect_ports.h"

class FileLayerEffectSource : public EffectFileSource {
 public:
  bool LookupFileByName(const char* name) override;
  // No preloaded-file table is installed: every set loads in the background.
  bool FindPreloadedFile(const char* name, const uint8_t** data, uint32_t* size) override;
  void ReleasePreloadedFile(const char* name) override;
  void RequestLoad(EffectSet* set, const char* name) override;
  uint32_t GameMode() override { return gameMode; }

  // The game's mode word, kept by the game-state code.
  uint32_t gameMode = 0;
};
