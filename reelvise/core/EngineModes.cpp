/*
 * Decides which conversion modes the engine offers and starts a conversion through the engine call
 * that fits the mode.
 */
#include "core/EngineModes.h"

#include "core/ConversionModes.h"

QList<int> offeredModes(ENCODERY_FACTORY factory) {
  QList<int> modes{ENCODERY_MODE_MPEG1, ENCODERY_MODE_MPEG2, ENCODERY_MODE_VCD, ENCODERY_MODE_DVD,
                   ENCODERY_MODE_SVCD,  ENCODERY_MODE_DIVX,  ENCODERY_MODE_AVI};
  // A throwaway engine object is made only to ask GetModes; without a factory or an object only
  // the classic seven are offered.
  I_ENCODERY* engine = factory != nullptr ? factory() : nullptr;
  if (engine == nullptr) return modes;
  const int32_t todays = engine->vtbl->GetModes(engine);
  engine->vtbl->Release(engine);
  // GetModes is a bitmask; today's modes are appended in MP4, MKV, WebM order, each only when its
  // ENCODERY_MODE_BIT is set.
  for (int mode : {ENCODERY_MODE_MP4, ENCODERY_MODE_MKV, ENCODERY_MODE_WEBM})
    if ((todays & ENCODERY_MODE_BIT(mode)) != 0) modes << mode;
  return modes;
}

bool startEngineConversion(I_ENCODERY* engine, int mode, const QByteArray& input,
                           const QByteArray& output, ENCODERY_PREVIEW* preview,
                           EngineProgressProc progress, void* context,
                           const ENCODERY_OPTIONS* options) {
  const char* in = input.constData();
  const char* out = output.constData();
  if (mode == ENCODERY_MODE_AVI)
    return engine->vtbl->ConvertToAvi(engine, in, out, preview, progress, context) != 0;
  if (mode == ENCODERY_MODE_DIVX)
    return engine->vtbl->ConvertToDivX(engine, in, out, preview, progress, context) != 0;
  // AVI and DivX have their own calls, today's modes go through ConvertTo with the options, and
  // every other mode number is taken as an MPEG flavour, set by SetMpegMode before ConvertToMpeg.
  if (isTodaysMode(mode))
    return engine->vtbl->ConvertTo(engine, mode, options, in, out, preview, progress, context) != 0;
  engine->vtbl->SetMpegMode(engine, mode, 1);
  return engine->vtbl->ConvertToMpeg(engine, in, out, preview, progress, context) != 0;
}
