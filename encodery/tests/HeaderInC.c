/* The contract is a C header: this must compile as C, named modes and all. */
#include "encodery.h"

int32_t encodery_header_in_c(I_ENCODERY* engine) {
  int32_t version = engine->vtbl->GetVersion(engine);
  return version == ENCODERY_VERSION && ENCODERY_MODE_DIVX == 101 ? ENCODERY_MODE_AVI : 0;
}
