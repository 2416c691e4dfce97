/*
 * Keeps a table of byte blocks under normalised paths, shared by every thread behind one lock.
 * Registration appends and lookup walks backwards, so removing a newer registration brings an
 * older one of the same path back into view. The table holds only pointers to the bytes, so
 * removal frees the record and leaves the bytes to their owner.
 */
#include "engine/files/memory_files.h"

#include <mutex>
#include <string>
#include <vector>

#include "engine/files/files_data.h"

namespace {

struct MemoryFileRecord {
  uint32_t id;
  std::string key;
  MemoryFileView view;
};

// Off the engine heaps: the registrations outlive every heap layout.
std::mutex gMemoryFilesLock;
// Null until the first registration, which the other functions treat as an empty table.
std::vector<MemoryFileRecord>* gMemoryFiles = nullptr;
uint32_t gNextMemoryFileId = 1;

// Registration and lookup both go through this key, so "Data/A.BIN" and "data\a.bin" compare
// equal. Only ASCII letters are folded.
std::string MemoryFileKey(const char* path) {
  std::string key;
  for (const char* c = path; *c != 0; ++c) {
    char ch = *c == '/' ? '\\' : *c;
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    key.push_back(ch);
  }
  return key;
}

}  // namespace

uint32_t RegisterMemoryFile(void*, const uint8_t* data, uint32_t length, const char* path) {
  if (path == nullptr || path[0] == 0) return 0;
  std::lock_guard guard(gMemoryFilesLock);
  if (gMemoryFiles == nullptr) gMemoryFiles = new std::vector<MemoryFileRecord>();
  if (gMemoryFiles->size() >= files_data::kMaxMemoryFiles) return 0;
  // After id 0xFFFFFFFF the counter wraps to 0, the failure value, so it restarts at 1.
  if (gNextMemoryFileId == 0) gNextMemoryFileId = 1;
  const uint32_t id = gNextMemoryFileId++;
  gMemoryFiles->push_back({id, MemoryFileKey(path), {data, length}});
  return id;
}

void UnregisterMemoryFiles(uint32_t lastId, uint32_t firstId) {
  std::lock_guard guard(gMemoryFilesLock);
  if (gMemoryFiles == nullptr) return;
  // Both ends are included; a firstId above lastId removes nothing.
  std::erase_if(*gMemoryFiles, [&](const MemoryFileRecord& r) { return r.id >= firstId && r.id <= lastId; });
}

uint32_t FindMemoryFile(const char* path, MemoryFileView* view) {
  if (path == nullptr) return 0;
  std::lock_guard guard(gMemoryFilesLock);
  if (gMemoryFiles == nullptr || gMemoryFiles->empty()) return 0;
  const std::string key = MemoryFileKey(path);
  for (auto it = gMemoryFiles->rbegin(); it != gMemoryFiles->rend(); ++it) {
    if (it->key != key) continue;
    if (view != nullptr) *view = it->view;
    return 1;
  }
  return 0;
}

uint32_t MemoryFileCount() {
  std::lock_guard guard(gMemoryFilesLock);
  return gMemoryFiles != nullptr ? uint32_t(gMemoryFiles->size()) : 0;
}
