/*
 * Keeps secrets as one JSON object in a single file. Each read parses the whole file, and each
 * write or remove reads it, changes one key and writes the whole object back through a temporary
 * file that is then renamed over the old one. Nothing is cached between calls, so the file on disk
 * is the only state. A missing, unreadable or malformed file reads as an empty object.
 */
#include "platform/linux/FileSecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace bw {

namespace {

QJsonObject readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Writes beside the file and renames it into place; the new file is created
// 0600, so no moment exists in which another user could read it.
bool writeAll(const QString& path, const QJsonObject& secrets) {
  const QByteArray target = QFile::encodeName(path);
  const QByteArray temporary = target + ".saving";
  // The settings folder may not exist yet: nothing was saved there before.
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) return false;
  // O_TRUNC reuses a leftover ".saving" file, which keeps its old mode, and the mode given here
  // applies only to a newly created file; the fchmod below sets 0600 in either case.
  const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  const QByteArray bytes = QJsonDocument(secrets).toJson(QJsonDocument::Indented);
  qsizetype written = 0;
  while (written < bytes.size()) {
    const ssize_t n =
        ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
    if (n <= 0) {
      ::close(fd);
      ::unlink(temporary.constData());
      return false;
    }
    written += n;
  }
  // The data reaches the disk before the rename, so the name never points at a partly written
  // file; on any failure the temporary file is deleted and the old file stays.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || ::rename(temporary.constData(), target.constData()) != 0) {
    ::unlink(temporary.constData());
    return false;
  }
  return true;
}

}  // namespace

std::optional<QString> FileSecretStore::read(const QString& key) {
  const QJsonObject secrets = readAll(path_);
  if (!secrets.contains(key)) return std::nullopt;
  return secrets.value(key).toString();
}

bool FileSecretStore::write(const QString& key, const QString& secret) {
  QJsonObject secrets = readAll(path_);
  secrets.insert(key, secret);
  return writeAll(path_, secrets);
}

bool FileSecretStore::remove(const QString& key) {
  QJsonObject secrets = readAll(path_);
  // An absent key gives false, and the file is not rewritten.
  if (!secrets.contains(key)) return false;
  secrets.remove(key);
  return writeAll(path_, secrets);
}

}  // namespace bw

namespace bw {

// completeBaseName drops only the last suffix: "a.b.conf" gives "a.b-secrets.json" in the same
// folder.
QString apiSecretsFile(const QString& settingsFile) {
  const QFileInfo settings(settingsFile);
  return settings.absolutePath() + u'/' + settings.completeBaseName() +
         QStringLiteral("-secrets.json");
}

}  // namespace bw
