/*
 * Implements the test doubles declared in TestDoubles.h and the TestEnvironment that wires them
 * into a Program. FakeHttpClient records every request and answers from its queue, or from a real
 * client it forwards to. MemorySettingsStore keeps values in one map under "section/key" paths.
 * TestEnvironment creates a temporary data folder and builds the Program from services() and its
 * environment hash. It also reads the log file back for checks.
 */
#include "support/TestDoubles.h"
#include <QFile>
#include <stdexcept>
#include "common/Cp1252.h"
#include "settings/LogIt.h"

namespace bw::test {

void FakeClock::setLocal(int year, int month, int day, int hour, int minute, int second) {
  const QDateTime local(QDate(year, month, day), QTime(hour, minute, second), zone_);
  // Subtracts the correction because utcNowMs() adds it back, so the zone's local time reads
  // exactly as given.
  utcMs_ = local.toMSecsSinceEpoch() - correction_;
}

HttpResponse FakeHttpClient::perform(const HttpRequest& request) {
  requests_.push_back(request);
  // The request is recorded before forwarding, so requests() lists forwarded calls too; while
  // forwarding, the script is left untouched.
  if (forward_ != nullptr) return forward_->perform(request);
  // A default HttpResponse is the "not opened" answer that an empty script gives.
  if (script_.empty()) return HttpResponse{};
  HttpResponse next = std::move(script_.front());
  script_.pop_front();
  return next;
}

void FakeHttpClient::enqueueBody(const QByteArray& body, long status) {
  HttpResponse r;
  r.opened = true;
  r.status = status;
  r.body = body;
  script_.push_back(std::move(r));
}

void FakeHttpClient::enqueueNotOpened() { script_.push_back(HttpResponse{}); }

namespace {
QString path(const QString& section, const QString& key) { return section + '/' + key; }
}  // namespace

bool MemorySettingsStore::contains(const QString& section, const QString& key) const {
  return values_.contains(path(section, key));
}
QString MemorySettingsStore::value(const QString& section, const QString& key,
                                   const QString& fallback) const {
  return values_.value(path(section, key), fallback);
}
void MemorySettingsStore::setValue(const QString& section, const QString& key,
                                   const QString& value) {
  // Throws before inserting, so a refused write leaves the store unchanged.
  if (failWrites_) throw std::runtime_error("settings store refuses writes");
  values_.insert(path(section, key), value);
}
void MemorySettingsStore::remove(const QString& section, const QString& key) {
  values_.remove(path(section, key));
}
// QMap keeps its keys sorted, so the list comes back in "section/key" order.
QStringList MemorySettingsStore::storedKeys() const { return values_.keys(); }

TestEnvironment::TestEnvironment(const LocaleInfo& info) : locale(info) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  // The trailing slash lets callers form paths as dataFolder() + name.
  dataFolder_ = dir_.path() + '/';
  program_ = std::make_unique<Program>(ProgramDependencies{
      .platform = services(), .dataFolder = dataFolder_, .environment = [this](const char* name) {
        const auto it = environment.constFind(QString::fromLatin1(name));
        return it == environment.cend() ? QString() : *it;
      }});
}

PlatformServices TestEnvironment::services() {
  PlatformServices doubles;
  doubles.clock = &clock;
  doubles.http = &http;
  doubles.settings = &settings;
  doubles.locale = &locale;
  doubles.sound = &sound;
  doubles.beep = &beep;
  doubles.shell = &shell;
  doubles.messageBox = &messageBox;
  doubles.secrets = &secrets;
  return doubles;
}

TestEnvironment::~TestEnvironment() = default;

void TestEnvironment::setLocale(const LocaleInfo& info) { locale = FixedLocale(info); }

QStringList TestEnvironment::logLines() const {
  QFile file(logFilePath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  // The log is decoded from code page 1252 and split on CR LF; the final line ending leaves an
  // empty last element, which is dropped.
  QStringList lines = common::fromCp1252(file.readAll()).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QStringList TestEnvironment::logMessages() const {
  QStringList messages;
  // A line of 52 characters or fewer gives an empty message.
  for (const QString& line : logLines()) messages << line.mid(52);
  return messages;
}

}  // namespace bw::test
