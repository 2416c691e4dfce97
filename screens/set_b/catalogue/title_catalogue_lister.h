// The catalogue's entry listing: the title's catalogue file in online title
// storage (`kCatalogueFileName`), downloaded once per listing and read as a
// title-storage block (little-endian header and 32-byte records). A
// record is one entry: its key word the item key (a key of the item record
// table), its head word the category, its first three values the value
// (signed), the registry flag and the catalogue flag, and the bytes of
// values 3 to 11 the entry's name (up to 17 characters). The listing answers
// 0 while the download runs, 1 once the entries are added (none when the
// title storage holds no catalogue) and -1 when the download fails or the
// reply is not a whole block. The entries are heap objects the catalogue
// owns (its destructor deletes them); a listing after a reset deletes those
// of the listing before, which the reset forgot. The boot installs it.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/xapi/xstorage.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"

class TitleCatalogueEntry final : public CatalogueEntry {
 public:
  uint32_t Id(int32_t) override { return key; }
  const char* Name(int32_t) override { return name; }
  int32_t QueryA(int32_t) override { return registryFlag; }
  int32_t Category(int32_t) override { return category; }
  int32_t Value(int32_t) override { return value; }
  // The registry's mark: set and answered.
  int32_t QueryWithArg(int32_t mark) override { return marked = mark; }
  int32_t QueryB(int32_t) override { return catalogueFlag; }

  uint32_t key = 0;
  int32_t category = 0;
  int32_t value = 0;
  int32_t registryFlag = 0;
  int32_t catalogueFlag = 0;
  int32_t marked = 0;
  char name[18] = {};
};

class TitleCatalogueLister final : public CatalogueEntryLister {
 public:
  TitleCatalogueLister();
  // A download still running is cancelled.
  ~TitleCatalogueLister() override;
  int32_t ListEntries(ScreenSetBCatalogue* catalogue) override;
  void CatalogueDeleted(ScreenSetBCatalogue* catalogue) override;

 private:
  int32_t Finish(ScreenSetBCatalogue* catalogue);
  void DeleteForgottenEntries(ScreenSetBCatalogue* catalogue);

  bool pending_ = false;
  OVERLAPPED overlapped_{};
  XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS results_{};
  std::vector<uint8_t> buffer_;
  // The entries of the last listing and the catalogue they went to.
  std::vector<CatalogueEntry*> made_;
  ScreenSetBCatalogue* madeFor_ = nullptr;
};

// The entries of a catalogue block (at most the catalogue's size); false
// when the bytes are not a whole block.
bool ReadCatalogueBlock(const uint8_t* bytes, size_t size, std::vector<TitleCatalogueEntry>* out);
