// The fighters' names on the sample disc: the records service's id record
// table loader reads the sample's profiles pack where it looks, and each
// sample fighter's id record carries the name the fight's HUD and the
// end-of-match screens show.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "screens/front_end_helpers_data.h"
#include "screens/match_control/tests/match_test_support.h"
#include "screens/services/records_service.h"
#include "tools/sample_data/mounted_sample.h"
#include "tools/sample_data/sample_data.h"

namespace {

class FighterNamesSampleTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    sample_.emplace("fighter_names_sample");
    ASSERT_TRUE(sample_->written()) << sample_->error();
  }
  void TearDown() override {
    MatchFixture::TearDown();
    sample_.reset();
  }
  std::optional<sample_data::MountedSample> sample_;
};

std::string NameOf(const uint8_t* record, size_t at, size_t size) {
  const char* text = reinterpret_cast<const char*>(record + at);
  return std::string(text, strnlen(text, size));
}

// The records service rebuilds the records and has both record packs
// loaded: the profiles fill the id records it cleared.
TEST_F(FighterNamesSampleTest, TheRecordsServiceLoadsTheProfilesThatNameEverySampleFighter) {
  EXPECT_EQ(LookupFileByName(front_end_helpers_data::kIdRecordTablePackName, nullptr), 1);
  static const uint32_t kConfig[2] = {0, 0};
  CreateRecordsService(kConfig);
  ASSERT_NE(RecordsServiceInstance, nullptr);
  for (int i = 0; i < 1000 && FileRequestsPending(); ++i) FileRequestServicePump();
  for (const sample_data::SampleFighterName& fighter : sample_data::kSampleFighterNames) {
    SCOPED_TRACE(fighter.id);
    const uint8_t* record = GetRecordById(fighter.id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(NameOf(record, IdRecordLayout::kName, IdRecordLayout::kNameSize), fighter.name);
    EXPECT_EQ(NameOf(record, IdRecordLayout::kSecondText, IdRecordLayout::kSecondTextSize), fighter.second);
    EXPECT_EQ(record[IdRecordLayout::kStats], 0);  // every other value 0
  }
  DeleteHeapObject(RecordsServiceInstance, 1);
}

}  // namespace
