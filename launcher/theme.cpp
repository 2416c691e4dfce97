/*
 * Reads the profile's style sheet resource, fills its two colour tokens and hands the result to
 * the application.
 */
#include "launcher/theme.h"

#include <QApplication>
#include <QColor>
#include <QFile>

#include "launcher/game_profile.h"

QString accentHoverColor(const QString& accent) {
  QColor color(accent);
  if (!color.isValid()) return {};
  // lighter(118) multiplies the HSV value by 1.18, so #646464 gives #767676.
  return color.lighter(118).name(QColor::HexRgb);
}

QString fillThemeTokens(QString sheet, const QString& accent) {
  QColor color(accent);
  if (!color.isValid()) return sheet;
  // The hover token first, then the accent: the order the sheet is written for.
  sheet.replace(QStringLiteral("@ACCENT_HOVER@"), color.lighter(118).name(QColor::HexRgb));
  sheet.replace(QStringLiteral("@ACCENT@"), color.name(QColor::HexRgb));
  return sheet;
}

void applyTheme(QApplication& app, const GameProfile& profile) {
  QFile file(profile.themeResource);
  // Without a readable resource the application keeps the style sheet it already has.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  QString sheet = QString::fromUtf8(file.readAll());
  app.setStyleSheet(fillThemeTokens(sheet, profile.accentColor));
}
