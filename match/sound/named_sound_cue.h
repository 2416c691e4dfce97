// The cue objects of the cue-state service's players as the game plays
// them: a `NamedSoundCue` plays, stops, levels and queries the cue of its
// cue name through the sound system's cue name table and facade (a name the
// table lacks stays silent); the `GameMusicPlayer` starts the music of a
// kind as the named cue of that kind (match/sound/cue_state_data.h); the
// `GameCueSlotPlayer` holds a named cue in each of its seven slots (unnamed,
// so silent, until the sound data's owner names them); the
// `GameStreamPlayer` owns the stream record the service prepares, and
// streams only to a sound output the sound system has; the `GameCueBank` and
// the `GameEventCuePlayer` play the single cues the game names (a cue name
// built from a cue id) the same way.
#pragma once

#include <cstdint>

#include "match/sound/cue_state_service.h"

class NamedSoundCue final : public SoundCue {
 public:
  NamedSoundCue() = default;
  explicit NamedSoundCue(const char* cueName) { SetName(cueName); }
  void SetName(const char* cueName);
  // 0 when the cue started; 1 for a name the table lacks or no free record.
  int32_t Play() override;
  // Bit 0 of flags: at once, else the timed fade-out.
  int32_t Stop(uint32_t flags) override;
  // The volume percent: level x 100.
  void Level(float level) override;
  // 0x8 while the cue plays.
  int32_t QueryState(uint32_t* out) override;
  void Value(uint32_t value) override { value_ = value; }

  CueName name;
  uint32_t handle = 0xFFFF;  // the cue record's handle, none while silent

 private:
  uint32_t value_ = 0;
};

// The index of the name in the sound system's cue name table, -1 when
// absent (or without a sound system or table).
int32_t FindCueIndexByName(const char* name);

class GameMusicPlayer final : public MusicPlayer {
 public:
  GameMusicPlayer();
  // Stops the cue playing, then plays the kind's named cue (kinds without a
  // name: nothing).
  void StartByKind(uint32_t kind) override;
  NamedSoundCue main;
  NamedSoundCue second;
};

class GameCueSlotPlayer final : public CueSlotPlayer {
 public:
  GameCueSlotPlayer();
  // Gives slot n (0 to 6; others: nothing) the cue of that name.
  void NameSlot(int32_t n, const char* cueName);
  NamedSoundCue cues[kCueSlotCount];
};

// A bank handle word holds the cue's handle plus one: the service treats a
// word of 0 as no cue, and handle 0 is a cue record of its own.
class GameCueBank final : public CueBank {
 public:
  void Play(const CueName* name) override;
  // The word: the started cue's handle plus one, 0 when the cue is silent.
  void PlayInto(uint32_t* handle, const CueName* name) override;
  // Stops the cue at once; the word goes back to 0.
  void StopHandle(uint32_t* handle) override;
  // 1 while the cue behind the word plays.
  uint32_t HandleActive(uint32_t* handle) override;
};

class GameEventCuePlayer final : public EventCuePlayer {
 public:
  GameEventCuePlayer() { Reset(); }
  // 0 when the cue started; 1 for a name the table lacks (the caller
  // retries with another variant) or no free cue record.
  int32_t Play(const CueName* name) override;
  // Stops, at once, the cues it started that still play.
  void StopAll() override;
  // Forgets every cue (a new service).
  void Reset();

  uint32_t handles[kEventCueHandleCount];  // each 0xffff when none
  uint32_t next = 0;                       // the ring's next place
};

class GameStreamPlayer final : public StreamPlayer {
 public:
  GameStreamPlayer() { record = &streamRecord; }
  // The stream leaves the output: nothing is fed to it until the next
  // switch-on prepares the record again.
  void Stop() override { streamRecord.output = nullptr; }
  // The event pair of the stream (state codes 21 and 22) turns its second
  // voice on or off.
  void Switch(uint32_t flag) override { secondVoice = flag; }
  // Frees the record's buffer (allocated by the service's preparation).
  void ReleaseBuffer();

  StreamRecord streamRecord;
  uint32_t secondVoice = 0;
};
