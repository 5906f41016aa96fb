#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/ConversionModes.h"

// Files converted one after another in one mode, each to its proposed output
// name: the rules of the conversion dialog's queue and of reelvise-convert.
// One file is converting at a time; the engine converts the files, this
// only keeps count.
class ConversionQueue {
 public:
  enum class Outcome {
    Waiting,
    Converting,
    Converted,
    NotOpened,     // the engine does not read it
    NotStarted,    // the engine would not start (an output it cannot write)
    OutputExists,  // not to be replaced
    Failed,        // the engine reported failure
    Stopped,       // stopped by the user
    Dropped,       // dropped with the rest by the user
    Skipped,       // its output would replace a file still waiting
  };
  struct Entry {
    QString input;
    QString output;
    Outcome outcome = Outcome::Waiting;
  };

  // The mode names the outputs; the folder, when set, holds them (else each
  // lies beside its input).  Both rename the files still waiting.
  void setMode(const ConversionMode& mode);
  void setOutputFolder(const QString& folder);

  // A new selection.  Files already listed are not listed twice.
  void replace(const QStringList& files);
  // More files at the end, also while the queue runs.
  void append(const QStringList& files);
  void clear();
  // Every file waits again, as for a second run.
  void rewind();

  int count() const { return static_cast<int>(entries_.size()); }
  int count(Outcome outcome) const;
  bool holdsSeveral() const { return count() > 1; }
  const Entry& entry(int index) const { return entries_.at(index); }

  // The next waiting file becomes the converting one: its index, or -1 when
  // none waits.  A file whose output would replace a waiting file's input
  // is skipped.
  int next();
  // The converting (or last converted) file; -1 before the first.
  int current() const { return current_; }
  // The converting file's outcome.
  void finish(Outcome outcome);
  // Files waiting after the converting one.
  int waitingCount() const;
  void dropWaiting();

  // "file k of n", k counting the converting file.
  QString progressText() const;
  // The outputs of the waiting files that exist already.
  QStringList existingOutputs() const;
  // What went wrong, for the user once the queue has run: empty when every
  // file converted (or was stopped or dropped by the user).
  QString reportText() const;

 private:
  QString outputFor(const QString& input) const;
  void renameWaiting();

  QList<Entry> entries_;
  int current_ = -1;
  ConversionMode mode_{};
  QString outputFolder_;
};
