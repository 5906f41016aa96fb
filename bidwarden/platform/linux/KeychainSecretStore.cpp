/*
 * Stores secrets in the desktop keyring through QtKeychain jobs, each run to its end before the
 * call returns; every key lives under the one service name kService.
 */
#include "platform/linux/KeychainSecretStore.h"
#include <qt6keychain/keychain.h>
#include "platform/InterfaceWait.h"

namespace bw {

namespace {

const QString kService = QStringLiteral("BidWarden");

// Runs a job to its end; its error code.
QKeychain::Error run(QKeychain::Job& job) {
  // The job reports through the interface thread's event loop.
  if (!InterfaceWait::onInterfaceThread()) return QKeychain::NoBackendAvailable;
  // The job lives on the caller's stack, so it must not delete itself once finished.
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  InterfaceWait answered;
  QObject::connect(&job, &QKeychain::Job::finished, [&answered] { answered.finish(); });
  job.start();
  // Blocks until the finished handler above calls finish(), so job.error() is final.
  answered.exec();
  return job.error();
}

}  // namespace

bool KeychainSecretStore::available() {
  // Reads a key that need not exist: "entry not found" still shows that a backend answered.
  QKeychain::ReadPasswordJob probe(kService);
  probe.setKey(QStringLiteral("availability probe"));
  const QKeychain::Error error = run(probe);
  return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

std::optional<QString> KeychainSecretStore::read(const QString& key) {
  QKeychain::ReadPasswordJob job(kService);
  job.setKey(key);
  if (run(job) != QKeychain::NoError) return std::nullopt;
  return job.textData();
}

bool KeychainSecretStore::write(const QString& key, const QString& secret) {
  QKeychain::WritePasswordJob job(kService);
  job.setKey(key);
  job.setTextData(secret);
  return run(job) == QKeychain::NoError;
}

// Removing a key that is not there counts as success.
bool KeychainSecretStore::remove(const QString& key) {
  QKeychain::DeletePasswordJob job(kService);
  job.setKey(key);
  const QKeychain::Error error = run(job);
  return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

}  // namespace bw
