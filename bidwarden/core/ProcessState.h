#pragma once
#include <QString>
#include "core/DateTime.h"
#include "core/MyDictionary.h"
#include "core/ProfitInfo.h"
#include "core/ProgramSettings.h"
#include "platform/PlatformServices.h"

namespace bw {

// The one place of the program's process-wide state: the variables of the
// one thread and the working copies of the settings and of the seller's
// listing answers. The wiring point (app/Program.h) starts it afresh for
// its lifetime. The current auction list, TheAuctions, lives on the wiring
// point.
struct ProcessState {
  bool SuppressChangeFlags = false;
  bool StartupInProgress = false;
  bool gblnCountdownActive = false;
  int gintSecondsSinceRefresh = 0;
  DateTime gdatLastSynch;
  DateTime gdatNextResynch;
  QString gstrPath;  // the data folder, ending in "/"
  QString gstrHelpURL;
  MyDictionary gdicURLs;
  ProgramSettingsRecord ProgramSettings;
  ProfitInfoRecord ProfitInfo;
  // The user was told that the keyring refused the password (once a run).
  bool KeyringRefusalShown = false;
};

ProcessState& state();

// The platform services of this run, for the program's routines that have
// no object to hold them (the log, page fetches, "now", the system's number
// and date forms). Read-only: only the wiring point chooses them, through
// ScopedProcessState. Objects take theirs through their constructors.
const PlatformServices& processPlatform();

// The locale in force; en_US when none is given.
const LocaleInfo& currentLocale();

// Gives the process a fresh state with `platform` and `dataFolder` (and a
// fresh count of log failures) for its lifetime and restores the previous
// one afterwards. Only the wiring point makes one.
class ScopedProcessState {
 public:
  ScopedProcessState(const PlatformServices& platform, const QString& dataFolder);
  ~ScopedProcessState();
  ScopedProcessState(const ScopedProcessState&) = delete;
  ScopedProcessState& operator=(const ScopedProcessState&) = delete;

 private:
  ProcessState saved_;
  PlatformServices savedPlatform_;
  int savedLogFailures_;
};

}  // namespace bw
