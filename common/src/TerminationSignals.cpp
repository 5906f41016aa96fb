/*
 * Forwards SIGTERM and SIGINT through a socket pair: onSignal writes the signal number as one
 * byte, and a QSocketNotifier on the other end calls readSignal on the loop's thread, which emits
 * it. catchSignals, the one active notifier and its destructor share the file-wide sockets, saved
 * handlers and flags.
 */
#include "common/TerminationSignals.h"
#include <QCoreApplication>
#include <QSocketNotifier>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace common {

namespace {
int signalSockets[2] = {-1, -1};
bool notifierExists = false;
bool terminationRequested = false;
struct sigaction previousTerm {};
struct sigaction previousInt {};

void onSignal(int number) {
  const unsigned char byte = static_cast<unsigned char>(number);
  // Only async-signal-safe work here: one byte to the loop's thread.
  [[maybe_unused]] const ssize_t written = ::write(signalSockets[1], &byte, 1);
}
}  // namespace

bool TerminationSignalNotifier::catchSignals() {
  // A second call keeps the sockets and saved handlers of the first.
  if (signalSockets[0] != -1) return true;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) return false;
  ::fcntl(signalSockets[1], F_SETFL, O_NONBLOCK);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &previousTerm);
  ::sigaction(SIGINT, &action, &previousInt);
  return true;
}

TerminationSignalNotifier::TerminationSignalNotifier(QObject* parent) : QObject(parent) {
  // A later notifier stays inactive and reports nothing.
  if (notifierExists || !catchSignals()) return;
  notifierExists = true;
  notifier_ = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignalNotifier::readSignal);
}

TerminationSignalNotifier::~TerminationSignalNotifier() {
  // Only the active notifier owns the handlers and sockets; the handlers are restored before the
  // sockets close.
  if (notifier_ == nullptr) return;
  ::sigaction(SIGTERM, &previousTerm, nullptr);
  ::sigaction(SIGINT, &previousInt, nullptr);
  delete notifier_;
  ::close(signalSockets[0]);
  ::close(signalSockets[1]);
  // Reset so that the next notifier's catchSignals makes a fresh pair.
  signalSockets[0] = signalSockets[1] = -1;
  notifierExists = false;
}

void TerminationSignalNotifier::readSignal() {
  unsigned char byte = 0;
  if (::read(signalSockets[0], &byte, 1) == 1) emit terminationRequested(byte);
}

void QuitOnTerminationSignals() {
  auto* notifier = new TerminationSignalNotifier(QCoreApplication::instance());
  QObject::connect(notifier, &TerminationSignalNotifier::terminationRequested, notifier, [] {
    // Set before quitting, so start-up code that runs before any loop can see the request.
    terminationRequested = true;
    QCoreApplication::exit(0);
  });
}

bool TerminationRequested() { return terminationRequested; }

}  // namespace common
