// Values of the cue-state service chosen once.
#pragma once

#include <cstdint>

// Level constant L: the music's full first level (unit gain).
inline constexpr float kCueLevelL = 1.0f;
// Level constant R: the second level at rest (silent); also the text
// reader's default float.
inline constexpr float kCueLevelR = 0.0f;
// Constant P: slot 0's parameter entry float (unit gain, as level L).
inline constexpr float kCueParamP = 1.0f;
// The sound system's starting percentages: the player's (until the options
// are read) and the scenes'.
inline constexpr uint32_t kUserPercentStart = 63;
inline constexpr uint32_t kScenePercentStart = 100;
// Number of cue slots of the cue-slot player.
inline constexpr int32_t kCueSlotCount = 7;
// Entries of the cue parameter table.
inline constexpr uint32_t kCueParamEntryCount = 28;
// The music player's selector values.
inline constexpr uint32_t kMusicSelectMain = 0;
inline constexpr uint32_t kMusicSelectSecond = 254;
// Loaded-entry records of the sound system.
inline constexpr int32_t kLoadedEntryCount = 4;
// The service's flag bits.
inline constexpr uint32_t kCueFlagEventMuted = 0x2;
inline constexpr uint32_t kCueFlagReactionMuted = 0x8;
// Raised beside the reaction mute by code 18 and dropped by codes 6, 9 and
// 59; nothing reads it.
inline constexpr uint32_t kCueFlagReactionMuteMark = 0x20;
// A cue state bit: playing; any of kSoundCueActiveBits: still active.
inline constexpr uint32_t kSoundCuePlayingBit = 0x8;
inline constexpr uint32_t kSoundCueActiveBits = 0x2 | 0x4 | 0x8;
// The state codes (5..81) whose setting does more than store the code,
// named for what their handler does. Some pairs share a handler; codes
// 66 and 75 are applied again each time they are set.
inline constexpr int32_t kCueStateHandledFirst = 5;
inline constexpr int32_t kCueStateHandledLast = 81;
enum class CueStateCode : int32_t {
  kMuteReactions = 5,
  kUnmuteAll = 6,  // also runs the console routine
  kMuteEvents = 7,
  kIntroStart = 8,     // the first music, when the music guard passes
  kIntroFinished = 9,  // the stream and the second music
  kResultMusic = 10,
  kSessionEnd = 11,      // stops the music, the events and the stream
  kStopEverything = 12,  // as kSessionEnd, and every actor's 'SFXE' cues
  kSequenceSwitch = 16,  // starts slot 0
  kMuteReactionsMarked = 18,
  kStreamOn = 21,
  kStreamOff = 22,
  kCut = 23,
  kUnmuteEvents = 43,
  kStopMusic = 45,  // as kSessionEnd
  kFightEnd = 46,   // as kStopEverything
  kStopEverythingAgain = 47,
  kSwapToBankCueA = 48,
  kSwapToBankCueB = 49,
  kVariantOn = 57,
  kVariantOff = 58,
  kMuteReactionsOnly = 59,
  kMuteBoth = 60,
  kUnmuteBoth = 62,
  kMuteBothAgain = 63,
  kRestartMusic = 67,
  kMuteEventsAgain = 70,
  kMuteBothLate = 71,
  kMenuMusic = 73,  // unmutes both and starts the first menu music
  kSecondMenuMusic = 75,
  kMuteReactionsLate = 76,
  kVariantMenuMusic = 80,  // variant mode 2 and the third menu music
  kLateVariant = 81,       // variant mode 3
};
// The music kinds the handlers start (kMusicKindCues).
inline constexpr uint32_t kMusicKindTitle = 0;
inline constexpr uint32_t kMusicKindMatch = 1;
inline constexpr uint32_t kMusicKindResult = 2;
inline constexpr uint32_t kMusicKindMenuA = 10;
inline constexpr uint32_t kMusicKindMenuB = 11;
inline constexpr uint32_t kMusicKindMenuC = 12;
// The variant modes the handlers set (variant mode 2 has its own cue).
inline constexpr int32_t kVariantModeOff = 0;
inline constexpr int32_t kVariantModeOn = 1;
inline constexpr int32_t kVariantModeMenu = 2;
inline constexpr int32_t kVariantModeLate = 3;
// The codes that keep the sound system's loaded slots, and those that keep
// them only during the phases 4 and 7 (the figure codes 64..66 among them).
inline constexpr int32_t kCueStatesKeepingSlots[] = {1, 2, 5, 76};
inline constexpr int32_t kCueStatesKeepingSlotsInPhases[] = {6, 7, 15, 28, 29, 30, 46, 64, 65, 66};
inline constexpr uint32_t kCueKeepPhaseA = 4;
inline constexpr uint32_t kCueKeepPhaseB = 7;
// The codes applied again each time they are set.
inline constexpr int32_t kCueStateAlwaysApplied[] = {66, 75};
// The bank cues of codes 48 and 49, and the event cues of codes 21 and 22.
inline constexpr uint32_t kBankCueA = 100086;
inline constexpr uint32_t kBankCueB = 100088;
inline constexpr uint32_t kStreamCueOn = 100089;
inline constexpr uint32_t kStreamCueOff = 100091;
// The cue name template: "0000_0_0" and a tail of zeros (the names carry no
// suffix; the tail holds the terminating zero).
inline constexpr char kCueNameTemplate[16] = {'0', '0', '0', '0', '_', '0', '_', '0', 0, 0, 0, 0, 0, 0, 0, 0};
// Ids at and below this base are not remapped; entry k serves base + k.
inline constexpr uint32_t kCueRemapBase = 100000;
// Variant mode 2's cue and its remap key.
inline constexpr int32_t kVariantCue = 9120;
inline constexpr uint32_t kVariantCueKey = 100176;
// The event cue that sounds while event cues are muted during phases 4 and 7.
inline constexpr uint32_t kPhaseCue = 100093;
// The music of each kind the service starts: kinds 0, 1, 2 and 10, 11, 12
// (the cue name of the sound data; a name the data lacks stays silent).
struct MusicKindCue {
  uint32_t kind;
  char name[16];
};
inline constexpr MusicKindCue kMusicKindCues[] = {{0, "music_title"},   {1, "music_match"},
                                                  {2, "music_result"},  {10, "music_menu_a"},
                                                  {11, "music_menu_b"}, {12, "music_menu_c"}};
// The event cues the event-cue player remembers for its stop-all: more than
// the few that sound at once in a match.
inline constexpr uint32_t kEventCueHandleCount = 8;
// Percent of a cue's volume at level 1.0.
inline constexpr float kSoundCueLevelPercent = 100.0f;
// The actions whose sound the watched actor's 'SFXE' component reacts to
// (the reaction list): the opponent's taunts and big throws, 20 ids.
inline constexpr uint16_t kReactionActionIds[20] = {2040, 2041, 2042, 2043, 2044, 2045, 2046,
                                                    2047, 2048, 2049, 3100, 3101, 3102, 3103,
                                                    3104, 3105, 3106, 3107, 3108, 3109};
