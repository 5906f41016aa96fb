/*
 * Installs a flag-setting handler for SIGTERM and SIGINT while a StopSignals lives, and keeps the
 * previous handlers to put back on destruction. stopRequested reads the atomic flag that the
 * handler sets.
 */
#include "StopSignals.h"

#include <atomic>
#include <csignal>

namespace bwinspect {

namespace {

std::atomic<bool> gStopRequested{false};

extern "C" void requestStop(int) { gStopRequested = true; }

}  // namespace

bool stopRequested() { return gStopRequested; }

struct StopSignals::Saved {
  struct sigaction term {};
  struct sigaction interrupt {};
};

StopSignals::StopSignals() : saved_(new Saved) {
  // The flag is cleared first, so a signal from an earlier StopSignals does not stop the new
  // command.
  gStopRequested = false;
  struct sigaction action {};
  action.sa_handler = requestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, &saved_->term);
  sigaction(SIGINT, &action, &saved_->interrupt);
}

StopSignals::~StopSignals() {
  sigaction(SIGTERM, &saved_->term, nullptr);
  sigaction(SIGINT, &saved_->interrupt, nullptr);
  delete saved_;
}

}  // namespace bwinspect
