#include "core/ProcessState.h"

namespace bw {

namespace detail {
int& logFailureCount() {
  static int count = 0;
  return count;
}
}  // namespace detail

ProcessState& state() {
  static ProcessState theState;
  return theState;
}

const LocaleInfo& currentLocale() {
  static const LocaleInfo fallback = LocaleInfo::enUS();
  const ILocale* locale = state().platform.locale;
  return locale ? locale->info() : fallback;
}

ScopedProcessState::ScopedProcessState(const PlatformServices& platform, const QString& dataFolder)
    : saved_(state()), savedLogFailures_(detail::logFailureCount()) {
  state() = ProcessState{};
  state().platform = platform;
  state().gstrPath = dataFolder;
  if (!dataFolder.isEmpty() && !dataFolder.endsWith('/')) state().gstrPath += '/';
  detail::logFailureCount() = 0;
}

ScopedProcessState::~ScopedProcessState() {
  state() = saved_;
  detail::logFailureCount() = savedLogFailures_;
}

}  // namespace bw
