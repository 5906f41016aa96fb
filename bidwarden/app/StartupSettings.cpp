#include "app/StartupSettings.h"
#include <QFileInfo>
#include "core/Error.h"
#include "core/ProcessState.h"
#include "settings/RememberedPassword.h"
#include "settings/LogIt.h"
#include "settings/Scramble.h"
#include "settings/SettingsReader.h"
#include "settings/UrlList.h"
#include "time/ClockSync.h"
#include "web/Sites.h"

namespace bw {

namespace {
const QString kSource = QStringLiteral("frmAuctions.GetSettings");
}  // namespace

QString NextNewAuctionsFileName() {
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

  s.RefreshMinutes = read.readShort(Setting::RefreshRate_Minutes);
  s.RefreshSeconds = read.readShort(Setting::RefreshRate_Seconds);
  s.DefaultSnipeMinutes = read.readShort(Setting::DefaultSnipeTime_Minutes);
  s.DefaultSnipeSeconds = read.readShort(Setting::DefaultSnipeTime_Seconds);

  s.UseWindowsTimeZoneOffset = read.readBool(Setting::UseWindowsTimeZoneOffset);
  s.UseUserTimeZoneOffset = read.readBool(Setting::UseUserTimeZoneOffset);
  s.UserTimeZoneOffset = read.readSingle(Setting::UserTimeZoneOffset);
  s.UserTimeZoneOffsetAhead = read.readBool(Setting::UserTimeZoneOffsetAhead);
  s.UserTimeZoneOffsetBehind = read.readBool(Setting::UserTimeZoneOffsetBehind);
  s.SynchTimeAtIntervals = read.readBool(Setting::SynchTimeAtIntervals);
  s.SynchTimeInterval = read.readSynchTimeInterval();
  if (s.SynchTimeAtIntervals) {
    LogIt(QStringLiteral("frmAuctions"), QStringLiteral("Synchronizing PC clock to eBay..."));
    clockSynchronizer.SynchronizeTimeToEbay();
  }

  s.SynchBeforeSnipe = read.readBool(Setting::SynchBeforeSnipe);
  s.RehearseSnipes = read.readBool(Setting::RehearseSnipes);
  s.ShowIcons = read.readBool(Setting::ShowIcons);
  s.AskToTrackProfit = read.readBool(Setting::AskToTrackProfit);

  s.EbayID = read.readText(Setting::Identities_EbayID);
  s.EbayPW = readRememberedPassword();
  s.RememberEbay = read.readBool(Setting::Identities_RememberEbay);

  s.AlertSnipeResultOnly = read.readBool(Setting::Alerts_AlertSnipeResultOnly);
  s.AlertMyAuctions = read.readBool(Setting::Alerts_AlertMyAuctions);
  s.AlertOutBid = read.readBool(Setting::Alerts_AlertOutBid);
  s.AlertAllChanges = read.readBool(Setting::Alerts_AlertAllChanges);
  s.AlertNone = read.readBool(Setting::Alerts_AlertNone);
  s.WarnOfSnipesOnExit = read.readBool(Setting::Alerts_WarnOfSnipesOnExit);
  s.PlaySounds = read.readBool(Setting::Alerts_PlaySounds);
  s.BidChangeSoundFile = read.readText(Setting::Alerts_BidChangeSoundFile);
  s.AuctionWinnerSoundFile = read.readText(Setting::Alerts_AuctionWinnerSoundFile);

  s.CheckUpdatesOnStartup = read.readBool(Setting::Updates_CheckUpdatesOnStartup);
  s.IniFile = read.readText(Setting::URLs_IniFile);
  s.PreferredEbaySite = read.readText(Setting::Preference_PreferredEbaySite);

  readItemPageAddresses(s);

  s.ConfirmDelete = read.readBool(Setting::Preference_ConfirmDelete);
  s.UseOneBrowserInstance = read.readBool(Setting::Preference_UseOneBrowserInstance);

  result.auctionsFile = read.readText(Setting::Files_LastFile);
  if (!QFileInfo::exists(result.auctionsFile)) result.auctionsFile = NextNewAuctionsFileName();

  try {
    state().gdicURLs = readUrlList();
  } catch (const Error& error) {
    // A count that does not convert reads as its default: the built-in list.
    logError(kSource, error);
    state().gdicURLs = builtInUrlList();
  }

  for (const Setting recent :
       {Setting::Files_RecentFile1, Setting::Files_RecentFile2, Setting::Files_RecentFile3,
        Setting::Files_RecentFile4, Setting::Files_RecentFile5}) {
    const QString path = read.readText(recent);
    if (!path.isEmpty()) result.recentFiles << path;
  }
  return result;
}

}  // namespace bw
