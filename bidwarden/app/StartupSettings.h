#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

namespace bw {

class ClockSynchronizer;

// What start-up reads for the main window beside ProgramSettings and
// gdicURLs.
struct StartupSettings {
  // The row colours of the grid's legend, as Windows RGB values.
  std::int32_t pendingColour = 0;
  std::int32_t outBidColour = 0;
  std::int32_t belowReserveColour = 0;
  std::int32_t highBidderColour = 0;
  QString auctionsFile;     // the file to open: "Files"/"LastFile" or the next new name
  QStringList recentFiles;  // the non-empty "RecentFile1".."RecentFile5", in order
};

// Reads every start-up setting with its default, in the order the program
// reads them, into ProgramSettings and gdicURLs (state()), and synchronises
// the clock first when "SynchTimeAtIntervals" is on. A stored value that
// does not convert is logged ("ERROR: 13 Type mismatch" under
// "frmAuctions.GetSettings") and takes its default; reading goes on.
StartupSettings GetSettings(ClockSynchronizer& clockSynchronizer);

// The first gstrPath + "Auctions" + n + ".dat", n = 1, 2, ..., that does not
// exist or is empty.
QString NextNewAuctionsFileName();

}  // namespace bw
