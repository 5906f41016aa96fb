#pragma once
#include <QString>

namespace bw {

// The lock that every program changing an auctions file holds while it has
// the file open, so that two writers never each save the list they loaded
// (and never both place its snipes). It is an OS lock (flock) on
// "<file>.lock" beside the file that a save writes, that is at the end of
// any symbolic links and in the folder's real place: every name of the file
// shares one lock. The system lets go of it when its process ends, however
// it ends, so a lock file that nobody holds (empty, or naming a process that
// is gone) is simply taken over. Reading needs no lock.
class AuctionsFileLock {
 public:
  explicit AuctionsFileLock(const QString& auctionsFile);
  ~AuctionsFileLock();
  AuctionsFileLock(const AuctionsFileLock&) = delete;
  AuctionsFileLock& operator=(const AuctionsFileLock&) = delete;

  // Takes the lock without waiting; false when another program holds it or
  // the lock file cannot be made (see heldElsewhere() and failure()).
  bool tryLock();
  bool isLocked() const { return fd_ >= 0; }
  // After a refusal: true when another program holds the lock.
  bool heldElsewhere() const { return heldElsewhere_; }
  // After a refusal for any other reason, what happened: "61 Disk full".
  QString failure() const { return failure_; }
  // Who holds the lock, for the refusal: "process 1234 (bwinspect) on
  // host"; empty when that cannot be read.
  QString holder() const;
  QString lockFileName() const { return fileName_; }

 private:
  QString fileName_;
  int fd_ = -1;
  bool heldElsewhere_ = false;
  QString failure_;
};

}  // namespace bw
