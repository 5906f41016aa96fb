/*
 * Captures the system locale's details once, when constructed.
 */
#include "platform/linux/SystemLocale.h"

namespace bw {

SystemLocale::SystemLocale() : info_(LocaleInfo::fromQLocale(QLocale::system())) {}

}  // namespace bw
