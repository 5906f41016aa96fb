/*
 * Holds the process-wide state, the platform services and the log-failure count in function-local
 * statics created on first use. ScopedProcessState swaps all three for a fresh set and puts the
 * saved ones back when it is destroyed.
 */
#include "core/ProcessState.h"

namespace bw {

namespace detail {
int& logFailureCount() {
  static int count = 0;
  return count;
}
}  // namespace detail

namespace {
PlatformServices& platformOfThisRun() {
  static PlatformServices services;
  return services;
}
}  // namespace

ProcessState& state() {
  static ProcessState theState;
  return theState;
}

const PlatformServices& processPlatform() { return platformOfThisRun(); }

const LocaleInfo& currentLocale() {
  static const LocaleInfo fallback = LocaleInfo::enUS();
  const ILocale* locale = processPlatform().locale;
  return locale ? locale->info() : fallback;
}

// The copies are taken in the initializer list, before the body resets the live values.
ScopedProcessState::ScopedProcessState(const PlatformServices& platform, const QString& dataFolder)
    : saved_(state()), savedPlatform_(platformOfThisRun()),
      savedLogFailures_(detail::logFailureCount()) {
  state() = ProcessState{};
  platformOfThisRun() = platform;
  state().gstrPath = dataFolder;
  // A data folder without a trailing slash gets one; an empty one stays empty.
  if (!dataFolder.isEmpty() && !dataFolder.endsWith('/')) state().gstrPath += '/';
  detail::logFailureCount() = 0;
}

ScopedProcessState::~ScopedProcessState() {
  state() = saved_;
  platformOfThisRun() = savedPlatform_;
  detail::logFailureCount() = savedLogFailures_;
}

}  // namespace bw
