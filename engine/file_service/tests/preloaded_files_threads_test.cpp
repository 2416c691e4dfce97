// The preloaded-file registry shared by several threads: registrations,
// lookups and deletions from all of them at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/file_service/preloaded_files.h"

namespace {

// Six threads each register 40 files of their own, then look up and delete them while the others
// change the same list. The threads count failures in an atomic, and the checks run on the main
// thread after the join.
TEST(PreloadedFilesThreads, ConcurrentRegistrationLookupAndDeletion) {
  engine_test::ArenaHeaps heaps{4u << 20};
  HeapInfo before{};
  GetHeapInfo(0, &before);
  constexpr int kThreads = 6;
  constexpr int kFiles = 40;
  std::atomic<int> sharedWins{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &sharedWins, &failures] {
      // Every thread races for one shared name; exactly one wins it.
      auto* shared = static_cast<uint8_t*>(AllocHeapBlock(16, kAllocPlain));
      // The winner's block now belongs to the entry; each loser still owns its block and must free
      // it, or the final heap comparison fails.
      if (RegisterPreloadedFile("shared.pac", shared, 16))
        ++sharedWins;
      else
        HeapFree(shared, kAllocPlain);
      for (int i = 0; i < kFiles; ++i) {
        // The thread number in the name keeps the sets apart, so no other thread deletes an entry
        // between this thread's lookup and its reads.
        std::string name = "t" + std::to_string(t) + "_" + std::to_string(i) + ".pac";
        auto* data = static_cast<uint8_t*>(AllocHeapBlock(32, kAllocPlain));
        if (!data) {
          ++failures;
          continue;
        }
        // The tags let the second loop detect an entry that carries another file's data.
        data[0] = uint8_t(t);
        data[1] = uint8_t(i);
        if (!RegisterPreloadedFile(name.c_str(), data, 32)) ++failures;
      }
      for (int i = 0; i < kFiles; ++i) {
        std::string name = "t" + std::to_string(t) + "_" + std::to_string(i) + ".pac";
        if (PreloadedFileReady(name.c_str()) != 1) ++failures;
        PreloadedFile* entry = FindPreloadedFile(name.c_str());
        if (!entry || entry->data[0] != uint8_t(t) || entry->data[1] != uint8_t(i)) {
          ++failures;
          continue;
        }
        DeletePreloadedFile(entry, 1);
        if (FindPreloadedFile(name.c_str())) ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(sharedWins.load(), 1);
  ASSERT_NE(FindPreloadedFile("shared.pac"), nullptr);
  // The shared entry is still registered and has to go before free bytes are compared and before
  // the local heaps are destroyed.
  DeleteAllPreloadedFiles();
  HeapInfo after{};
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

}  // namespace
