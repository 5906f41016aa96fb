/* The contract is a C header: this must compile as C, named modes and all. */
#include "encodery.h"

int32_t encodery_header_in_c(I_ENCODERY* engine) {
  int32_t version = engine->vtbl->GetVersion(engine);
  ENCODERY_OPTIONS options = {sizeof options, 640, 360, ""};
  int32_t mp4 = engine->vtbl->GetModes(engine) & ENCODERY_MODE_BIT(ENCODERY_MODE_MP4);
  return version == ENCODERY_VERSION && ENCODERY_MODE_DIVX == 101 && options.max_width == 640 &&
                 mp4 == 1
             ? ENCODERY_MODE_AVI
             : 0;
}
