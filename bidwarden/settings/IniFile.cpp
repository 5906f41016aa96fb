/*
 * Locates the local ini file in the data folder and reads single values from it through
 * ProfileFile.
 */
#include "settings/IniFile.h"
#include "core/ProcessState.h"
#include "common/ProfileFile.h"

namespace bw {

QString iniFilePath() { return state().gstrPath + QStringLiteral("BidWarden.ini"); }

QString ReadIniValue(const QString& section, const QString& key) {
  return common::ProfileFile(iniFilePath()).readString(section, key, QString(), 127);
}

}  // namespace bw
