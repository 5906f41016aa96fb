/*
 * Wraps one engine made by NEW_ENCODERY, drives conversions through its C vtable and collects
 * every progress value the engine reports. start picks the vtable entry point by mode and passes
 * onProgress with this object as context. onProgress appends the value under mutex_, wakes waiters
 * and returns the test's answer. waitForEnd and waitForReports block on changed_ until the list
 * reaches a given state.
 */
#include "EngineRun.h"

EngineRun::EngineRun() : engine_(NEW_ENCODERY()) {}

EngineRun::~EngineRun() { release(); }

// The destructor calls this again after an explicit release; nulling engine_ makes that second
// call do nothing. start needs an engine that has not been released.
void EngineRun::release() {
  if (engine_ != nullptr) engine_->vtbl->Release(engine_);
  engine_ = nullptr;
}

bool EngineRun::start(int mode, const std::string& input, const std::string& output) {
  // Modes from ENCODERY_MODE_MP4 up take the generic entry with options. 100 and 101 have their
  // own entries, and any other value is set as the MPEG mode before ConvertToMpeg.
  if (mode >= ENCODERY_MODE_MP4)
    return engine_->vtbl->ConvertTo(engine_, mode, options, input.c_str(), output.c_str(), preview,
                                    &EngineRun::onProgress, this);
  if (mode == 100)
    return engine_->vtbl->ConvertToAvi(engine_, input.c_str(), output.c_str(), preview,
                                       &EngineRun::onProgress, this);
  if (mode == 101)
    return engine_->vtbl->ConvertToDivX(engine_, input.c_str(), output.c_str(), preview,
                                        &EngineRun::onProgress, this);
  engine_->vtbl->SetMpegMode(engine_, mode, 1);
  return engine_->vtbl->ConvertToMpeg(engine_, input.c_str(), output.c_str(), preview,
                                      &EngineRun::onProgress, this);
}

// The lock is dropped before notify_all and before answer runs, so woken waiters and the test's
// callback never wait on this report. Without an answer the conversion is told to go on.
ENCODERY_BOOL EngineRun::onProgress(int32_t value, void* context) {
  auto* run = static_cast<EngineRun*>(context);
  {
    std::lock_guard lock(run->mutex_);
    run->reports_.push_back(value);
  }
  run->changed_.notify_all();
  return run->answer ? run->answer(value) : true;
}

int EngineRun::waitForEnd(std::chrono::seconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate form also sees reports that came before the wait began, and it ignores spurious
  // wakeups. For example, {10, 55, 100} returns 100, while {10, 55} at the time-out returns 0.
  const bool ended = changed_.wait_for(lock, timeout, [&] {
    return !reports_.empty() && (reports_.back() == 100 || reports_.back() == -1);
  });
  return ended ? reports_.back() : 0;
}

bool EngineRun::waitForReports(size_t n, std::chrono::seconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return reports_.size() >= n; });
}

// A copy is taken under the lock, so callers can inspect it while callbacks keep arriving.
std::vector<int> EngineRun::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}
