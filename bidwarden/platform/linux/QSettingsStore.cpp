#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLockFile>
#include <QSettings>
#include <QStringConverter>
#include <fcntl.h>
#include <unistd.h>
#include "common/Cp1252.h"
#include "platform/linux/QSettingsStore.h"

namespace bw {
namespace {
QString path(const QString& section, const QString& key) { return section + '/' + key; }

bool plainName(QByteArrayView name) {
  if (name.isEmpty()) return false;
  for (const char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

QString decodeHandEdited(const QByteArray& raw) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(raw);
  return utf8.hasError() ? common::fromCp1252(raw) : text;
}

// QSettings takes its lock file with a stale time of 30 s. A writer that
// was killed between creating the lock file and writing its pid leaves an
// empty file, which QSettings cannot tell from a live writer's until it is
// 30 s old. QLockFile holds an advisory lock on the file while it lives, so
// removeStaleLockFile() takes away only a file that nobody holds.
void removeAbandonedLock(const QString& settingsFile) {
  const QString lockName = settingsFile + QStringLiteral(".lock");
  if (!QFileInfo::exists(lockName)) return;
  QLockFile lock(lockName);
  qint64 pid = 0;
  QString host, application;
  if (!lock.getLockInfo(&pid, &host, &application)) lock.removeStaleLockFile();
}

// The file may hold the scrambled password: it is owner-only before every
// write, an existing looser file included (QSettings writes a new file with
// the old one's mode).
void makeOwnerOnly(const QString& settingsFile) {
  if (QFileInfo::exists(settingsFile)) {
    QFile::setPermissions(settingsFile, QFile::ReadOwner | QFile::WriteOwner);
    return;
  }
  QDir().mkpath(QFileInfo(settingsFile).absolutePath());
  const int fd = ::open(QFile::encodeName(settingsFile).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

}  // namespace

QSettingsStore::QSettingsStore()
    : settings_(
          std::make_unique<QSettings>(QStringLiteral("Quorvin"), QStringLiteral("BidWarden"))) {
  readHandEditedValues();
}

QSettingsStore::QSettingsStore(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::NativeFormat)) {
  readHandEditedValues();
}

QSettingsStore::~QSettingsStore() = default;

// QSettings reads an unquoted comma as a list separator and a byte that is
// not UTF-8 as a replacement character, and writes either back changed.
// Such values are taken from the file's own text instead.
void QSettingsStore::readHandEditedValues() {
  QFile file(settings_->fileName());
  if (!file.open(QIODevice::ReadOnly)) return;
  QByteArray section;
  for (QByteArray line : file.readAll().split('\n')) {
    line = line.trimmed();
    if (line.startsWith('[') && line.endsWith(']')) {
      section = line.mid(1, line.size() - 2);
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0 || !plainName(section)) continue;
    const QByteArray key = line.left(equals).trimmed();
    const QByteArray raw = line.mid(equals + 1).trimmed();
    if (!plainName(key) || raw.startsWith('"') || raw.startsWith('@')) continue;
    const QString name = section == "General"
                             ? QString::fromLatin1(key)
                             : path(QString::fromLatin1(section), QString::fromLatin1(key));
    const QVariant parsed = settings_->value(name);
    const bool changedByParsing = parsed.typeId() == QMetaType::QStringList ||
                                  parsed.toString().contains(QChar::ReplacementCharacter);
    if (changedByParsing) handEdited_.insert(name, decodeHandEdited(raw));
  }
}

void QSettingsStore::sync() {
  // Every value goes back as the text it was read as.
  for (auto it = handEdited_.cbegin(); it != handEdited_.cend(); ++it)
    settings_->setValue(it.key(), it.value());
  handEdited_.clear();
  makeOwnerOnly(settings_->fileName());
  removeAbandonedLock(settings_->fileName());
  settings_->sync();
}

bool QSettingsStore::contains(const QString& section, const QString& key) const {
  return settings_->contains(path(section, key));
}

QString QSettingsStore::value(const QString& section, const QString& key,
                              const QString& fallback) const {
  const auto edited = handEdited_.constFind(path(section, key));
  if (edited != handEdited_.cend()) return *edited;
  const QVariant v = settings_->value(path(section, key));
  return v.isValid() ? v.toString() : fallback;
}

void QSettingsStore::setValue(const QString& section, const QString& key, const QString& value) {
  handEdited_.remove(path(section, key));
  settings_->setValue(path(section, key), value);
  sync();
}

void QSettingsStore::remove(const QString& section, const QString& key) {
  handEdited_.remove(path(section, key));
  settings_->remove(path(section, key));
  sync();
}

QString QSettingsStore::fileName() const { return settings_->fileName(); }

}  // namespace bw
