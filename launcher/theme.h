// Installs the launcher's style sheet with the profile's accent colour.
#pragma once

#include <QString>

class QApplication;
struct GameProfile;

// The hover colour derived from an accent (the accent lightened by 118).
QString accentHoverColor(const QString& accent);
// The style sheet text with "@ACCENT_HOVER@" and then "@ACCENT@" filled in;
// left as it is when the accent is not a valid colour.
QString fillThemeTokens(QString sheet, const QString& accent);
void applyTheme(QApplication& app, const GameProfile& profile);
