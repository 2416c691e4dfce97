// Sample downloadable content: two packages as if downloaded to the
// default storage device, kept in the game data's downloads folder
// (<folder>/downloads/<content type>/<package>), which the storage
// stand-in lists on that device. Each is a catalog with item records of
// the package itself, of level 1: nothing of it is loaded beyond the
// catalog, so the start-up shows no loading indicator. A third, of level 2,
// waits in the game data's arrivals folder for a run that lets its
// download finish; it unlocks a trunks' shop item (and lists another).
#include <iterator>
#include <system_error>
#include <vector>

#include "screens/services/service_data.h"
#include "tools/fixtures/system_service_writer.h"
#include "tools/sample_data/sample_data.h"

namespace sample_data {
namespace {

// An item record of the package with order key `key` (its content id), of
// a kind the content record table lists, none of a class the scan grants.
fixtures::CatalogItemSpec PackageItem(uint16_t itemId, uint16_t kind, uint32_t id, uint8_t key,
                                      const char* name) {
  fixtures::CatalogItemSpec item;
  item.itemId = itemId;
  item.secondId = kind;
  item.recordId = id;
  item.contentId = key;
  item.name = name;
  return item;
}

fixtures::CatalogSpec PackageCatalog(uint8_t key, std::vector<fixtures::CatalogItemSpec> items) {
  fixtures::CatalogSpec plan;
  plan.orderKey = key;
  plan.level = kSampleContentLevel;
  plan.version = 1;
  plan.items = std::move(items);
  return plan;
}

// The arriving package's pack image: one segment per named file, each a
// record or two of placeholder words.
std::vector<uint8_t> ArrivingPack() {
  fixtures::PackRecordSpec first;
  first.firstWord = 0x00010001;
  first.units = {0x41524E41, 0x00000002};
  fixtures::PackRecordSpec second;
  second.firstWord = 0x00010002;
  second.thirdWord = 1;
  second.units = {0x4C4F4F4B};
  fixtures::PackRecordSpec third;
  third.firstWord = 0x00020001;
  return fixtures::WriteContentPack({{first, second}, {third}});
}

bool WriteArrivingPackage(const std::filesystem::path& folder, std::string& error) {
  fixtures::CatalogSpec plan = PackageCatalog(
      kSampleArrivingOrderKey, {PackageItem(4, 3, 13, kSampleArrivingOrderKey, "Arrived arena"),
                                PackageItem(5, 5, 9, kSampleArrivingOrderKey, "Arrived look"),
                                PackageItem(6, kSampleContentItemType, kSampleArrivingOfferedItem,
                                            kSampleArrivingOrderKey, "Arrived trunks"),
                                PackageItem(7, kSampleContentItemType, kSampleArrivingListedItem,
                                            kSampleAbsentOrderKey, "Listed trunks")});
  plan.level = kSampleArrivingLevel;
  // Segment k of either pack is named by the text record whose keys are k.
  for (int16_t k = 0; k < int16_t(std::size(kSampleArrivingFiles)); ++k)
    plan.texts.push_back({k, k, kSampleArrivingFiles[k]});
  const std::vector<uint8_t> pack = ArrivingPack();
  const std::filesystem::path package = fixtures::WritePackageFolder(
      folder / kSampleArrivalsFolder, kContentTypePackage, kSampleArrivingPackage,
      {{kContentCatalogFileName, fixtures::WriteContentCatalog(plan)},
       {kFirstContentPackFileName, pack},
       {kSecondContentPackFileName, pack}});
  std::error_code ec;
  if (!std::filesystem::is_regular_file(package / kSecondContentPackFileName, ec)) {
    error = "cannot write " + (package / kSecondContentPackFileName).string();
    return false;
  }
  return true;
}

}  // namespace

bool WriteContentSample(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path downloads = folder / kSampleDownloadsFolder;
  const fixtures::CatalogSpec first =
      PackageCatalog(kSampleContentOrderKey, {PackageItem(1, 3, 12, kSampleContentOrderKey, "Sample arena"),
                                              PackageItem(2, 5, 7, kSampleContentOrderKey, "Sample look")});
  const fixtures::CatalogSpec second = PackageCatalog(
      kSampleExtraContentOrderKey, {PackageItem(3, 5, 8, kSampleExtraContentOrderKey, "Extra look")});
  std::error_code ec;
  for (const auto& [name, plan] :
       {std::pair<const char*, const fixtures::CatalogSpec*>{kSampleContentPackage, &first},
        {kSampleExtraContentPackage, &second}}) {
    const std::filesystem::path package =
        fixtures::WritePackageFolder(downloads, kContentTypePackage, name,
                                     {{kContentCatalogFileName, fixtures::WriteContentCatalog(*plan)}});
    if (!std::filesystem::is_regular_file(package / kContentCatalogFileName, ec)) {
      error = "cannot write " + (package / kContentCatalogFileName).string();
      return false;
    }
  }
  return WriteArrivingPackage(folder, error);
}

}  // namespace sample_data
