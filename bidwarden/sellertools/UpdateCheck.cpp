/*
 * Keeps the local ini file in step with the update server and acts on the values it names.
 * GetNewIniFile fetches the file from the stored or default address, strips refused [URLs] values,
 * writes it, follows a new IniFile address once and stores HelpURL. CheckForNewVersion runs
 * GetNewIniFile first, then compares the versions in the fresh file with the program's own, and
 * either asks the user or shows upgrade instructions. CheckReadme shows the read-me once per
 * version. Every fetch goes through effectiveUpdateAddress, so addresses on the built-in server
 * reach the configured one.
 */
#include "sellertools/UpdateCheck.h"
#include <QFile>
#include <QUrl>
#include "core/Error.h"
#include "core/ProcessState.h"
#include "core/TextFile.h"
#include "common/Cp1252.h"
#include "platform/IDesktop.h"
#include "platform/IHttpClient.h"
#include "settings/IniFile.h"
#include "settings/LogIt.h"
#include "settings/Servers.h"
#include "settings/SettingsReader.h"
#include "web/Web.h"

namespace bw {

namespace {

const QString kIniSource = QStringLiteral("modMain.GetNewIniFile");
const QString kCheckSource = QStringLiteral("modMain.CheckForNewVersion");
const QString kReadmeSource = QStringLiteral("modMain.CheckReadme");

// An address on the built-in update server goes to the one in force
// (BIDWARDEN_UPDATE_SERVER or "Servers"/"UpdateServer").
QString effectiveUpdateAddress(const QString& address) {
  const QString builtIn = QString::fromLatin1(kBuiltInUpdateServer);
  // The prefix test ignores case, and only addresses that begin with the built-in server's text
  // are moved; addresses on any other host pass unchanged.
  if (address.startsWith(builtIn, Qt::CaseInsensitive)) {
    return replaceSchemeAndHost(address, updateServerBase());
  }
  return address;
}

void writeIniFile(const QByteArray& body) {
  writeTextFile(iniFilePath(), common::fromCp1252(body) + QStringLiteral("\r\n"),
                FileAccess::Shared);
}

// Whether `address` has the scheme, host and port of `base`.
bool sameOrigin(const QUrl& address, const QString& base) {
  const QUrl own(base.trimmed());
  // An empty or hostless base, such as an unset marketplace override, matches nothing.
  if (!own.isValid() || own.host().isEmpty()) return false;
  const int defaultPort = own.scheme() == QLatin1String("https") ? 443 : 80;
  return address.scheme() == own.scheme() &&
         address.host().compare(own.host(), Qt::CaseInsensitive) == 0 &&
         address.port(defaultPort) == own.port(defaultPort);
}

// The line's value as the profile file rules read it.
QString profileValue(const QString& raw) {
  QString value = raw.trimmed();
  // A value written inside double quotes is checked without them; a lone quote character stays
  // part of the value.
  if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
    value = value.mid(1, value.size() - 2);
  return value;
}

// The ini file with every [URLs] value that is not an address the update
// server may name taken out, each refusal logged.
QByteArray acceptedAddressesOnly(const QByteArray& body) {
  QByteArray kept;
  bool urls = false;
  for (const QByteArray& line : body.split('\n')) {
    const QByteArray trimmed = line.trimmed();
    if (trimmed.startsWith('[')) {
      const qsizetype close = trimmed.indexOf(']');
      // Any header ends the [URLs] section unless it names it. The name is trimmed and lowercased,
      // so "[ URLs ]" counts, and a header without "]" turns the section off.
      urls = close > 0 && trimmed.mid(1, close - 1).trimmed().toLower() == "urls";
    } else if (const qsizetype equals = trimmed.indexOf('='); urls && equals > 0) {
      const QString key = common::fromCp1252(trimmed.left(equals)).trimmed();
      if (!acceptedFromUpdateServer(profileValue(common::fromCp1252(trimmed.mid(equals + 1))))) {
        LogIt(kIniSource, QStringLiteral("Refused an address from the update server: URLs/") + key);
        continue;
      }
    }
    kept += line + '\n';
  }
  // Each kept line was given a "\n", so the last one is removed. Example: "a\nb" splits into two
  // lines, is rebuilt as "a\nb\n" and ends as "a\nb" again.
  kept.chop(1);
  return kept;
}

}  // namespace

bool acceptedFromUpdateServer(const QString& value) {
  const QString address = value.trimmed();
  if (address.isEmpty() || address.startsWith(u'-')) return false;
  for (const QChar c : address) {
    // A space, control character or DEL anywhere refuses the whole value, so no value with spaces
    // or line breaks gets through.
    if (c.unicode() <= 0x20 || c.unicode() == 0x7f) return false;
  }
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || url.host().startsWith(u'-')) return false;
  if (url.scheme() == QLatin1String("https")) return true;
  // The user's own servers (a local simulator) may be plain http.
  return sameOrigin(url, updateServerBase()) || sameOrigin(url, marketplaceOverride());
}

long long versionNumber(const QString& version) {
  const QStringList parts = version.trimmed().split(QLatin1Char('.'));
  if (parts.size() < 3) throw Error(Error::SubscriptOutOfRange);
  long long number = 0;
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    const long long part = parts[i].trimmed().toLongLong(&ok);
    if (!ok || part < 0 || (i > 0 && part > 9999) || part > 99999999)
      throw Error(Error::TypeMismatch);
    number = number * 10000 + part;
  }
  return number;
}

QByteArray UpdateCheck::fetch(const QString& url, const QString& source) {
  HttpRequest request;
  // The address is redirected first and sent as Windows-1252 bytes; the error texts name the
  // address as it was given.
  request.url = common::toCp1252(effectiveUpdateAddress(url));
  request.userAgent = "BidWarden";
  const HttpResponse response = deps_.http->perform(request);
  if (!response.opened) {
    throw Error(Error::GeneralFailure, source,
                QStringLiteral("Failed to open ") + url + QStringLiteral(": ") +
                    QString::fromUtf8(response.error));
  }
  // An error page is no ini file and no instructions.
  if (response.status >= 400) {
    throw Error(Error::GeneralFailure, source,
                QStringLiteral("The server answered ") + QString::number(response.status) +
                    QStringLiteral(" for ") + url);
  }
  return response.body;
}

void UpdateCheck::showTextFile(const QString& path) {
  if (deps_.shell == nullptr || !deps_.shell->openUrl(QUrl::fromLocalFile(path).toString())) {
    throw Error(Error::FileNotFound, QString(), QStringLiteral("No program could show ") + path);
  }
}

void UpdateCheck::GetNewIniFile() {
  try {
    const SettingsReader settings(kIniSource);
    QString stored = settings.readText(Setting::URLs_IniFile).trimmed();
    // An address stored before these checks existed is checked too.
    if (!stored.isEmpty() && !acceptedFromUpdateServer(stored)) {
      LogIt(kIniSource, QStringLiteral("Refused the stored address of the ini file: ") + stored);
      stored.clear();
    }
    const QString address =
        stored.isEmpty() ? updateServerAddress(QStringLiteral("/BidWarden.ini")) : stored;
    LogIt(kIniSource, QStringLiteral("Retrieving new .ini file..."));
    writeIniFile(acceptedAddressesOnly(fetch(address, kIniSource)));

    // The moved address is read from the filtered file, so it has already passed
    // acceptedFromUpdateServer. The address is followed only once: an IniFile value in the second
    // body is not followed again in this run.
    const QString moved = ReadIniValue(QStringLiteral("URLs"), QStringLiteral("IniFile")).trimmed();
    if (!moved.isEmpty() && moved != stored) {
      // The setting is written before the second fetch, so the next run starts from the new
      // address even if this fetch fails.
      writeSetting(Setting::URLs_IniFile, moved);
      writeIniFile(acceptedAddressesOnly(fetch(moved, kIniSource)));
    }

    const QString help = ReadIniValue(QStringLiteral("URLs"), QStringLiteral("HelpURL")).trimmed();
    if (!help.isEmpty()) {
      state().gstrHelpURL = help;
      writeSetting(Setting::URLs_HelpURL, help);
    }
    LogIt(kIniSource, QStringLiteral("Successfully Retrieved new .ini file"));
  } catch (const Error& e) {
    // Errors are logged and not rethrown, so CheckForNewVersion goes on with whatever ini file is
    // present.
    LogIt(kIniSource, QStringLiteral("Error retrieving .ini file. ") + e.description());
  } catch (const std::exception& e) {
    LogIt(kIniSource,
          QStringLiteral("Error retrieving .ini file. ") + QString::fromLocal8Bit(e.what()));
  }
}

UpdateCheck::Result UpdateCheck::CheckForNewVersion() {
  Result result = NoNewVersion;
  try {
    GetNewIniFile();
    // A missing or malformed version makes versionNumber throw, because an empty text splits into
    // one part. The catch below then returns NoNewVersion.
    const long long own = versionNumber(deps_.ownVersion);
    const QString currentText =
        ReadIniValue(QStringLiteral("Application"), QStringLiteral("CurrentVersion")).trimmed();
    const long long current = versionNumber(currentText);
    const long long earliest = versionNumber(
        ReadIniValue(QStringLiteral("Application"), QStringLiteral("EarliestCompatible"))
            .trimmed());

    // There are three outcomes. If current is not above own, the result is NoNewVersion; if own is
    // at least earliest, the user is asked; otherwise the upgrade instructions are fetched and
    // shown. Example: own 2.5.12 (200050012), current 2.6.0 (200060000) and earliest 2.0.0
    // (200000000) lead to the question.
    if (current > own) {
      if (own >= earliest) {
        LogIt(kCheckSource, QStringLiteral("New version compatible with current version"));
        if (deps_.messageBox == nullptr) return NotNow;  // nobody to ask
        const auto answer = deps_.messageBox->show(
            QStringLiteral("A new version of Bid Warden (version ") + currentText +
                QStringLiteral(") is now available.\r\nYou are currently using version ") +
                deps_.ownVersion +
                QStringLiteral("\r\nDo you wish to update Bid Warden to the newest version now?"),
            IMessageBox::Buttons::YesNo, IMessageBox::Icon::Information,
            QStringLiteral("New Version Available"));
        return answer == IMessageBox::Answer::Yes ? UpdateNow : NotNow;
      }
      LogIt(kCheckSource, QStringLiteral("New version incompatible with current version"));
      const QString instructions = state().gstrPath + QStringLiteral("UpgradeInstructions.txt");
      const QByteArray text = fetch(
          ReadIniValue(QStringLiteral("URLs"), QStringLiteral("UpgradeInstructions")).trimmed(),
          kCheckSource);
      writeTextFile(instructions, common::fromCp1252(text), FileAccess::Shared);
      showTextFile(instructions);
      // The result is set only after the instructions have been shown, so a failure while fetching
      // or showing them returns NoNewVersion.
      result = NotNow;
    }

    // A sound file is downloaded only when it is missing from the data folder; the compatible
    // branch above returns before reaching this loop.
    for (const char* sound : {"alert.wav", "woohoo.wav"}) {
      if (!QFile::exists(state().gstrPath + QLatin1String(sound)))
        DownloadBinary(QLatin1String(sound));
    }
    return result;
  } catch (...) {
    logCurrentException(kCheckSource);
    return result;
  }
}

void UpdateCheck::CheckReadme() {
  try {
    QString stored = SettingsReader(kReadmeSource).readText(Setting::ReadMe_Version).trimmed();
    // When no read-me version is stored, 1.0.0 (100000000) is assumed, so any later own version
    // shows the read-me.
    if (stored.isEmpty()) stored = QStringLiteral("1.0.0");
    if (versionNumber(stored) < versionNumber(deps_.ownVersion)) {
      try {
        showTextFile(state().gstrPath + QStringLiteral("ReadMe.txt"));
      } catch (const Error& e) {
        // Shown or not, this version's read-me has had its turn.
        logError(kReadmeSource, e);
      }
      writeSetting(Setting::ReadMe_Version, deps_.ownVersion);
    }
  } catch (...) {
    logCurrentException(kReadmeSource);
  }
}

bool startUpdater(IShell& shell, const QString& updaterPath, const QString& source) {
  // The updater is started with no arguments, and a refusal is logged rather than thrown.
  if (shell.startProgram(updaterPath, {})) return true;
  LogIt(source, QStringLiteral("Unable to start the updater ") + updaterPath);
  return false;
}

}  // namespace bw
