#pragma once
#include <QString>

namespace bw {

class IHttpClient;
class IMessageBox;
class IShell;

// A version "major.minor.revision" as one number: the major number followed
// by the minor and revision numbers with four digits each (2.5.12 is
// 2 0005 0012). Throws Error 9 for fewer than three parts and Error 13 for
// a part that is not a whole number from 0 to 9999.
long long versionNumber(const QString& version);

struct UpdateCheckDependencies {
  IHttpClient* http = nullptr;
  IMessageBox* messageBox = nullptr;
  IShell* shell = nullptr;  // shows text files
  QString ownVersion;       // "major.minor.revision"
};

// The update check against the update server's ini file and the read-me
// shown once per version. Files live in the data folder (gstrPath).
class UpdateCheck {
 public:
  enum Result { NoNewVersion = 0, NotNow = 2, UpdateNow = 3 };

  explicit UpdateCheck(UpdateCheckDependencies dependencies) : deps_(std::move(dependencies)) {}

  // Renews the local ini file (following it when it names a new address)
  // and the help address. A failed fetch keeps the present file.
  void GetNewIniFile();
  Result CheckForNewVersion();
  void CheckReadme();

 private:
  QByteArray fetch(const QString& url, const QString& source);
  void showTextFile(const QString& path);

  UpdateCheckDependencies deps_;
};

// Whether the update server may name `address`: an https address, or one on
// the update server or marketplace the user chose ($BIDWARDEN_UPDATE_SERVER,
// $BIDWARDEN_MARKETPLACE, the settings' "Servers": a local simulator);
// never one that starts with "-" (a browser would take it for an option).
// Other values of its ini file's [URLs] section are left out of the local
// copy, so it can neither move itself nor the help, sounds, instructions and
// item pages to a plain-http or made-up address.
bool acceptedFromUpdateServer(const QString& address);

// Starts the updater program; false (and a log line under `source`) when it
// could not be started.
bool startUpdater(IShell& shell, const QString& updaterPath, const QString& source);

}  // namespace bw
