#include "engine/boot/sound/sound_pack_resource.h"

#include "base/blob.h"
#include "engine/boot/boot_data.h"
#include "engine/boot/sound/sound_bank_set.h"
#include "engine/boot/sound/sound_engines.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/foundation/pack_entry.h"
#include "runtime/xapi/xfile.h"

namespace {

constexpr uint16_t kSettingsKey = 0;
constexpr uint16_t kWaveBankKey = 1000;
constexpr uint16_t kSoundBankKey = 5000;
constexpr uint16_t kNamesKey = 6000;
constexpr uint16_t kRemapKey = 6001;

// The stored bytes of an entry (the sound pack's entries are stored plain).
bool FindPackEntry(const PachHandle* pack, uint16_t key, const uint8_t** data, uint32_t* size) {
  const int32_t index = PachFindEntry(pack, key);
  if (index < 0) return false;
  *data = PachEntryData(pack, index);
  *size = PachEntrySize(pack, index);
  return *data != nullptr;
}

// Copies an entry into its bank buffer; null (logged) when the buffer could
// not be had, so the bank is skipped.
uint8_t* CopyIntoBuffer(uint8_t* (*alloc)(CueRecordTable*, uint32_t, uint32_t), SoundBankSet* set,
                        const uint8_t* data, uint32_t size, uint32_t heap, const char* what) {
  uint8_t* buffer = alloc(set, size, heap);
  if (buffer == nullptr) {
    EngineLog().error("sound: no room for the {} ({} bytes); it is skipped", what, size);
    return nullptr;
  }
  CopyBytes(buffer, data, size);
  return buffer;
}

// Waits, bounded, until the streaming bank is prepared.
bool AwaitStreamingBank(xaudio::IXACT3Engine* engine, xaudio::IXACT3WaveBank* bank) {
  for (uint32_t i = 0; i < boot_data::kStreamingPrepareDoWorkLimit; ++i) {
    engine->DoWork();
    uint32_t bankState = 0;
    bank->GetState(&bankState);
    if ((bankState & xaudio::kWaveBankPrepared) != 0) return true;
  }
  return false;
}

void BuildBanks(SoundBankSet* set, uint32_t heap, const PachHandle* pack, xaudio::IXACT3Engine* engine) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (FindPackEntry(pack, kWaveBankKey, &data, &size)) {
    if (uint8_t* buffer =
            CopyIntoBuffer(&AllocWaveBankBuffer, set, data, size, heap, "in-memory wave bank")) {
      xaudio::IXACT3WaveBank* bank = set->inMemoryWaveBank.load();
      engine->CreateInMemoryWaveBank(buffer, size, 0, 0, &bank);
      set->inMemoryWaveBank = bank;
    }
  }
  HANDLE file = CreateFileA(boot_data::kStreamingWaveBankPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED | FILE_FLAG_NO_BUFFERING, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  xaudio::XACT_STREAMING_PARAMETERS streaming{};
  streaming.file = file;
  streaming.offset = 0;
  streaming.flags = 0;
  streaming.packetSize = boot_data::kStreamingPacketSize;
  xaudio::IXACT3WaveBank* stream = set->streamingWaveBank.load();
  engine->CreateStreamingWaveBank(&streaming, &stream);
  if (stream == nullptr || !AwaitStreamingBank(engine, stream)) {
    // A bank that is never prepared (a damaged file) is taken as a file that
    // could not be opened, instead of holding the I/O thread for good.
    EngineLog().error("sound: the streaming wave bank \"{}\" was not prepared; sound banks are skipped",
                      boot_data::kStreamingWaveBankPath);
    if (stream != nullptr) stream->Destroy();
    CloseHandle(file);
    return;
  }
  set->streamingWaveBank = stream;  // the file stays open for the bank's life
  if (FindPackEntry(pack, kSoundBankKey, &data, &size)) {
    if (uint8_t* buffer = CopyIntoBuffer(&AllocSoundBankBuffer, set, data, size, heap, "sound bank")) {
      xaudio::IXACT3SoundBank* bank = set->soundBank.load();
      engine->CreateSoundBank(buffer, size, 0, 0, &bank);
      set->soundBank = bank;
    }
  }
  if (FindPackEntry(pack, kRemapKey, &data, &size)) {
    // A count, then its pairs; a table that announces more pairs than it
    // holds is skipped rather than read past its end.
    const uint32_t count = ByteView(data, size).LE32(0).value_or(0);
    if (size < 4 || count > (size - 4) / 8) {
      EngineLog().error("sound: the cue remap table announces {} pairs in {} bytes; it is skipped", count,
                        size);
    } else if (SetCueRemapTable(set, data + 4, count, heap) == 0) {
      EngineLog().error("sound: no room for {} cue remap pairs", count);
    }
  }
  if (PachFindEntry(pack, kNamesKey) >= 0) {
    const int32_t index = PachFindEntry(pack, kNamesKey);
    const uint32_t entrySize = PachEntryUnpackedSize(pack, index);
    uint8_t* copy = LookupPachEntry(pack, kNamesKey);
    if (copy == nullptr) {
      EngineLog().error("sound: the cue name table" LOGLINE_FILE_NOT_READ "; it is skipped");
      return;
    }
    const ByteView names(copy, entrySize);
    const uint32_t count = names.LE32(0).value_or(0);
    // The count must fit the entry: a table that announces more names than
    // it holds is skipped rather than read past its end.
    if (entrySize < 4 || count > (entrySize - 4) / kCueNameSlotBytes) {
      EngineLog().error("sound: the cue name table announces {} names in {} bytes; it is skipped", count,
                        entrySize);
    } else if (SetCueNameTable(set, copy + 4, count, heap) == 0) {
      EngineLog().error("sound: no room for {} cue names", count);
    }
    HeapFree(copy, kAllocPlain);
  }
}

}  // namespace

SoundResource::SoundResource() = default;

SoundResource::~SoundResource() { ResourceHandleDestroy(this); }

void SoundResource::Load(const char* name, SoundBankSet* set, uint32_t heap) {
  bankSet = set;
  heapCategory = heap;
  ResourceHandleLoad(this, name, nullptr);
}

SoundPackResource::~SoundPackResource() { ResourceHandleDestroy(this); }

uint32_t SoundPackResource::OnData(uint8_t* data, uint32_t size) {
  if (bankSet != nullptr && data != nullptr) BuildSoundData(bankSet, heapCategory, data, size);
  if (data == nullptr) EngineLog().error("sound: the sound pack \"{}\"" LOGLINE_FILE_NOT_READ, name.text);
  if (ownsLoadedBuffer != 0 && data != nullptr) HeapFree(data, kAllocPlain);
  return 0;
}

uint32_t BuildSoundData(SoundBankSet* set, uint32_t heap, const uint8_t* data, uint32_t size) {
  ScopedThreadHeap scope(heap);
  PachHandle pack;
  PachOpen(&pack, data, size, 0);
  SoundEngineMembers* members = GetSoundEngineMembers();
  xaudio::XACT_RUNTIME_PARAMETERS parameters{};
  const uint8_t* settings = nullptr;
  uint32_t settingsSize = 0;
  if (FindPackEntry(&pack, kSettingsKey, &settings, &settingsSize)) {
    if (uint8_t* buffer =
            CopyIntoBuffer(&AllocSettingsBuffer, set, settings, settingsSize, heap, "settings")) {
      parameters.pGlobalSettingsBuffer = buffer;
      parameters.globalSettingsBufferSize = settingsSize;
    }
  }
  parameters.lookAheadTime = boot_data::kSoundLookAheadMs;
  parameters.fnNotificationCallback = &SoundNotificationCallback;
  if (members != nullptr) {
    GetAudioEngine(members, &parameters.pXAudio2);
    GetMasteringVoice(members, &parameters.pMasteringVoice);
    // Banks of an engine that did not start would play cues that are never
    // released; without it the game stays silent from the start instead.
    xaudio::IXACT3Engine* engine = nullptr;
    if (InitCueEngine(members, &parameters) != 0 && GetCueEngine(members, &engine) != 0) {
      BuildBanks(set, heap, &pack, engine);
    }
  }
  PachRelease(&pack);
  return 0;
}

SoundPackResource* CreateSoundPackResource() { return NewHeapObject<SoundPackResource>(); }

SoundPackResource* SoundPackResourceDelete(SoundPackResource* resource, uint32_t flags) {
  return DeleteHeapObject(resource, flags);
}
