/*
 * Decides which marketplace and update server are in force: the environment variable first, then
 * the "Servers" setting, and for the update server the built-in address last. replaceSchemeAndHost
 * moves an address onto such a base and keeps its path, query and fragment.
 */
#include "settings/Servers.h"
#include <QUrl>
#include "core/ProcessState.h"
#include "settings/SettingsTable.h"

namespace bw {
namespace {

QString fromEnvOrStore(const char* variable, Setting setting) {
  QString value = qEnvironmentVariable(variable).trimmed();
  if (value.isEmpty()) {
    const SettingDef& def = settingDef(setting);
    if (const ISettingsStore* store = processPlatform().settings)
      value = store->value(QLatin1String(def.section), QLatin1String(def.key), QString()).trimmed();
  }
  while (value.endsWith('/')) value.chop(1);
  // The value comes back without trailing slashes, so base + "/BidWarden.ini" has a single slash.
  return value;
}

// Where scheme, host and port end: the first "/", "?" or "#" after "//".
qsizetype authorityEnd(const QString& address) {
  const qsizetype scheme = address.indexOf(QStringLiteral("://"));
  const qsizetype from = scheme < 0 ? 0 : scheme + 3;
  qsizetype end = address.size();
  for (QChar c : {QChar('/'), QChar('?'), QChar('#')}) {
    const qsizetype at = address.indexOf(c, from);
    if (at >= 0 && at < end) end = at;
  }
  return end;
}

}  // namespace

QString marketplaceOverride() {
  return fromEnvOrStore("BIDWARDEN_MARKETPLACE", Setting::Servers_Marketplace);
}

QString updateServerBase() {
  const QString value = fromEnvOrStore("BIDWARDEN_UPDATE_SERVER", Setting::Servers_UpdateServer);
  return value.isEmpty() ? QString::fromLatin1(kBuiltInUpdateServer) : value;
}

QString replaceSchemeAndHost(const QString& address, const QString& base) {
  // With no override set, the address stays as it is.
  if (base.isEmpty()) return address;
  QString trimmedBase = base;
  while (trimmedBase.endsWith('/')) trimmedBase.chop(1);
  return trimmedBase + address.mid(authorityEnd(address));
}

QString effectiveMarketplaceAddress(const QString& address) {
  return replaceSchemeAndHost(address, marketplaceOverride());
}

QString updateServerAddress(const QString& path) { return updateServerBase() + path; }

}  // namespace bw
