// The library's process-wide words (the singleton pointers of its managers)
// as one swappable set: two library instances can live in one process, each
// with its own root and managers, and a test (or a harness) makes one of them
// current before it calls into the library. The allocation hooks and heap
// slots are not part of it: both instances share the process's heaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Registers a word of static storage (done by OnlineSingletonSlot at start-up).
void RegisterOnlineInstanceWord(void* address, size_t size);

// One instance's image of the registered words; a new one is a stopped
// library (every word zero).
class OnlineInstance {
 public:
  OnlineInstance();
  ~OnlineInstance();
  OnlineInstance(const OnlineInstance&) = delete;
  OnlineInstance& operator=(const OnlineInstance&) = delete;

  // Makes this instance current: the current one keeps its words in its own
  // image, this one's words are loaded.
  void Enter();
  // The process's own instance (current until another one is entered).
  static OnlineInstance& Default();
  static OnlineInstance* Current();

 private:
  void Save();
  void Load();
  std::vector<uint8_t> image_;
};

// A singleton pointer of the library: a global word that belongs to the
// current instance.
template <typename T>
class OnlineSingletonSlot {
 public:
  OnlineSingletonSlot() { RegisterOnlineInstanceWord(&value, sizeof value); }
  OnlineSingletonSlot(const OnlineSingletonSlot&) = delete;
  OnlineSingletonSlot& operator=(const OnlineSingletonSlot&) = delete;
  T* value = nullptr;
};
