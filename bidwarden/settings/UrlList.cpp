/*
 * Reads and writes the user's named links, kept in the URLs section as Count plus URLnName/URLn
 * pairs numbered from 1. A Count of 99 stands instead for three built-in entries whose addresses
 * pass through effectiveMarketplaceAddress.
 */
#include "settings/UrlList.h"
#include "core/Error.h"
#include "core/ProcessState.h"
#include "core/ProcessState.h"
#include "settings/LogIt.h"
#include "settings/Servers.h"
#include "settings/SettingsReader.h"

namespace bw {

MyDictionary builtInUrlList() {
  MyDictionary list;
  list.Add(QStringLiteral("eBay Home"),
           effectiveMarketplaceAddress(QStringLiteral("https://www.ebay.com/")));
  list.Add(QStringLiteral("eBay Search"),
           effectiveMarketplaceAddress(
               QStringLiteral("https://www.ebay.com/search/items/basicsearch.html")));
  list.Add(QStringLiteral("My eBay"), effectiveMarketplaceAddress(QStringLiteral(
                                          "https://signin.ebay.com/ws/eBayISAPI.dll?MyEbayLogin")));
  return list;
}

MyDictionary readUrlList() {
  const SettingsReader reader(QStringLiteral("modMain.GetURLs"));
  const std::int32_t count = reader.readLongOrThrow(Setting::URLs_Count);
  // 99 is also the table's default, so a store without Count gives the built-in list.
  if (count == 99) return builtInUrlList();
  ISettingsStore* store = processPlatform().settings;
  MyDictionary list;
  // No store, or a Count of zero or less, gives an empty list; a missing name or address reads as
  // an empty string.
  for (std::int32_t n = 1; store && n <= count; ++n) {
    const QString key = QStringLiteral("URL") + QString::number(n);
    list.Add(store->value(QStringLiteral("URLs"), key + QStringLiteral("Name"), QString()),
             store->value(QStringLiteral("URLs"), key, QString()));
  }
  return list;
}

void SaveURLs() {
  try {
    const MyDictionary& urls = state().gdicURLs;
    // Count goes first; pairs left over from a longer list stay in the store, but readUrlList
    // never reads past Count.
    writeSetting(Setting::URLs_Count, urls.Count());
    const QStringList keys = urls.Keys();
    const QList<QVariant> items = urls.Items();
    for (qsizetype i = 0; i < keys.size(); ++i) {
      const QString key = QStringLiteral("URL") + QString::number(i + 1);
      writeSetting(QStringLiteral("URLs"), key + QStringLiteral("Name"), keys[i]);
      writeSetting(QStringLiteral("URLs"), key, items[i].toString());
    }
  } catch (...) {
    // A failure is logged and not rethrown, so the store may keep a partly written list.
    logCurrentException(QStringLiteral("modMain.SaveURLs"));
  }
}

}  // namespace bw
