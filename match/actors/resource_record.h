// The actor resource records: the array of records that the actor slot
// code keeps in a global (record i read with GetRecord96Entry), one per
// actor slot: the model value handed to a drawing-module instance, a
// second word handed to the draw set's builder, the number of parts (a
// 'SUBM' root is built only when it is above 0), an entry offset, the
// slot's draw set, and an array the record owns. The resources' loading
// belongs to the actor slot code, which is not built yet: this form holds
// the fields and the release.
#pragma once

#include <cstdint>

class ActorDrawSet;

struct ActorResourceRecord {
  uint32_t modelValue = 0;   // word 0
  uint32_t targetValue = 0;  // word 1
  int32_t PartCount = 0;
  uint32_t EntryOffset = 0xFFFFFFFFu;
  ActorDrawSet* SlotDrawSet = nullptr;
  uint8_t* array = nullptr;  // an array block (kind 2) the record owns
  uint32_t count = 0;
};

inline constexpr int32_t kActorResourceRecords = 9;
struct ActorResourceRecords {
  ActorResourceRecord records[kActorResourceRecords];
};
// The array holder's global; null while the actor slot code has none.
extern ActorResourceRecords* gActorResourceRecords;
// Record i of the array; null without an array or for an i outside it.
ActorResourceRecord* GetRecord96Entry(ActorResourceRecords* holder, int32_t i);
// Releases what the record holds (its array) and resets it: EntryOffset
// -1, the array, count and SlotDrawSet 0. A released record may be
// released again.
void ReleaseActorResourceRecord(ActorResourceRecord* record);
void CreateActorResourceRecords();
void DestroyActorResourceRecordsSingleton();
