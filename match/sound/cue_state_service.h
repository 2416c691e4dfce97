// The cue-state service: the game's sound director. One object reached
// through `GetCueService` holds the current sound state code and turns each
// change (`SetCueState`) into actions on the sound players it points to:
// the cue-slot player, the music player, the stream player, the cue bank,
// the event-cue player and the sound system's hooks. Every pointer may be
// null; a step that needs a missing object is skipped.
#pragma once

#include <cstdint>

#include "engine/boot/sound/sound_bank_set.h"
#include "match/sound/cue_state_data.h"

// A cue of the cue-slot player or the music player.
class SoundCue {
 public:
  virtual ~SoundCue() = default;
  virtual int32_t Play() = 0;                // 0: started
  virtual int32_t Stop(uint32_t flags) = 0;  // 0: stopped
  virtual void Level(float level) = 0;
  virtual int32_t QueryState(uint32_t* out) = 0;  // 0: *out valid
  virtual void Value(uint32_t value) = 0;
  void* entry = nullptr;  // a cue parameter table entry
  uint32_t useEntry = 0;
};

// An entry of the cue parameter table (the fields written here).
struct CueParamEntry {
  float value = 0.0f;
  CueParamEntry* link = nullptr;
};

struct CueParamTable {
  CueParamEntry* entries[kCueParamEntryCount] = {};
  uint32_t count = 0;
};

struct CueSlotPlayer {
  SoundCue* slots[kCueSlotCount] = {};
  uint32_t slot0StartRequest = 0;
  uint32_t slot5StartRequest = 0;
  uint32_t slot5Companion = 0;
  uint32_t stopMark = 0;
};

class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;
  virtual void StartByKind(uint32_t kind) = 0;
  uint32_t active = 0;
  SoundCue* mainCue = nullptr;
  float firstLevel = kCueLevelL;
  uint32_t startWordA = 0;
  float secondLevel = kCueLevelR;
  uint32_t startWordB = 0;
  uint32_t stopWord = 0;
  uint32_t selector = kMusicSelectMain;
  SoundCue* secondCue = nullptr;
};

// The sound output object: its ready word and unit count.
struct SoundOutput {
  uint32_t ready = 0;
  uint16_t unitCount = 0;
};

// The stream player's record (areas sized as the sound data uses them).
struct StreamRecord {
  SoundOutput* output = nullptr;
  uint8_t areaA[164] = {};  // record bytes 12..175: words 20, 68 and the role-1 word 76
  uint8_t areaB[1836] = {};
  uint8_t areaC[1836] = {};
  uint8_t areaD[10752] = {};
  uint32_t spareWordA = 0;
  uint32_t spareWordB = 0;
  uint8_t* buffer = nullptr;  // 2 bytes per unit
  uint32_t bufferBytes = 0;   // the buffer's allocated size
  uint32_t spareWordC = 0;
  uint8_t areaE[168] = {};
  uint8_t areaF[168] = {};
  uint32_t lastWord = 0;
  static constexpr uint32_t kRoleWord = 76;
  // The two words every preparation clears, in this order.
  static constexpr uint32_t kPrepareClearedWords[2] = {68, 20};
};

class StreamPlayer {
 public:
  virtual ~StreamPlayer() = default;
  virtual void Stop() = 0;
  virtual void Switch(uint32_t flag) = 0;
  uint32_t request = 0;
  uint32_t active = 0;
  uint32_t enabled = 0;
  StreamRecord* record = nullptr;
};

// The sound data set that holds the remap table's address (null: no table).
struct CueSoundData {
  const CueRemapTable* remap = nullptr;
};

struct LoadedEntryHandles {
  uint32_t lead = 0;
  uint32_t first = 0;
  uint32_t second = 0;
};
struct LoadedEntryRecord {
  uint32_t inUse = 0;
  uint32_t word = 0;
  LoadedEntryHandles* handles = nullptr;
  uint32_t spareWord = 0;
};

// The sound system as the service sees it.
class CueSoundSystem {
 public:
  virtual ~CueSoundSystem() = default;
  virtual int32_t StateHook(int32_t code) = 0;
  virtual int32_t StatusQuery(uint32_t* out) = 0;  // 0: *out valid
  virtual void Release(uint32_t handle) = 0;
  CueSoundData* data = nullptr;
  SoundOutput* output = nullptr;
  LoadedEntryRecord loaded[kLoadedEntryCount] = {};
};

// A cue name: "AAAA_B_C" and the template's tail.
struct CueName {
  char name[16] = {};
};

class CueBank {
 public:
  virtual ~CueBank() = default;
  virtual void Play(const CueName* name) = 0;
  virtual void PlayInto(uint32_t* handle, const CueName* name) = 0;
  virtual void StopHandle(uint32_t* handle) = 0;
  virtual uint32_t HandleActive(uint32_t* handle) = 0;
};

class EventCuePlayer {
 public:
  virtual ~EventCuePlayer() = default;
  virtual int32_t Play(const CueName* name) = 0;  // 0: played
  virtual void StopAll() = 0;
};

class CueObject;

// The console's routine of code 6 (runtime/xapi/xmp.h): 0 when done.
int32_t CueConsoleRoutine();

// The service. Its first fields are the director's; the last ones are the
// forwarders' request record.
class CueStateService {
 public:
  virtual ~CueStateService() = default;
  virtual void CutHook(uint32_t value);
  virtual void LevelHook();

  uint32_t flags = 0;
  int32_t code = 0;
  CueSoundSystem* soundSystem = nullptr;
  CueParamTable* paramTable = nullptr;
  CueBank* bank = nullptr;
  CueSlotPlayer* slotPlayer = nullptr;
  MusicPlayer* musicPlayer = nullptr;
  EventCuePlayer* eventPlayer = nullptr;
  float levelA = kCueLevelL;
  uint32_t levelWordA = 0;
  float levelB = kCueLevelR;
  uint32_t levelWordB = 0;
  uint32_t bankHandleA = 0;
  uint32_t bankHandleB = 0;
  uint32_t requestBits = 0;
  StreamPlayer* streamPlayer = nullptr;
  int32_t variantMode = 0;
  uint32_t systemCallWord = 0;
  uint32_t busy = 0;
  // The console routine of code 6 (0: done); null: not called.
  int32_t (*systemRoutine)() = &CueConsoleRoutine;

  // The forwarders' record (the fighter code's request rows).
  CueObject* currentObject = nullptr;
  uint32_t currentWord = 0;
  uint32_t lastRequestId = 0;
  uint32_t lastRequestOption = 0;
  uint32_t requestCount = 0;
  uint32_t lastRunWord = 0;
};

CueStateService* GetCueService();
uint32_t AddCueServiceBits(CueStateService* service, uint32_t bits);
uint32_t RequestCueServiceBits(uint32_t bits);
uint32_t GetCueSlotPlayer(CueStateService* service, CueSlotPlayer** out);
int32_t SetCueState(CueStateService* service, int32_t code);
uint32_t IsCueServiceBusy(CueStateService* service);

uint32_t IsCueSlotPlaying(CueSlotPlayer* player, int32_t n);
uint32_t StopCueSlot(CueSlotPlayer* player, int32_t n, uint32_t flags);
uint32_t StartCueSlot(CueSlotPlayer* player, int32_t n, uint32_t value);
CueParamEntry* GetCueParamEntry(CueParamTable* table, uint32_t n);
void StopMusicCues(MusicPlayer* player, uint32_t alsoSecond);
void StartMusic(MusicPlayer* player, uint32_t kind);
void SetMusicLevel(MusicPlayer* player, float level);
uint32_t CheckMusicKind(MusicPlayer* player, uint32_t kind);
uint32_t ReleaseSoundSlotsForState(CueSoundSystem* system, int32_t code);
uint32_t ReleaseSoundSlots(CueSoundSystem* system);
void SetStreamEnabled(StreamPlayer* player, uint32_t on);
uint32_t GetStreamAvailability();
uint32_t ResetStreamRecord(StreamRecord* record);
uint32_t PrepareStreamRecord(StreamRecord* record);
uint32_t GetSoundOutput(CueSoundSystem* system, SoundOutput** out);
// Frees a stream record's buffer (the record's owner calls it).
void FreeStreamRecordBuffer(StreamRecord* record);

void FormatCueName(CueName* name, uint32_t first, uint32_t second, uint32_t third);
uint32_t BuildCueName(CueName* name, int32_t id);
uint32_t BuildEventCueName(CueName* name, int32_t id);
uint32_t RemapCueId(uint32_t* out, uint32_t id);
uint32_t LookupCueRemap(const CueRemapTable* table, uint32_t* out, uint32_t n);
void PlayBankCue(uint32_t id);
void PlayBankCueInto(uint32_t* handle, uint32_t id);
void PlayEventCue(uint32_t id);
class TaskSFXE;
class Actor;
// The reaction-sound check of an actor's 'SFXE' component: when the
// component's watched actor and the other actor are set, the watched
// actor's current action is on the reaction list and the service exists
// with neither mute flag (0x2, 0x8): reaction request 1, stamped with the
// mode companion word.
void MarkActionSoundCue(TaskSFXE* sfxe, Actor* other);
uint32_t GetSoundData(CueSoundSystem* system, CueSoundData** out);
