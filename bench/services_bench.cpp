// System services: a content catalog of 4,000 item records and 200 text
// records parsed from its image into the catalog object (the records'
// arrays allocated on heap 0 and freed again by the next parse).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "tools/fixtures/system_service_writer.h"
#include "ui/services/tasks/content_catalog.h"

namespace {

constexpr uint32_t kBenchCatalogItems = 4000;
constexpr uint32_t kBenchCatalogTexts = 200;

std::vector<uint8_t> BenchCatalogImage() {
  fixtures::CatalogSpec spec;
  spec.orderKey = 1;
  spec.level = 2;
  for (uint32_t i = 0; i < kBenchCatalogItems; ++i) {
    fixtures::CatalogItemSpec item;
    item.itemId = uint16_t(i);
    item.secondId = uint16_t(1 + i % 17);
    item.value0 = i;
    item.value1 = i * 3;
    item.name = "item " + std::to_string(i);
    spec.items.push_back(item);
  }
  for (uint32_t i = 0; i < kBenchCatalogTexts; ++i)
    spec.texts.push_back({int16_t(i), 0, "segment file name"});
  return fixtures::WriteContentCatalog(spec);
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

}  // namespace

BENCHMARK_MAIN();
