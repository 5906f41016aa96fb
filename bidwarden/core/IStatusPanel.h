#pragma once
#include <QString>

namespace bw {

// The first panel of the main window's status bar, as far as logic writes
// it (clock synchronisation, the refresh loop). The window fills it; without
// one the texts go nowhere.
class IStatusPanel {
 public:
  virtual ~IStatusPanel() = default;
  virtual QString text() const = 0;
  virtual void setText(const QString& text) = 0;
};

}  // namespace bw
