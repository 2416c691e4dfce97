/*
 * Loads big-endian parameter tables from a pack and copies the current scene's rows into the
 * shared view parameter block. LoadSceneParamTables puts the blocks into the singleton;
 * ApplySceneParameters then fetches one row per table through ReadRow, which does the bounds
 * checks, and turns the words into flags and scaled floats. The singleton must be created first,
 * as both calls do nothing without it. A missing table or row is skipped and its fields are not
 * written from it.
 */
#include "render/services/scene_param_tables.h"

#include <new>
#include <optional>

#include "base/blob.h"
#include "engine/boot/boot_data.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/pach.h"
#include "engine/files/relocatable_block.h"
#include "engine/game_root.h"
#include "render/views/view_param_block.h"

SceneParamTables* gSceneParamTables = nullptr;

namespace {

constexpr uint32_t kRowCountOffset = 12;
constexpr uint32_t kRowArrayOffset = 24;
constexpr uint32_t kTableAlignment = 16;

// The array holds the longest row read here, 20 words. ReadRow does not test count against it, so
// a longer row needs a larger array.
struct TableRowWords {
  uint32_t count;
  uint32_t words[20];
};

// Row `row` of a table: `count` big-endian words, or nothing when the
// table has no such row or the row does not fit the block.
std::optional<TableRowWords> ReadRow(const RelocatableBlock* block, int32_t row, uint32_t count) {
  if (block == nullptr || row < 0) return std::nullopt;
  const ByteView bytes = RelocatableBlockBytes(block);
  const std::optional<uint32_t> rows = bytes.BE32(kRowCountOffset);
  // The comparison is signed: a stored count of 0xFFFFFFFF reads as -1 and rejects every row.
  if (!rows || row >= int32_t(*rows)) return std::nullopt;
  const std::optional<uint32_t> array = ResolveRelocatedWord(block, kRowArrayOffset);
  if (!array) return std::nullopt;
  // Each row link takes 4 bytes: with the array at offset 64, row 3 has its link at 76, and that
  // link is resolved in turn to the start of the row.
  const std::optional<uint32_t> rowStart = ResolveRelocatedWord(block, *array + uint32_t(row) * 4);
  // The whole row is checked here, 80 bytes for 20 words, which is what allows the loop below to
  // dereference each read without a test.
  if (!rowStart || !bytes.Has(*rowStart, size_t(count) * 4)) return std::nullopt;
  TableRowWords out{count, {}};
  // Rows need not be aligned: every word is read byte by byte.
  for (uint32_t j = 0; j < count; ++j) out.words[j] = *bytes.BE32(*rowStart + j * 4);
  return out;
}

// Reinterprets the bits as a float; it does not convert an integer.
float F(uint32_t w) { return std::bit_cast<float>(w); }
// Only exactly 1 counts as set; 2 or 0xFFFFFFFF gives 0.
uint32_t Flag(uint32_t w) { return w == 1 ? 1u : 0u; }

}  // namespace

SceneParamTables* ConstructSceneParamTables(void* memory) { return new (memory) SceneParamTables(); }

void LoadSceneParamTables(const uint8_t* blob, uint32_t size) {
  SceneParamTables* t = gSceneParamTables;
  if (t == nullptr || blob == nullptr) return;
  PachHandle pack;
  PachOpen(&pack, blob, size, 0);
  // Blocks loaded from here to the end of the function come from heap 0, whatever heap the caller
  // was using.
  ScopedThreadHeap heap(0);
  for (uint32_t k = 0; k < kSceneParamTableCount; ++k) {
    const int32_t index = PachFindEntry(&pack, k);
    if (index < 0) continue;
    const uint8_t* data = PachEntryData(&pack, index);
    if (data == nullptr) continue;
    // The old block is freed only once new data has been found, so a blob with key 3 alone
    // replaces tables[3] and leaves the other five.
    FreeRelocatableBlock(t->tables[k]);
    t->tables[k] =
        LoadRelocatableBlock(data, PachEntrySize(&pack, index), nullptr, nullptr, nullptr, kTableAlignment);
  }
  PachRelease(&pack);
}

void ReleaseSceneParamTables(SceneParamTables* t) {
  if (t == nullptr) return;
  // The counter is signed so that the loop can end at -1; an unsigned one would wrap and never
  // fail the test.
  for (int32_t k = int32_t(kSceneParamTableCount) - 1; k >= 0; --k) {
    FreeRelocatableBlock(t->tables[k]);
    t->tables[k] = nullptr;
  }
}

void ApplySceneParameters() {
  const int32_t i = GetGameStatics()->S32(GameStaticsLayout::kSceneIndex);
  // A negative index picks no row either.
  if (i < 0 || i >= kSceneIndexLimit) return;
  ViewParamBlock* v = gViewParamBlock;
  const SceneParamTables* t = gSceneParamTables;
  if (t == nullptr) return;
  if (v != nullptr) {
    if (const auto row = ReadRow(t->tables[1], i, 20)) {
      for (uint32_t j = 0; j < 20; ++j) {
        // Row word j goes to field j + 1, so the scaled words 4, 5, 12 and 13 end up in fields 5,
        // 6, 13 and 14. The others are copied bit for bit.
        const bool scaled = j == 4 || j == 5 || j == 12 || j == 13;
        v->fields[j + 1] = scaled ? std::bit_cast<uint32_t>(F(row->words[j]) * kRowScaleA) : row->words[j];
      }
      // Copies fields 5 to 12 into 21 to 28. It reads the block and not the row, so it must follow
      // the loop above, and fields 21 and 22 receive the scaled values.
      for (uint32_t j = 0; j < 8; ++j) v->fields[21 + j] = v->fields[5 + j];
      v->SetF(29, kViewFixedA);
      v->SetF(30, kViewFixedB);
      v->SetF(31, kViewFixedC);
      v->SetF(32, boot_data::kUnitLow);
      v->SetF(33, boot_data::kUnitLow);
      v->SetF(36, boot_data::kUnitLow);
      v->fields[34] = v->fields[35] = 0;
    }
    if (const auto row = ReadRow(t->tables[0], i, 6)) {
      // Words 0 to 2 become flags in fields 39 to 41, and words 3 to 5 become scaled floats in 42
      // to 44.
      for (uint32_t j = 0; j < 3; ++j) v->fields[39 + j] = Flag(row->words[j]);
      for (uint32_t j = 0; j < 3; ++j) v->SetF(42 + j, F(row->words[3 + j]) * kRowScaleB);
    }
    if (const auto row = ReadRow(t->tables[2], i, 4)) {
      v->fields[47] = Flag(row->words[0]);
      for (uint32_t j = 0; j < 3; ++j) v->SetF(48 + j, F(row->words[1 + j]) * kRowScaleB);
    }
    // Runs even when the rows above were skipped. It comes before tables 3 and 4 are applied, so
    // their rows overwrite anything it leaves in the same fields.
    ViewFloatRoutineB(v);
    if (const auto row = ReadRow(t->tables[3], i, 2)) {
      v->fields[51] = Flag(row->words[0]);
      v->SetF(52, F(row->words[1]) * kRowScaleB);
    }
    if (const auto row = ReadRow(t->tables[4], i, 10)) {
      v->fields[92] = row->words[0];
      v->fields[93] = row->words[1];
      // Unlike the float rows above, these words are signed integers: 0xFFFFFFFE is -2 and becomes
      // -2 times kRowScaleB.
      const auto scaled = [&](uint32_t word) { return float(int32_t(row->words[word])) * kRowScaleB; };
      // The two groups of three are stored in the opposite order to the row: words 2 to 4 go to
      // fields 97 to 99, and words 5 to 7 to fields 94 to 96.
      v->SetF(97, scaled(2));
      v->SetF(98, scaled(3));
      v->SetF(99, scaled(4));
      v->SetF(94, scaled(5));
      v->SetF(95, scaled(6));
      v->SetF(96, scaled(7));
      v->SetF(100, scaled(8));
      // The last word is a signed integer too, but has a scale of its own.
      v->SetF(101, float(int32_t(row->words[9])) * kFineScale);
    }
  }
}

void CreateSceneParamTables() { CreateHeapSingleton(gSceneParamTables, &ConstructSceneParamTables); }

void DestroySceneParamTables() { DestroyHeapSingleton(gSceneParamTables, &ReleaseSceneParamTables); }
