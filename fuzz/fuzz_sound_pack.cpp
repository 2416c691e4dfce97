// The sound pack: whatever the bytes, the loader builds what it can into a
// bank set (the engine's settings, the in-memory wave bank, the cue names
// within their entry) and the bank formats' readers refuse what is
// malformed; deleting the set gives every byte back to the heap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/boot/sound/sound_bank_set.h"
#include "engine/boot/sound/sound_engines.h"
#include "engine/boot/sound/sound_pack_resource.h"
#include "engine/core/engine_heap.h"
#include "engine/files/pach.h"
#include "fuzz/fuzz_heaps.h"
#include "sdk/audio/bank_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnsureHeaps();
  std::vector<uint8_t> bytes(data, data + size);
  const uint32_t before = FuzzHeapFreeBytes(1);
  SoundEngineMembers members;
  StartAudioEngines(&members);
  gSoundEngineMembers = &members;
  {
    ScopedThreadHeap heap(1);
    SoundBankSet* set = CreateSoundBankSet();
    if (set != nullptr) {
      BuildSoundData(set, 1, bytes.empty() ? nullptr : bytes.data(), uint32_t(bytes.size()));
      if (set->cueNameCount != 0 && set->cueNames == nullptr) __builtin_trap();
      for (uint32_t i = 0; i < set->cueNameCount; ++i)
        if (set->cueNames[i][kCueNameSlotBytes - 1] != 0) __builtin_trap();  // every name terminated
      if (set->cueNames != nullptr) HeapFree(set->cueNames, kAllocArray);
      SoundBankSetDelete(set, 1);
    }
  }
  PachHandle pack;
  PachOpen(&pack, bytes.data(), uint32_t(bytes.size()), 0);
  for (uint32_t i = 0; i < pack.count; ++i) {
    const ByteView entry(PachEntryData(&pack, int32_t(i)), PachEntrySize(&pack, int32_t(i)));
    xaudio::ParseWaveBank(entry);
    xaudio::ParseSoundBank(entry);
    xaudio::ParseGlobalSettings(entry);
  }
  PachRelease(&pack);
  gSoundEngineMembers = nullptr;
  ShutDownSoundEngines(&members);
  if (FuzzHeapFreeBytes(1) != before) __builtin_trap();
  return 0;
}
