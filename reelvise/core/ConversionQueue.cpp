/*
 * Keeps an ordered list of entries (input, output, outcome) and a cursor, current_, that only
 * moves forward. A caller sets the mode and folder, fills the list with replace or append, then
 * repeats next, runs the conversion, and calls finish with the outcome; reportText sums up
 * afterwards. Output names are recomputed for waiting entries whenever the mode or folder changes,
 * while finished entries keep theirs. Entries before the cursor are not visited again until
 * rewind.
 */
#include "core/ConversionQueue.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

void ConversionQueue::setMode(const ConversionMode& mode) {
  mode_ = mode;
  renameWaiting();
}

void ConversionQueue::setOutputFolder(const QString& folder) {
  outputFolder_ = folder;
  renameWaiting();
}

// Without a folder the output lies beside the input. With one, only the file name is kept:
// "/a/clip.avi" under "AVI to MPG1" with folder "/out" gives "/out/clip.avi.mpg". It is empty when
// the mode proposes no name.
QString ConversionQueue::outputFor(const QString& input) const {
  if (outputFolder_.isEmpty()) return proposedOutputName(mode_, input, true).value_or(QString());
  const auto name = proposedOutputName(mode_, QFileInfo(input).fileName(), true);
  return name ? QDir(outputFolder_).filePath(*name) : QString();
}

void ConversionQueue::renameWaiting() {
  for (Entry& e : entries_)
    if (e.outcome == Outcome::Waiting) e.output = outputFor(e.input);
}

void ConversionQueue::replace(const QStringList& files) {
  clear();
  append(files);
}

void ConversionQueue::append(const QStringList& files) {
  for (const QString& file : files) {
    // Only waiting entries with the identical string count as duplicates, so a file already
    // finished can be listed again.
    const bool listed = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return e.input == file && e.outcome == Outcome::Waiting;
    });
    if (!listed) entries_.append({file, outputFor(file), Outcome::Waiting});
  }
}

void ConversionQueue::clear() {
  entries_.clear();
  current_ = -1;
}

void ConversionQueue::rewind() {
  for (Entry& e : entries_) e.outcome = Outcome::Waiting;
  current_ = -1;
  renameWaiting();
}

// Scans after the cursor for the next waiting entry. If a later waiting entry's input equals this
// output, as with a.avi to a.avi.mpg while a.avi.mpg still waits, this entry is Skipped so the
// waiting file is not overwritten before it is converted. current_ moves onto skipped entries as
// well.
int ConversionQueue::next() {
  for (int i = current_ + 1; i < count(); ++i) {
    Entry& e = entries_[i];
    if (e.outcome != Outcome::Waiting) continue;
    current_ = i;
    const bool replacesWaiting =
        std::any_of(entries_.begin() + i + 1, entries_.end(), [&](const Entry& later) {
          return later.outcome == Outcome::Waiting && later.input == e.output;
        });
    if (replacesWaiting) {
      e.outcome = Outcome::Skipped;
      continue;
    }
    e.outcome = Outcome::Converting;
    return i;
  }
  return -1;
}

// Applies only while the current entry is Converting, so a second finish, or one before any next,
// changes nothing.
void ConversionQueue::finish(Outcome outcome) {
  if (current_ >= 0 && entries_[current_].outcome == Outcome::Converting)
    entries_[current_].outcome = outcome;
}

int ConversionQueue::count(Outcome outcome) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const Entry& e) { return e.outcome == outcome; }));
}

// Counts only entries after the cursor.
int ConversionQueue::waitingCount() const {
  int waiting = 0;
  for (int i = current_ + 1; i < count(); ++i)
    if (entries_[i].outcome == Outcome::Waiting) ++waiting;
  return waiting;
}

void ConversionQueue::dropWaiting() {
  for (int i = current_ + 1; i < count(); ++i)
    if (entries_[i].outcome == Outcome::Waiting) entries_[i].outcome = Outcome::Dropped;
}

QString ConversionQueue::progressText() const {
  // Shows 1 before the first next, because current_ -1 is raised to 0.
  return QStringLiteral("file %1 of %2").arg(std::max(current_, 0) + 1).arg(count());
}

QStringList ConversionQueue::existingOutputs() const {
  QStringList existing;
  for (const Entry& e : entries_)
    if (e.outcome == Outcome::Waiting && QFileInfo::exists(e.output)) existing << e.output;
  return existing;
}

// Converted entries are only counted, and Stopped, Dropped, Waiting and Converting entries add no
// line. When no line is added the text is empty; otherwise it starts, for example, with "Converted
// 1 of 3 files."
QString ConversionQueue::reportText() const {
  QStringList lines;
  int converted = 0;
  for (const Entry& e : entries_) {
    const QString name = QFileInfo(e.input).fileName();
    switch (e.outcome) {
      case Outcome::Converted: ++converted; break;
      case Outcome::NotOpened: lines << name + ": the engine cannot read it"; break;
      case Outcome::NotStarted: lines << name + ": the conversion could not start"; break;
      case Outcome::OutputExists:
        lines << name + ": " + QFileInfo(e.output).fileName() + " exists";
        break;
      case Outcome::Failed: lines << name + ": the conversion failed"; break;
      case Outcome::Skipped:
        lines << name + ": its output would replace " + QFileInfo(e.output).fileName() +
                     ", also in the queue";
        break;
      default: break;
    }
  }
  if (lines.isEmpty()) return {};
  return QStringLiteral("Converted %1 of %2 files.\nNot converted:\n").arg(converted).arg(count()) +
         lines.join('\n');
}
