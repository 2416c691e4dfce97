// The one game this launcher serves: its names, title ID, fixed arguments
// and theme.
#pragma once

#include <QString>
#include <QStringList>

struct GameProfile {
  QString displayTitle;
  QString exeBaseName;
  QString titleId;
  QStringList extraArguments;
  QString accentColor;
  QString windowTitle;
  QString themeResource;
};

// Built on first use, lives until exit.
const GameProfile& gameProfile();

// The organisation under which the settings file is kept.
inline constexpr const char* kOrganizationName = "Tessaly";
