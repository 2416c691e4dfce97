/*
 * Picks the text language from the region override and the console's own settings. Both sources go
 * through lookup tables in which a negative entry means no language, and both are tried in turn:
 * an override does not end the function.
 */
#include "screens/services/boot/language_defaults.h"

#include "engine/region_settings.h"
#include "runtime/xapi/xconfig.h"
#include "screens/services/service_data.h"
#include "ui/text/language_table.h"

uint32_t ConsoleLanguageCode() {
  DWORD language = 0;
  if (ExGetXConfigSetting(XCONFIG_USER_CATEGORY, XCONFIG_USER_LANGUAGE, &language, sizeof(language),
                          nullptr) != 0)
    language = 0;
  // Code 0 counts as unset, so it falls through to the region just as an unreadable setting or one
  // past the table does.
  if (language != 0 && language < kConsoleLanguageCodes) return language;
  const DWORD region = XGetGameRegion();
  if (region == kRegionOfSecondLanguage) return 2;
  // The class is the region's second-lowest byte: 0x0203 has class 2.
  if (((region >> 8) & 0xFF) == kRegionClassOfSeventhLanguage) return 7;
  return 1;
}

void ApplyLanguageDefaults() {
  LanguageTable* table = gLanguageTable;
  if (table == nullptr) return;
  // The region settings' mode word is the region override (0: none).
  if (const RegionSettings* region = GetRegionSettings()) {
    const int32_t v = region->modeWord;
    if (v >= 0 && static_cast<uint32_t>(v) < kRegionOverrideWords && kLanguageForRegionOverride[v] >= 0)
      SelectLanguage(table, static_cast<uint32_t>(kLanguageForRegionOverride[v]));
  }
  const int32_t id = kLanguageForConsoleCode[ConsoleLanguageCode()];
  if (id >= 0) SelectLanguage(table, static_cast<uint32_t>(id));
}
