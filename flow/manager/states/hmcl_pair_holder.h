// Least form of the game manager's pair holder (the root's owned objects A
// and B): a data file loaded by name whose data word is non-zero once it has
// arrived. The data classes it fills are not built yet.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

class HmclPairHolder {
 public:
  explicit HmclPairHolder(int32_t heapIndex);
  virtual ~HmclPairHolder();
  HmclPairHolder(const HmclPairHolder&) = delete;
  HmclPairHolder& operator=(const HmclPairHolder&) = delete;

  class Loader final : public ResourceHandle {
   public:
    explicit Loader(HmclPairHolder* owner) : owner(owner) {}
    ~Loader() override { ResourceHandleDestroy(this); }
    uint32_t OnData(uint8_t* buffer, uint32_t size) override;
    HmclPairHolder* owner;
  };

  int32_t heapIndex;
  Loader loader{this};
  uint32_t dataWord = 0;  // the loaded data's size; 0 until it has arrived
};

// The loads of the two pair files.
void LoadHmclPairA(HmclPairHolder* holder, const char* fileName);
void LoadHmclPairB(HmclPairHolder* holder, const char* fileName);
// The holder's data word (0 for a missing holder).
uint32_t GetLoaderDataWord(const HmclPairHolder* holder);
inline uint32_t GetHandlerOwnerWord16(const HmclPairHolder* holder) { return GetLoaderDataWord(holder); }
