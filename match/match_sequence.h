// The fight-scene sequence (id 6) that game mode 1 selects, and the intro's
// hand-over to it. The sequence runs its scene through a sequence part
// (match/motion/sequence_part.h); its frame gate keeps the match's hold and
// freeze rules, its job gate draws the two fighters in view-depth order, and
// when its part has no work left it deletes itself and creates the sequence
// that follows.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"
#include "engine/game_root.h"
#include "match/motion/sequence_part.h"

// What the sequence hands over to: the creators of the sequences that
// follow it and two services of other subsystems. The title installs them
// at boot; a null entry does nothing.
struct FightSceneHandOvers {
  void (*createScreenTableSequence)() = nullptr;  // code 3
  void (*nextSequenceSwitch)() = nullptr;         // code 4
  void (*enterFrontEndA)() = nullptr;             // code 5
  void (*enterFrontEndB)() = nullptr;             // code 6
  void (*enterFrontEndC)() = nullptr;             // code 7
  // The profile manager's ports step, for next-sequence codes 0-3, 12, 13.
  void (*profileManagerPortsStep)() = nullptr;
  // The renderer's request to end the sequence's drawing.
  void (*sequenceEndRequest)() = nullptr;
};
extern FightSceneHandOvers gFightSceneHandOvers;

// Set to 30 by other code, counted down by the sequence while it runs.
extern int32_t SharedFrameCountdown;

inline constexpr int32_t kFightSceneSequenceId = 6;
// The sequence's name (the title's data names it; this one says what it is).
inline constexpr const char* kFightSceneSequenceName = "FightScene";
inline constexpr uint32_t kFightSceneWorkWords = 30;

class FightSceneSequence final : public Sequence {
 public:
  // CreateFightSceneSequence: the base (id 6), the sequence part with the parameter
  // words {1, 0, 1, 1} and the job factory on heap 0, the statics' scene
  // word 2, GameModeWord 1, then the last heap selected.
  FightSceneSequence();
  // Sequence6Dtor: the profile ports step for next-sequence codes 0-3, 12
  // and 13, the renderer's end request, the sequence part deleted, the
  // match set-up's scene task lists, play area tracker and render service
  // list released, then the base destructor.
  ~FightSceneSequence() override;

  // The three phases forward, in order, to the three forwarded operations
  // of the current part's job; the last one also steps the part and hands
  // over when it is idle.
  void OnFrameStart() override;                                              // FightSceneForwardToPart
  void OnAfterFrameGroups() override;                                        // FightSceneAfterFrameGroups
  void OnFrameEnd() override;                                                // FightSceneFrameStep
  uint32_t FrameGroupFilter(int32_t group, uint32_t defaultValue) override;  // FightSceneGateFrameGroup
  uint32_t JobGroupFilter(int32_t group, uint32_t defaultValue) override;    // FightSceneGateJobGroup

  uint32_t modeFlag = 1;
  uint16_t fighterDrawMask = 0;  // bit i: fighter slot i was drawn by the job gate this frame
  uint32_t wordAfterMask = 0;
  uint32_t workBlock[kFightSceneWorkWords] = {};
};

void CreateFightSceneSequence(void* memory);
// Deleting destructor; bit 0 frees the object.
FightSceneSequence* FightSceneDeletingDestructor(FightSceneSequence* sequence, uint32_t flags);
void FightSceneForwardToPart(FightSceneSequence* sequence);
void FightSceneAfterFrameGroups(FightSceneSequence* sequence);
void FightSceneFrameStep(FightSceneSequence* sequence);
uint32_t FightSceneGateFrameGroup(FightSceneSequence* sequence, int32_t group, uint32_t defaultValue);
uint32_t FightSceneGateJobGroup(FightSceneSequence* sequence, int32_t group, uint32_t defaultValue);
// exitChoice 1 gives 5, 2 gives 6, 4 gives 7; otherwise repeatFlag non-zero
// gives 2, else 4.
int32_t ChooseNextSequenceCode(const FightSceneSequence* sequence);
// The first part of the sequence: the match set-up job (MatchSetupJob,
// match/motion/match_setup_job.h). `ConstructSequencePartA` constructs it in
// storage with the construction argument (the set-up job takes none of its
// own); `CreateSequencePartA` is the create operation of the sequence's job
// factory: one object on the calling thread's current heap, constructed,
// or null when the heap has no room (the first argument is not used).
SceneJob* ConstructSequencePartA(void* storage, int32_t argument);
SceneJob* CreateSequencePartA(SceneJobFactory* factory, int32_t argument);
// Deletes the current sequence part (deleting destructor with 1) and
// clears CurrentSequencePart.
void DestroyCurrentSequencePart();
// The match results cleared (winner bytes 0xFF), the scene word 2, the
// countdown 0, and a new sequence 6 on heap 0.
void RestartFightScene();

// Where the statics keep what the hand-over reads: `exitChoice` is byte 88,
// the low byte of the set-up's word 184 (0, no exit choice, after every
// rebuild). `repeatFlag` is a byte of its own, 94, which no other owner
// names and the boot clears: byte 89 holds the set-up's byte 188, which is
// 255 ("none", like the pair values beside it) after every rebuild and which
// no set-up path writes, so read as the repeat flag it made every match play
// itself again for ever, never saving its records nor going back to the
// sequence its mode number names. The results' retry sets it, and the
// hand-over that reads it clears it. The winner bytes are the first two of
// the three bytes after the result area's two words.
inline constexpr size_t kStaticsExitChoice = GameStaticsLayout::kExitChoice;
inline constexpr size_t kStaticsRepeatFlag = 94;
inline constexpr size_t kStaticsWinnerByteA = GameStaticsLayout::kMatchRecord + 8;
inline constexpr size_t kStaticsWinnerByteB = GameStaticsLayout::kMatchRecord + 9;

// The statics' memory-layout word while a match runs.
inline constexpr uint32_t kMatchMemoryLayout = 2;

// The id-3 hand-over to the id-6 sequence after the intro: copies the root
// slot table's first array (all 33 entries) over its second, sets the
// statics' memory-layout word to the match's, selects heap 0 for the
// calling thread and creates the id-6 sequence in it.
void TransitionCallbackC();
