// The game manager's pair holder (the root's owned objects A and B): a data
// object and the loader that reads its named pack into it, both on the
// holder's heap. Kind A holds a TripleGraphicsSet, kind B a GraphicsSet.
#pragma once

#include <cstdint>

#include "screens/manager/states/graphics_set.h"

class HmclPairHolder {
 public:
  explicit HmclPairHolder(int32_t heapIndex);
  // DestroyHmclPairHolder: the loader, then the data.
  virtual ~HmclPairHolder();
  HmclPairHolder(const HmclPairHolder&) = delete;
  HmclPairHolder& operator=(const HmclPairHolder&) = delete;

  HmclPairData* data = nullptr;
  HmclPairLoader* loader = nullptr;
  int32_t heapIndex;
  // The file of the last load, and whether its failure was logged.
  const char* fileName = nullptr;
  uint32_t failureNamed = 0;
};

// ConstructHmclPairHolder (this, heapIndex) in the memory given (null:
// null).
HmclPairHolder* ConstructHmclPairHolder(void* memory, int32_t heapIndex);

// (Re)loads: the old pair deleted, a new set and loader built on the
// holder's heap and the named pack loaded into the set. When either could
// not be built nothing is loaded and the data word stays 0.
void LoadHmclPairA(HmclPairHolder* holder, const char* fileName);
void LoadHmclPairB(HmclPairHolder* holder, const char* fileName);
// The loader's data word (0 for a missing holder or loader, or before the data arrived).
uint32_t GetLoaderDataWord(const HmclPairHolder* holder);
// 1 when the pair's data arrived, or when its load finished without data
// (the file is missing or unreadable: the file is named once in the log and
// the pair stays empty, so its lookups find nothing); 0 while still loading
// (or with no holder or loader).
uint32_t HmclPairSettled(HmclPairHolder* holder);
// Kind A's count word (the entry count of its third resource); 0 otherwise.
int32_t GetHmclPairDataWord(const HmclPairHolder* holder);
// The first index of value in kind B's keys, or -1.
int32_t FindHmclPairValue(const HmclPairHolder* holder, uint32_t value);
// The first index of value in kind A's key array table (0..2), or -1.
int32_t FindHmclPairTableValue(const HmclPairHolder* holder, int32_t table, uint32_t value);
// The holder's data of each kind (null for the other kind or none).
TripleGraphicsSet* GetHmclPairSetA(const HmclPairHolder* holder);
GraphicsSet* GetHmclPairSetB(const HmclPairHolder* holder);
