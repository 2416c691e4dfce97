/*
 * Keeps one live copy of the registered static words and a byte image per instance. Registration
 * gives each word the next offset, so all images share one layout. Enter saves the live words into
 * the outgoing instance's image, then copies its own image over them.
 */
#include "online/root/online_instance.h"

#include <cstring>

namespace {

struct InstanceWord {
  void* address;
  size_t size;
  size_t offset;  // within an instance image
};

struct InstanceRegistry {
  std::vector<InstanceWord> words;
  size_t imageBytes = 0;
  OnlineInstance* current = nullptr;
};

// A function-local static is built on first use, so slots registering from static constructors
// elsewhere find it ready in whatever order those run.
InstanceRegistry& Registry() {
  static InstanceRegistry registry;
  return registry;
}

}  // namespace

void RegisterOnlineInstanceWord(void* address, size_t size) {
  InstanceRegistry& r = Registry();
  r.words.push_back({address, size, r.imageBytes});
  r.imageBytes += size;
}

OnlineInstance::OnlineInstance() = default;

OnlineInstance::~OnlineInstance() {
  // An instance that goes while current hands the words back to the
  // process's own instance.
  InstanceRegistry& r = Registry();
  if (r.current == this) {
    r.current = nullptr;
    Default().Load();
  }
}

OnlineInstance& OnlineInstance::Default() {
  static OnlineInstance instance;
  return instance;
}

OnlineInstance* OnlineInstance::Current() {
  InstanceRegistry& r = Registry();
  return r.current != nullptr ? r.current : &Default();
}

void OnlineInstance::Save() {
  const InstanceRegistry& r = Registry();
  image_.assign(r.imageBytes, 0);
  for (const InstanceWord& w : r.words) std::memcpy(image_.data() + w.offset, w.address, w.size);
}

// Words registered since the last Save load as zero: resize extends the image with zero bytes and
// leaves earlier offsets alone.
void OnlineInstance::Load() {
  const InstanceRegistry& r = Registry();
  image_.resize(r.imageBytes, 0);
  for (const InstanceWord& w : r.words) std::memcpy(w.address, image_.data() + w.offset, w.size);
}

void OnlineInstance::Enter() {
  InstanceRegistry& r = Registry();
  OnlineInstance* current = Current();
  if (current == this) return;
  current->Save();
  Load();
  r.current = this;
}
