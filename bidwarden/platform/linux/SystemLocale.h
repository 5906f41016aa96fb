#pragma once
#include "platform/ILocale.h"

namespace bw {

// The locale of the system (QLocale::system()), read once.
class SystemLocale final : public ILocale {
 public:
  SystemLocale();
  const LocaleInfo& info() const override { return info_; }

 private:
  LocaleInfo info_;
};

}  // namespace bw
