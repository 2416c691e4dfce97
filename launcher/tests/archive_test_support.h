// Archives made with the real 7-Zip and packages made by the fixture writer,
// shared by the archive and import tests.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace launcher_test {

// The system's 7-Zip (not the launcher's folder), or empty.
QString system7zz();
// Packs the files below folder into archive (the format follows the name's
// extension); false when 7-Zip is missing or fails.
bool makeArchive(const QString& archive, const QString& folder);
// Writes a small package for titleId holding the given tree; with a non-zero
// scatterSeed every data block lies alone in a shuffled place.
void writePackage(const QString& path, uint32_t titleId,
                  const std::vector<std::pair<std::string, std::vector<uint8_t>>>& tree,
                  uint32_t scatterSeed = 0);

}  // namespace launcher_test
