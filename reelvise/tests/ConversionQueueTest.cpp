// The queue's rules: output names, order, outcomes, the stop's drop and the
// report; the engine's offered modes and its calls by mode.
#include <gtest/gtest.h>

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

#include "EngineDouble.h"
#include "core/ConversionQueue.h"
#include "core/DroppedFiles.h"
#include "core/EngineModes.h"

namespace {

using Outcome = ConversionQueue::Outcome;

// The lookup is dereferenced, so the mode must be in the table. The files are set last, after the
// mode and the folder.
ConversionQueue queueIn(int mode, const QStringList& files, const QString& folder = {}) {
  ConversionQueue queue;
  queue.setMode(*findConversionMode(mode));
  queue.setOutputFolder(folder);
  queue.replace(files);
  return queue;
}

TEST(ConversionQueue, NamesEachOutputAfterItsInputAndTheMode) {
  struct Row {
    int mode;
    QString folder;
    QString output;
  };
  // Each output is the input's full name plus the mode's extension, placed in the input's folder
  // or the given one. A trailing slash on the folder is not doubled.
  const Row rows[] = {
      {200, {}, "/v/a.mov.mp4"},      {201, {}, "/v/a.mov.mkv"}, {202, {}, "/v/a.mov.webm"},
      {100, {}, "/v/a.mov.avi"},      {4, {}, "/v/a.mov.mpg"},   {200, "/out", "/out/a.mov.mp4"},
      {3, "/out/", "/out/a.mov.mpg"},
  };
  for (const Row& row : rows) {
    const ConversionQueue queue = queueIn(row.mode, {"/v/a.mov"}, row.folder);
    EXPECT_EQ(queue.entry(0).output, row.output) << row.mode;
  }
  // A mode chosen later renames what still waits.
  ConversionQueue queue = queueIn(200, {"/v/a.mov", "/v/b.mov"});
  // next returns the index of the entry now running, or -1 when nothing waits.
  ASSERT_EQ(queue.next(), 0);
  queue.setMode(*findConversionMode(202));
  // The running entry keeps its name, and only waiting entries follow the new mode.
  EXPECT_EQ(queue.entry(0).output, "/v/a.mov.mp4");
  EXPECT_EQ(queue.entry(1).output, "/v/b.mov.webm");
}

TEST(ConversionQueue, RunsInOrderCountingFileKOfN) {
  ConversionQueue queue = queueIn(200, {"/v/a", "/v/b", "/v/a", "/v/c"});
  ASSERT_EQ(queue.count(), 3);  // a file already waiting is not listed twice
  // Duplicates are dropped when the files are set, so four paths make three entries.
  EXPECT_EQ(queue.progressText(), "file 1 of 3");
  EXPECT_EQ(queue.next(), 0);
  EXPECT_EQ(queue.progressText(), "file 1 of 3");
  EXPECT_EQ(queue.waitingCount(), 2);
  queue.finish(Outcome::Converted);
  queue.append({"/v/d"});  // while running
  EXPECT_EQ(queue.next(), 1);
  // Appending while a file runs raises the total from 3 to 4 without changing the order.
  EXPECT_EQ(queue.progressText(), "file 2 of 4");
  queue.finish(Outcome::Failed);
  EXPECT_EQ(queue.next(), 2);
  queue.finish(Outcome::Converted);
  EXPECT_EQ(queue.next(), 3);
  queue.finish(Outcome::Converted);
  EXPECT_EQ(queue.next(), -1);
  // After the last file the text stays on the last number.
  EXPECT_EQ(queue.progressText(), "file 4 of 4");
  // Failures are named by the input's file name without its folder, here "b".
  EXPECT_EQ(queue.reportText(),
            "Converted 3 of 4 files.\nNot converted:\nb: the conversion failed");
  // Pressed again: the whole queue once more.
  queue.rewind();
  // rewind makes every entry wait again, starting at index 0.
  EXPECT_EQ(queue.waitingCount(), 4);
  EXPECT_EQ(queue.next(), 0);
}

TEST(ConversionQueue, DroppingTheRestAfterAStopReportsNoFailure) {
  ConversionQueue queue = queueIn(201, {"/v/a", "/v/b", "/v/c"});
  queue.next();
  queue.finish(Outcome::Stopped);
  // A stopped file leaves the rest waiting until dropWaiting marks them Dropped.
  EXPECT_EQ(queue.waitingCount(), 2);
  queue.dropWaiting();
  EXPECT_EQ(queue.waitingCount(), 0);
  EXPECT_EQ(queue.next(), -1);
  EXPECT_EQ(queue.entry(2).outcome, Outcome::Dropped);
  EXPECT_EQ(queue.reportText(), "");  // the user's own choice
}

TEST(ConversionQueue, ReportsEveryKindOfFailureByName) {
  ConversionQueue queue = queueIn(200, {"/v/a", "/v/b", "/v/c", "/v/d"});
  // One outcome per file, in order. OutputExists names the output's file name, here c.mp4.
  const Outcome outcomes[] = {Outcome::NotOpened, Outcome::NotStarted, Outcome::OutputExists,
                              Outcome::Converted};
  for (Outcome outcome : outcomes) {
    queue.next();
    queue.finish(outcome);
  }
  // count with an outcome counts the entries that ended that way.
  EXPECT_EQ(queue.count(Outcome::OutputExists), 1);
  EXPECT_EQ(queue.reportText(),
            "Converted 1 of 4 files.\nNot converted:\n"
            "a: the engine cannot read it\n"
            "b: the conversion could not start\n"
            "c: c.mp4 exists");
}

// a.mp4 converts to a.mp4.mp4; when that file waits in the queue too, it
// would be replaced before it is read.
TEST(ConversionQueue, SkipsAFileWhoseOutputWouldReplaceAWaitingInput) {
  ConversionQueue queue = queueIn(200, {"/v/a.mp4", "/v/a.mp4.mp4"});
  // The skip is decided inside next before a.mp4 runs, and index 1 is handed out instead.
  EXPECT_EQ(queue.next(), 1);
  EXPECT_EQ(queue.entry(0).outcome, Outcome::Skipped);
  queue.finish(Outcome::Converted);
  EXPECT_EQ(queue.reportText(),
            "Converted 1 of 2 files.\nNot converted:\n"
            "a.mp4: its output would replace a.mp4.mp4, also in the queue");
}

TEST(ConversionQueue, ListsTheOutputsThatExistBeforeItStarts) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.avi"), b = dir.filePath("b.avi");
  QFile(b + ".mp4").open(QIODevice::WriteOnly);
  const ConversionQueue queue = queueIn(200, {a, b});
  // Only outputs already on disk are listed, and a's output does not exist.
  EXPECT_EQ(queue.existingOutputs(), QStringList{b + ".mp4"});
}

TEST(DroppedFiles, TakesLocalFilesOnlyInTheDragsOrder) {
  QTemporaryDir dir;
  const QString b = dir.filePath("b.mkv"), a = dir.filePath("a.mp4");
  QFile(a).open(QIODevice::WriteOnly);
  QFile(b).open(QIODevice::WriteOnly);
  QMimeData drag;
  // A folder, a web URL and a missing file are all left out. The two existing files keep the
  // drag's order, b before a.
  drag.setUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(dir.path()),
                QUrl("https://example.org/c.mp4"), QUrl::fromLocalFile(dir.filePath("gone.avi")),
                QUrl::fromLocalFile(a)});
  EXPECT_EQ(droppedFiles(&drag), (QStringList{b, a}));
  QMimeData text;
  text.setText("just words");
  // Data without URLs yields no files.
  EXPECT_TRUE(droppedFiles(&text).isEmpty());
}

TEST(EngineModes, TodaysModesAreThoseTheEngineOffers) {
  engine_double::reset();
  auto offered = [] { return offeredModes(&engine_double::factory); };
  // The double offers 200 and 202 but not 201: nine modes in all, with the seven classic ones.
  EXPECT_TRUE(offered().contains(200));
  EXPECT_TRUE(offered().contains(202));
  EXPECT_FALSE(offered().contains(201));
  EXPECT_EQ(offered().size(), 9);
  // An engine older than the question answers 0 there: the classic modes.
  engine_double::script().modes = 0;
  // The classic modes come in the table's order, not sorted by number.
  EXPECT_EQ(offered(), (QList<int>{0, 2, 1, 4, 3, 101, 100}));
  engine_double::script().factoryGivesNull = true;
  // With no engine object, only the classic modes are offered.
  EXPECT_EQ(offered().size(), 7);
  // Every question's object is released.
  const auto& calls = engine_double::calls();
  // The number of releases equals the number of objects the factory made across all four
  // questions.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.starts_with("Release"); }),
            engine_double::created());
}

}  // namespace
