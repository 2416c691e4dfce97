#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/manager/manager_data.h"
#include "flow/manager/tests/manager_test_support.h"

namespace {

namespace md = manager_data;

class ServiceTextLayoutTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    CreateRequestHub(md::kRequestHubJobGroup);
    hub_ = gRequestHub;
  }
  void TearDown() override {
    SetServiceTextMeasure(nullptr);
    ManagerFixture::TearDown();
  }
  // Lays out text id 31000 holding `message` for a request of `kind`.
  void LayOut(const std::string& message, int32_t kind = 0, const char* const* args = nullptr,
              int32_t optionCount = 0, const char* const* options = nullptr) {
    texts_.texts[31000] = message;
    ServiceRequest request;
    InitServiceRequest(&request);
    request.kind = kind;
    request.textId = 31000;
    request.argTexts = args;
    request.optionCount = optionCount;
    request.optionTexts = options;
    hub_->opKind = kind;
    LayOutServiceText(hub_, &request);
  }
  std::vector<std::string> LaidOut() const {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < hub_->lineCount; ++i) lines.emplace_back(hub_->lineStart[i]);
    return lines;
  }
  RequestHub* hub_ = nullptr;
};

using TextLines = std::vector<std::string>;

TEST_F(ServiceTextLayoutTest, MarkupAndLineFeedsMakeTheLines) {
  static const char* const kArgs[] = {"first", "second", nullptr};
  struct Case {
    const char* message;
    TextLines lines;
  } cases[] = {
      {"Saved.", {"Saved."}},
      {"One\nTwo", {"One", "Two"}},
      {"A <$ARG> B", {"A first B"}},
      {"A <$ARG1> B", {"A first B"}},
      {"A <$ARG2> B", {"A second B"}},
      {"A <$ARG0> B", {"A first B"}},
      {"A <$ARGx B", {"A firstx B"}},  // any other character selects the first and is read again
      {"A <$XYZ> B", {"A <$XYZ> B"}},  // another code is shown as written
      {"<$ARG3>!", {"!"}},             // past the end of the list: nothing
      {"<$", {"<$"}},
      {"x<$ARG", {"xfirst"}},
  };
  for (const Case& c : cases) {
    LayOut(c.message, 0, kArgs);
    EXPECT_EQ(LaidOut(), c.lines) << c.message;
    EXPECT_EQ(hub_->messageLineCount, hub_->lineCount);
  }
  LayOut("Keep <$ARG>.", 0, nullptr);  // a reference without a list shows nothing
  EXPECT_EQ(LaidOut(), TextLines{"Keep ."});
  static const char* const kMultiLine[] = {"a\nb", nullptr};
  LayOut("<$ARG1>c", 0, kMultiLine);
  EXPECT_EQ(LaidOut(), (TextLines{"a", "bc"}));
}

TEST_F(ServiceTextLayoutTest, WideLinesBreakAtTheLastFittingSpace) {
  // The least measure: 16 units per character; the plain panel is 560 wide,
  // so 34 characters fit (35 would equal the width, which is not narrower).
  const std::string words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii";  // 44 characters
  LayOut(words);
  EXPECT_EQ(LaidOut(), (TextLines{"aaaa bbbb cccc dddd eeee ffff gggg", "hhhh iiii"}));
  const std::string solid(60, 'z');  // no space: not broken
  LayOut(solid);
  EXPECT_EQ(LaidOut(), TextLines{solid});
  SetServiceTextMeasure([](const char* line) { return float(std::string(line).size()); });
  LayOut("ab cd ef", 0);  // box 560 with one unit per character: no break
  EXPECT_EQ(LaidOut(), TextLines{"ab cd ef"});
}

TEST_F(ServiceTextLayoutTest, AtMostFourteenLinesAreRecorded) {
  std::string message;
  for (int i = 0; i < 15; ++i) message += "L" + std::to_string(i) + "\n";
  LayOut(message);
  ASSERT_EQ(hub_->lineCount, kServiceMaxLines);
  EXPECT_EQ(std::string(hub_->lineStart[13]), "L13");
  EXPECT_EQ(hub_->messageLineCount, kServiceMaxLines);
}

TEST_F(ServiceTextLayoutTest, OptionsFollowTheMessageLines) {
  static const char* const kOptions[] = {"Red", "Green", "Blue"};
  LayOut("Pick\none", 4, nullptr, 3, kOptions);
  EXPECT_EQ(LaidOut(), (TextLines{"Pick", "one", "Red", "Green", "Blue"}));
  EXPECT_EQ(hub_->messageLineCount, 2);
  EXPECT_EQ(hub_->optionLine[0], 2);
  EXPECT_EQ(hub_->optionLine[1], 3);
  EXPECT_EQ(hub_->optionLine[2], 4);
  // Options that do not fit beside the message lines are left out: twelve
  // line feeds make thirteen lines (the last one empty).
  std::string message;
  for (int i = 0; i < 12; ++i) message += "m\n";
  for (int32_t& line : hub_->optionLine) line = -1;
  LayOut(message, 4, nullptr, 3, kOptions);
  EXPECT_EQ(hub_->lineCount, 13);
  EXPECT_EQ(hub_->optionLine[0], -1);
}

TEST_F(ServiceTextLayoutTest, SevenOptionsAreRefused) {
  static const char* const kOptions[] = {"1", "2", "3", "4", "5", "6", "7"};
  const int32_t values[7] = {0, 0, 0, 0, 0, 0, 0};
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 4;
  request.optionCount = 7;
  request.optionTexts = kOptions;
  request.optionValues = values;
  SubmitServiceRequest(hub_, &request);
  EXPECT_EQ(hub_->optionCount, 0);
  for (int32_t line : hub_->optionLine) EXPECT_EQ(line, -1);
  for (int32_t value : hub_->optionValue) EXPECT_EQ(value, 1);
}

TEST_F(ServiceTextLayoutTest, TextLongerThanTheWorkAreaIsCutInsideIt) {
  static const std::string kLong(3000, 'q');
  static const char* const kArgs[] = {kLong.c_str(), nullptr};
  LayOut("<$ARG>\nafter", 0, kArgs);
  ASSERT_GE(hub_->lineCount, 1);
  const std::string first(hub_->lineStart[0]);
  EXPECT_LT(first.size(), kServiceWorkAreaBytes);
  for (int32_t i = 0; i < hub_->lineCount; ++i) {
    const char* start = hub_->lineStart[i];
    const bool inside = start >= hub_->workArea && start < hub_->workArea + kServiceWorkAreaBytes;
    EXPECT_TRUE(inside || std::string(start).empty());
  }
}

TEST_F(ServiceTextLayoutTest, CopyWritesBelowTheBoundAndAdvancesOverEveryByte) {
  char area[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  hub_->textEnd = area + 8;
  char* end = CopyServiceText(hub_, area, "AB\nC");
  EXPECT_EQ(end, area + 4);
  EXPECT_EQ(std::string(area, 4), std::string("AB\0C", 4));
  EXPECT_EQ(area[4], '#');
  char bounded[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  hub_->textEnd = bounded + 2;
  end = CopyServiceText(hub_, bounded, "AB\nC");
  EXPECT_EQ(end, bounded + 4);
  EXPECT_EQ(std::string(bounded, 4), "AB##");
}

}  // namespace
