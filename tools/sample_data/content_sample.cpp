// Sample downloadable content: two packages as if downloaded to the
// default storage device, kept in the game data's downloads folder
// (<folder>/downloads/<content type>/<package>), which the storage
// stand-in lists on that device. Each is a catalog with item records of
// the package itself, of level 1: nothing of it is loaded beyond the
// catalog, so the start-up shows no loading indicator.
#include <system_error>

#include "tools/fixtures/system_service_writer.h"
#include "tools/sample_data/sample_data.h"
#include "ui/services/service_data.h"

namespace sample_data {
namespace {

// An item record of the package with order key `key` (its content id), of
// a kind the content record table lists, none of a class the scan grants.
fixtures::CatalogItemSpec PackageItem(uint16_t itemId, uint16_t kind, uint32_t id, uint8_t key,
                                      const char* name) {
  fixtures::CatalogItemSpec item;
  item.itemId = itemId;
  item.secondId = kind;
  item.value0 = id;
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
  return true;
}

}  // namespace sample_data
