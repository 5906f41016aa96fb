#pragma once
#include <QLockFile>
#include <QString>

namespace bw {

// The lock that every program changing an auctions file holds while it has
// the file open: "<file>.lock" beside it. Two writers that each save the
// list they loaded would lose each other's work; the second is refused.
// A lock left by a process that no longer runs is taken over. Reading needs
// no lock.
class AuctionsFileLock {
 public:
  explicit AuctionsFileLock(const QString& auctionsFile);
  AuctionsFileLock(const AuctionsFileLock&) = delete;
  AuctionsFileLock& operator=(const AuctionsFileLock&) = delete;

  // Takes the lock without waiting; false when another program holds it.
  bool tryLock();
  bool isLocked() const { return lock_.isLocked(); }
  // Who holds the lock, for the refusal: "process 1234 (bwinspect) on
  // host"; empty when that cannot be read.
  QString holder() const;
  QString lockFileName() const { return fileName_; }

 private:
  QString fileName_;
  QLockFile lock_;
};

}  // namespace bw
