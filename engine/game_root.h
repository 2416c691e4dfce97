// The game root, one heap object shared by almost every subsystem, and the
// game statics, a fixed block of game-wide values. The root's larger parts
// are built by the system services; this unit fixes their places, the
// accessors and the boot's defaults.
#pragma once

#include <cstdint>

inline constexpr int32_t kRootSlotCount = 33;
inline constexpr uint32_t kDefaultSlotId = 51200;
inline constexpr uint32_t kSlot0DefaultId = 10002;
inline constexpr uint32_t kSlot1DefaultId = 10102;

// Head of the root: the system services' own words.
struct RootHead {
  uint32_t words[16];
};

// One slot entry: the boot defaults touch the side byte, the second byte
// and the id; the rest belongs to the slot code.
struct RootSlotEntry {
  uint8_t side;
  uint8_t second;
  uint8_t reserved[2];
  uint32_t id;
  uint32_t words[6];
};

struct RootSlotTableBlock {
  int32_t head;  // -1 after construction
  RootSlotEntry slots[3][kRootSlotCount];
  uint32_t tail;  // 0 after construction
};

struct RootServicePart {
  uint32_t words[32];
};

struct RootWordPair {
  uint32_t words[2];
};

// The root's last part: 14 words of game-state flags.
struct GameRootPart {
  // Non-zero while the game runs on the online layer.
  uint32_t sharedFrameMode;
  // Non-zero during a networked match; the sequence switch takes the
  // restart path while it is set.
  uint32_t onlineSessionWord;
  // Set with the launch mode by the front end's mode selection: makes the
  // notification pump request a relaunch.
  uint32_t relaunchModeWord;
  uint32_t words[11];
};
static_assert(sizeof(GameRootPart) == 14 * 4);

struct GameRoot {
  RootHead head;
  RootSlotTableBlock slotTable;
  RootServicePart servicePart;
  RootWordPair wordPair;
  GameRootPart lastPart;
};

// The root pointer: null before CreateCoreSingletons, after DestroyGameRoot
// or when the allocation failed.
extern GameRoot* GameRootPointer;

// Game statics: the fields the engine core uses; the rest of the 688 bytes
// belongs to the game code.
inline constexpr uint32_t kGameStaticsBytes = 688;
inline constexpr uint32_t kDefaultRecordBytes = 76;  // the match settings record
struct GameStatics {
  uint32_t defaultsFlag;
  uint8_t defaultRecord[kDefaultRecordBytes];
  uint8_t closingByte;
  uint8_t pad[3];
  uint32_t memoryLayoutWord;
  uint32_t nextSequenceCode;
  uint8_t rest[kGameStaticsBytes - 4 - kDefaultRecordBytes - 4 - 4 - 4];
};
static_assert(sizeof(GameStatics) == kGameStaticsBytes);

GameRoot* GetGameRoot();
RootSlotTableBlock* GetRootTable();
// Null for an index below 0 or above 32.
RootSlotEntry* GetRootSlot(int32_t index);
RootServicePart* GetRootServicePart();
RootWordPair* GetRootWordPair();
GameRootPart* GetGameRootPart();
GameStatics* GetGameStatics();
// 0 for an index outside the block.
uint8_t GetGameStaticsByte(int32_t index);

void ClearRootPart(GameRootPart* part);

// Registry of named objects (optional; null unless a subsystem installs it).
struct NamedObject {
  uint32_t word;
  char name[16];
};
struct NamedObjectNode {
  NamedObjectNode* next;
  NamedObject* object;
};
struct NamedObjectList {
  NamedObjectNode* head;
};
struct NamedObjectRegistry {
  NamedObjectList* list;
};
extern NamedObjectRegistry* NamedObjectRegistryPointer;
NamedObject* FindNamedObject(int32_t n);
uint32_t GetNamedObjectWord(int32_t n);

struct RecordA {
  uint32_t words[2];
  uint8_t bytes[3];
  uint8_t flag;
  uint8_t data[468];
};
void InitRecordA(RecordA* record);

// The launch buffer (C runtime allocation); null unless something set it.
extern void* LaunchBufferPointer;
void ReleaseLaunchBuffer();

// Set or clear bit 0-31 of a flags word (the notification pump's suppress
// word); a bit number of 32 or more changes nothing.
void SetWordBit(uint32_t* word, uint32_t bit);
void ClearWordBit(uint32_t* word, uint32_t bit);

struct UserRecordTable {
  uint32_t stateWords[4];
};
extern UserRecordTable* UserRecordTablePointer;
uint32_t AnyUserRecordInState2(const UserRecordTable* table);
