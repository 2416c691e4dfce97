// System services: a content catalog of 4,000 item records and 200 text
// records parsed from its image into the catalog object (the records'
// arrays allocated on heap 0 and freed again by the next parse); and a
// 64 MB content pack of 5,000 segments walked and registered as in-memory
// files (the read excluded), then unregistered.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "engine/files/memory_files.h"
#include "screens/services/tasks/content_catalog.h"
#include "screens/services/tasks/content_pack.h"
#include "tools/fixtures/system_service_writer.h"

namespace {

constexpr uint32_t kBenchCatalogItems = 4000;
constexpr uint32_t kBenchCatalogTexts = 200;

std::vector<uint8_t> BenchCatalogImage() {
  fixtures::CatalogSpec catalog;
  catalog.orderKey = 1;
  catalog.level = 2;
  for (uint32_t i = 0; i < kBenchCatalogItems; ++i) {
    fixtures::CatalogItemSpec item;
    item.itemId = uint16_t(i);
    item.secondId = uint16_t(1 + i % 17);
    item.recordId = i;
    item.recordSubId = i * 3;
    item.name = "item " + std::to_string(i);
    catalog.items.push_back(item);
  }
  for (uint32_t i = 0; i < kBenchCatalogTexts; ++i)
    catalog.texts.push_back({int16_t(i), 0, "segment file name"});
  return fixtures::WriteContentCatalog(catalog);
}

void BM_ParseContentCatalog(benchmark::State& state) {
  engine_test::ArenaHeaps heaps(64u << 20, 1, 32768);
  const std::vector<uint8_t> image = BenchCatalogImage();
  ContentCatalog catalog;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseContentCatalog(&catalog, image.data(), static_cast<int32_t>(image.size())));
    benchmark::DoNotOptimize(catalog.items);
  }
  ReleaseCatalogRecords(&catalog);
  state.SetItemsProcessed(state.iterations() * kBenchCatalogItems);
}
BENCHMARK(BM_ParseContentCatalog)->Unit(benchmark::kMicrosecond);

constexpr uint32_t kBenchPackSegments = 5000;
// One record per segment: 12 + 4 x 3,350 bytes and the marker make 64 MB in all.
constexpr uint32_t kBenchPackUnits = 3350;

struct BenchPackRegistration {
  const uint8_t* image;
  std::vector<std::string> names;
  uint32_t first = 0;
  uint32_t last = 0;
};

void RegisterBenchSegment(void* context, uint32_t k, ContentPackSegment segment) {
  auto* r = static_cast<BenchPackRegistration*>(context);
  const uint32_t id =
      RegisterMemoryFile(nullptr, r->image + segment.offset, segment.length, r->names[k].c_str());
  if (r->first == 0) r->first = id;
  r->last = id;
}

void BM_WalkAndRegisterContentPack(benchmark::State& state) {
  fixtures::PackRecordSpec record;
  record.units.assign(kBenchPackUnits, 0x01020304);
  const std::vector<uint8_t> image =
      fixtures::WriteContentPack(std::vector<fixtures::PackSegmentSpec>(kBenchPackSegments, {record}));
  BenchPackRegistration registration{image.data(), {}};
  for (uint32_t k = 0; k < kBenchPackSegments; ++k)
    registration.names.push_back("dlc0:\\data\\segment" + std::to_string(k) + ".bin");
  for (auto _ : state) {
    registration.first = 0;
    benchmark::DoNotOptimize(
        WalkContentPack(image.data(), uint32_t(image.size()), RegisterBenchSegment, &registration));
    state.PauseTiming();
    UnregisterMemoryFiles(registration.last, registration.first);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}
BENCHMARK(BM_WalkAndRegisterContentPack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
