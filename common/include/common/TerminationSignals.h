#pragma once
#include <QObject>

class QSocketNotifier;

namespace common {

// Turns SIGTERM and SIGINT into a Qt signal on the thread of the event
// loop, so that a program closes in order (saving what it holds) instead of
// dying half-way. The handler only writes a byte to a socket the loop
// watches. One at a time per process; the previous handlers come back when
// it ends.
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

// A program without state to save: SIGTERM and SIGINT end the
// application's event loops (its own clean-up then runs). Call once, after
// the QCoreApplication exists.
void QuitOnTerminationSignals();
// True once such a signal has been handled; start-up code that runs before
// the main event loop checks it, because quitting reaches only running
// loops.
bool TerminationRequested();

}  // namespace common
