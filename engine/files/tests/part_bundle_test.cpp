#include "engine/files/part_bundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/thread_heap.h"
#include "engine/files/tests/files_test_heaps.h"
#include "tools/fixtures/pack_writer.h"

namespace {

struct BoundPart {
  std::string bytes;
  uint32_t size;
  bool null;
  uint32_t heap;
};
std::vector<BoundPart> gBound;

void RecordPart(const uint8_t* data, uint32_t size) {
  gBound.push_back({data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : std::string(),
                    size, data == nullptr, GetThreadHeap()});
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Each part gets its entry by key, a missing key gets null and 0, a part
// without a binding is skipped; the bindings run on heap 0 and the caller's
// heap is kept.
TEST(PartBundle, EachPartGetsItsEntryByKey) {
  FilesTestHeaps heaps;
  const PartBundleEntry parts[4] = {
      {3, 0, &RecordPart}, {2, 0, &RecordPart}, {7, 0, nullptr}, {1, 0, &RecordPart}};
  PartBundle bundle(parts, 4);
  const std::vector<uint8_t> pack =
      fixtures::WritePack({{1, fixtures::PackEntryKind::Plain, Text("one")},
                           {3, fixtures::PackEntryKind::Plain, Text("three!")}});
  gBound.clear();
  SetThreadHeap(1);
  EXPECT_EQ(bundle.OnData(const_cast<uint8_t*>(pack.data()), uint32_t(pack.size())), 0u);
  EXPECT_EQ(GetThreadHeap(), 1u);
  ASSERT_EQ(gBound.size(), 3u);
  EXPECT_EQ(gBound[0].bytes, "three!");
  EXPECT_EQ(gBound[0].size, 6u);
  EXPECT_TRUE(gBound[1].null);
  EXPECT_EQ(gBound[1].size, 0u);
  EXPECT_EQ(gBound[2].bytes, "one");
  for (const BoundPart& b : gBound) EXPECT_EQ(b.heap, 0u);
  // A pack that could not be read: every part gets null.
  gBound.clear();
  BindPackParts(&bundle, nullptr, 0);
  ASSERT_EQ(gBound.size(), 3u);
  for (const BoundPart& b : gBound) EXPECT_TRUE(b.null);
  EXPECT_EQ(PartBundleLoaded(nullptr), 0u);
  SetThreadHeap(0);
}

}  // namespace
