#pragma once
#include <QString>
#include <functional>

namespace bw {

// Holds off the machine's sleep while something must happen on time, and
// says when the machine has come back from sleep.
class ISleepInhibitor {
 public:
  virtual ~ISleepInhibitor() = default;
  // Takes the lock (again when already held: no change); false when no
  // login manager answers.
  virtual bool inhibit(const QString& why) = 0;
  virtual void release() = 0;
  virtual bool held() const = 0;
  // Called after each resume from sleep, from the event loop.
  virtual void setResumeHandler(std::function<void()> handler) = 0;
};

}  // namespace bw
