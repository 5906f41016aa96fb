#pragma once

namespace bwinspect {

// True once SIGTERM or SIGINT arrived while a StopSignals was in place.
bool stopRequested();

// SIGTERM and SIGINT end a long-running command in order (at its next
// check); the previous handlers come back afterwards.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct Saved;
  Saved* saved_;
};

}  // namespace bwinspect
