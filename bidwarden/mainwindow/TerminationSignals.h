#pragma once
#include <QObject>

class QSocketNotifier;

namespace bw {

// Turns SIGTERM and SIGINT into a Qt signal on the window's thread, so the
// window closes in order (CloseMode::Signal: list saved, geometry stored,
// closing banner) instead of dying mid-save. One at a time per process;
// the previous handlers come back when it ends.
class TerminationSignalNotifier : public QObject {
  Q_OBJECT
 public:
  explicit TerminationSignalNotifier(QObject* parent = nullptr);
  ~TerminationSignalNotifier() override;
  // False when the handlers could not be set (then nothing is reported).
  bool active() const { return notifier_ != nullptr; }

  // Catches the signals from now on, before any event loop exists; one that
  // arrives before the notifier is built is reported once it is. False
  // when the handlers could not be set.
  static bool catchSignals();

 signals:
  void terminationRequested(int signalNumber);

 private:
  void readSignal();
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace bw
