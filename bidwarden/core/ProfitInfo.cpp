/*
 * Resets the process-wide listing answers to a default-constructed record.
 */
#include "core/ProfitInfo.h"
#include "core/ProcessState.h"

namespace bw {

void InitializeProfitInfo() { state().ProfitInfo = ProfitInfoRecord{}; }

}  // namespace bw
