/*
 * Checks the launcher's style sheet from token replacement to the installed result, and the
 * pictures compiled in as resources. Some tests call fillThemeTokens on short texts, others let
 * applyTheme work on the shared application and read its style sheet back. Because that
 * application outlives each test and the fixture does not reset its sheet, tests that depend on
 * the sheet clear it themselves.
 */
#include "launcher/theme.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "launcher/game_profile.h"
#include "launcher/tests/test_support.h"

namespace {

class ThemeTest : public launcher_test::LauncherTest {};

TEST_F(ThemeTest, InstalledSheetHasNoTokensLeftAndUsesTheLightenedHover) {
  const GameProfile& profile = gameProfile();
  applyTheme(launcher_test::app(), profile);
  const QString sheet = launcher_test::app().styleSheet();
  ASSERT_FALSE(sheet.isEmpty());
  EXPECT_FALSE(sheet.contains(QStringLiteral("@ACCENT@")));
  EXPECT_FALSE(sheet.contains(QStringLiteral("@ACCENT_HOVER@")));
  // lighter(118) raises the HSV value by 18 percent: for #1fb6c9 the largest channel, 201, becomes
  // about 237. name() writes lower-case #rrggbb.
  const QString hover = QColor(profile.accentColor).lighter(118).name();
  EXPECT_EQ(accentHoverColor(profile.accentColor), hover);
  const qsizetype rule = sheet.indexOf(QStringLiteral("QPushButton#playButton:hover"));
  ASSERT_GE(rule, 0);
  // The background must follow within 80 characters of the selector's start, so a match in some
  // later rule does not count.
  EXPECT_TRUE(sheet.mid(rule, 80).contains(QStringLiteral("background: %1").arg(hover)));
  EXPECT_TRUE(sheet.contains(QStringLiteral("#1fb6c9")));
  launcher_test::app().setStyleSheet(QString());
}

TEST_F(ThemeTest, HoverTokenIsReplacedBeforeTheAccentAndEveryOccurrence) {
  // The accent goes in with upper-case digits and is expected in lower case, so the colour is
  // normalized and not pasted as given.
  const QString filled = fillThemeTokens(
      QStringLiteral("a @ACCENT_HOVER@ b @ACCENT@ c @ACCENT_HOVER@ @ACCENT@"), QStringLiteral("#1FB6C9"));
  const QString hover = QColor(QStringLiteral("#1fb6c9")).lighter(118).name();
  EXPECT_EQ(filled, QStringLiteral("a %1 b #1fb6c9 c %1 #1fb6c9").arg(hover));
  // Matching is case-sensitive.
  EXPECT_EQ(fillThemeTokens(QStringLiteral("@accent@"), QStringLiteral("#1fb6c9")),
            QStringLiteral("@accent@"));
}

// A text that is no colour must leave the input unchanged, with both tokens still in it.
TEST_F(ThemeTest, InvalidAccentLeavesTheTokens) {
  EXPECT_EQ(fillThemeTokens(QStringLiteral("x @ACCENT@ @ACCENT_HOVER@"), QStringLiteral("not a colour")),
            QStringLiteral("x @ACCENT@ @ACCENT_HOVER@"));
}

TEST_F(ThemeTest, MissingSheetInstallsNothing) {
  GameProfile profile = gameProfile();
  profile.themeResource = QStringLiteral(":/theme/missing.qss");
  // Cleared first, so a sheet left by an earlier test cannot hide what applyTheme does here.
  launcher_test::app().setStyleSheet(QString());
  applyTheme(launcher_test::app(), profile);
  EXPECT_TRUE(launcher_test::app().styleSheet().isEmpty());
}

TEST_F(ThemeTest, EveryPictureTheSheetNamesIsInTheResources) {
  QFile file(gameProfile().themeResource);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString sheet = QString::fromUtf8(file.readAll());
  // Captures everything up to the closing bracket. Quotes would stay in the path and make the load
  // fail, so the sheet has to name pictures without them.
  const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
  for (auto it = url.globalMatch(sheet); it.hasNext();) {
    const QString path = it.next().captured(1).trimmed();
    SCOPED_TRACE(path.toStdString());
    EXPECT_FALSE(QImage(path).isNull());
  }
  // The arrows of combo boxes and spin boxes, live and faded.
  for (const char* arrow : {":/theme/arrow-up.png", ":/theme/arrow-down.png", ":/theme/arrow-up-off.png",
                            ":/theme/arrow-down-off.png"}) {
    // Also proves that the loop above had pictures to check: a sheet without any url() would pass
    // it unnoticed.
    EXPECT_TRUE(sheet.contains(QStringLiteral("url(%1)").arg(QLatin1String(arrow)))) << arrow;
  }
}

// An image that fails to load has size 0 x 0 and no alpha channel, so for the banner it is the
// size check that notices a missing file.
TEST_F(ThemeTest, ResourcesHaveTheirSizes) {
  EXPECT_EQ(QImage(QStringLiteral(":/assets/banner.png")).size(), QSize(2352, 1008));
  EXPECT_FALSE(QImage(QStringLiteral(":/assets/banner.png")).hasAlphaChannel());
  EXPECT_EQ(QImage(QStringLiteral(":/assets/icon.png")).size(), QSize(1600, 1600));
  EXPECT_TRUE(QImage(QStringLiteral(":/assets/icon.png")).hasAlphaChannel());
}

}  // namespace
