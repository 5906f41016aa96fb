#pragma once
#include <QByteArray>
#include <QList>

#include "encodery.h"

// The modes an engine offers: the classic seven always, today's as its
// GetModes says (none from an engine older than that call).  Asks a fresh
// object of the factory; the classic ones only when it gives none.
QList<int> offeredModes(ENCODERY_FACTORY factory);

// Starts a conversion in `mode` by the mode's own call: ConvertToAvi,
// ConvertToDivX, ConvertTo (today's modes, with `options`), or SetMpegMode
// and ConvertToMpeg.  The engine's answer: true when it started.
bool startEngineConversion(I_ENCODERY* engine, int mode, const QByteArray& input,
                           const QByteArray& output, ENCODERY_PREVIEW* preview,
                           EngineProgressProc progress, void* context,
                           const ENCODERY_OPTIONS* options = nullptr);
