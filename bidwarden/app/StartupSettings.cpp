/*
 * Loads start-up settings in a fixed order: the four legend colours, then each ProgramSettings row
 * from settingsTable(), the auctions file to open, the URL list into gdicURLs, and up to five
 * recent files. Clock synchronisation and the item-page addresses run inside the row loop, each
 * just after the row it depends on, so the table's row order decides when they happen.
 */
#include "app/StartupSettings.h"
#include <QFileInfo>
#include "core/Error.h"
#include "core/ProcessState.h"
#include "settings/LogIt.h"
#include "settings/Scramble.h"
#include "settings/SettingsReader.h"
#include "settings/UrlList.h"
#include "time/ClockSync.h"
#include "web/Sites.h"

namespace bw {

namespace {
// Source name given to SettingsReader and to logError for this routine.
const QString kSource = QStringLiteral("frmAuctions.GetSettings");
}  // namespace

QString NextNewAuctionsFileName() {
  // Counts up from 1 with no upper bound; e.g. if Auctions1.dat holds data and Auctions2.dat is
  // missing, Auctions2.dat is returned. An existing empty file is reused.
  for (int n = 1;; ++n) {
    const QString path =
        state().gstrPath + QStringLiteral("Auctions") + QString::number(n) + QStringLiteral(".dat");
    const QFileInfo file(path);
    if (!file.exists() || file.size() == 0) return path;
  }
}

StartupSettings GetSettings(ClockSynchronizer& clockSynchronizer) {
  const SettingsReader read(kSource);
  ProgramSettingsRecord& s = state().ProgramSettings;
  StartupSettings result;

  result.pendingColour = read.readLong(Setting::BackColors_Pending);
  result.outBidColour = read.readLong(Setting::BackColors_OutBid);
  result.belowReserveColour = read.readLong(Setting::BackColors_BelowReserve);
  result.highBidderColour = read.readLong(Setting::BackColors_HighBidder);

  // ProgramSettings, row by row in the table's order.
  for (const SettingDef& def : settingsTable()) {
    // A row for which readIntoRecord returns false also skips both hooks below.
    if (!readIntoRecord(def, s, read)) continue;
    // The clock is set once the time zone and the interval are known.
    if (def.id == Setting::SynchTimeInterval && s.SynchTimeAtIntervals) {
      LogIt(QStringLiteral("frmAuctions"), QStringLiteral("Synchronizing PC clock to eBay..."));
      clockSynchronizer.SynchronizeTimeToEbay();
    }
    // The addresses are rebuilt as soon as the preferred site is known.
    if (def.id == Setting::Preference_PreferredEbaySite) readItemPageAddresses(s);
  }

  result.auctionsFile = read.readText(Setting::Files_LastFile);
  // A remembered file that no longer exists gives a fresh name rather than a failed open.
  if (!QFileInfo::exists(result.auctionsFile)) result.auctionsFile = NextNewAuctionsFileName();

  try {
    state().gdicURLs = readUrlList();
  } catch (const Error& error) {
    // A count that does not convert reads as its default: the built-in list.
    logError(kSource, error);
    state().gdicURLs = builtInUrlList();
  }

  // Empty slots are dropped, so the remaining paths close up but keep their order.
  for (const Setting recent :
       {Setting::Files_RecentFile1, Setting::Files_RecentFile2, Setting::Files_RecentFile3,
        Setting::Files_RecentFile4, Setting::Files_RecentFile5}) {
    const QString path = read.readText(recent);
    if (!path.isEmpty()) result.recentFiles << path;
  }
  return result;
}

}  // namespace bw
