// The conversion dialog's rules against an engine double.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cctype>

#include <functional>

#include "EngineDouble.h"
#include "FakeConvertView.h"
#include "core/ConvertDialogLogic.h"

namespace {

using Calls = std::vector<std::string>;

// Runs the event loop in steps of up to 10 ms until done holds or ten seconds pass. Reports from
// the engine's thread change the view only while events are processed.
void spinUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ConvertLogic : public ::testing::Test {
 protected:
  // Each test starts with an empty call log, a fresh script and no objects made by the double.
  void SetUp() override { engine_double::reset(); }
  FakeConvertView view;
  // The logic keeps the view and takes its engine objects from the double's factory.
  ConvertDialogLogic logic{view, &engine_double::factory};

  // Mode 1 goes through SetMpegMode(1,1) and ConvertToMpeg. The assert ends the test at once if no
  // conversion started.
  void startConversion(int mode = 1) {
    logic.setMode(mode);
    logic.convertClicked("in.avi", "out.mpg");
    ASSERT_EQ(logic.state(), ConvertDialogLogic::Converting);
  }
};

struct ModeCalls {
  int mode;
  Calls calls;
};

class ConvertCalls : public ::testing::TestWithParam<ModeCalls> {};

// Every mode opens the file and reads a file value before its own conversion call. The engine must
// receive the view's preview, the static progress callback and the logic itself as context.
TEST_P(ConvertCalls, FollowTheModesOrderAndHandOverPreviewCallbackAndDialog) {
  engine_double::reset();
  FakeConvertView view;
  ConvertDialogLogic logic(view, &engine_double::factory);
  logic.setMode(GetParam().mode);
  logic.convertClicked("in.avi", "out.x");
  EXPECT_EQ(engine_double::calls(), GetParam().calls);
  engine_double::Double* engine = engine_double::last();
  EXPECT_EQ(engine->preview, &view.preview);
  EXPECT_EQ(engine->progress, &ConvertDialogLogic::EngineProgressProc);
  EXPECT_EQ(engine->context, &logic);
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Converting);
  EXPECT_TRUE(view.cancelShown);
  EXPECT_FALSE(view.infoEnabled);
  EXPECT_FALSE(view.pictureVisible);
}

// Every run starts with these two calls on object 1.
const Calls kOpen{"OpenFile(in.avi)#1", "GetFileValue#1"};
// Returns a copy of head with tail appended.
Calls with(Calls head, std::initializer_list<std::string> tail) {
  head.insert(head.end(), tail);
  return head;
}

// Modes 0 to 4 share ConvertToMpeg, with SetMpegMode(mode,1) first. 201 is left out because the
// double does not offer it.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, ConvertCalls,
    ::testing::Values(
        ModeCalls{0, with(kOpen, {"SetMpegMode(0,1)#1", "ConvertToMpeg(in.avi,out.x)#1"})},
        ModeCalls{1, with(kOpen, {"SetMpegMode(1,1)#1", "ConvertToMpeg(in.avi,out.x)#1"})},
        ModeCalls{2, with(kOpen, {"SetMpegMode(2,1)#1", "ConvertToMpeg(in.avi,out.x)#1"})},
        ModeCalls{3, with(kOpen, {"SetMpegMode(3,1)#1", "ConvertToMpeg(in.avi,out.x)#1"})},
        ModeCalls{4, with(kOpen, {"SetMpegMode(4,1)#1", "ConvertToMpeg(in.avi,out.x)#1"})},
        ModeCalls{100, with(kOpen, {"ConvertToAvi(in.avi,out.x)#1"})},
        ModeCalls{101, with(kOpen, {"ConvertToDivX(in.avi,out.x)#1"})},
        ModeCalls{200, with(kOpen, {"ConvertTo200(in.avi,out.x)#1"})},
        ModeCalls{202, with(kOpen, {"ConvertTo202(in.avi,out.x)#1"})}));

TEST_F(ConvertLogic, EmptyFieldsReachTheEngineAsEmptyTexts) {
  logic.convertClicked("", "");
  // Empty paths are neither checked nor refused before the engine sees them.
  EXPECT_EQ(engine_double::calls().front(), "OpenFile()#1");
}

TEST_F(ConvertLogic, RefusedInputShowsConvertErrorAndStaysIdle) {
  engine_double::script().open = false;
  logic.convertPressed();
  // convertPressed shows "Loading..." before the click. A refused open puts "0/100" back and shows
  // one OpenRefused message.
  EXPECT_EQ(view.percent, "Loading...");
  logic.convertClicked("bad.avi", "out.mpg");
  EXPECT_EQ(view.percent, "0/100");
  EXPECT_EQ(view.messages, std::vector{ConvertMessage::OpenRefused});
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
  // GetFileValue is not called once OpenFile has failed.
  EXPECT_EQ(engine_double::calls(), Calls{"OpenFile(bad.avi)#1"});
  EXPECT_EQ(convertMessageText(ConvertMessage::OpenRefused), "Convert error!");
  EXPECT_EQ(convertMessageCaption(ConvertMessage::OpenRefused), "Error");
}

TEST_F(ConvertLogic, ConversionThatDoesNotStartNamesItsTarget) {
  engine_double::script().convert = false;
  // The text names the mode's target, and all MPEG modes share "mpeg". These use the lowercase
  // caption "error", unlike the "Error" of a refused open.
  const std::pair<int, const char*> cases[] = {
      {100, "error convert to avi"}, {101, "error convert to divx"}, {0, "error convert to mpeg"},
      {4, "error convert to mpeg"},  {200, "error convert to mp4"},  {201, "error convert to mkv"},
      {202, "error convert to webm"}};
  for (auto [mode, text] : cases) {
    view.messages.clear();
    logic.setMode(mode);
    logic.convertClicked("in.avi", "out.mpg");
    // Each failed start shows exactly one message and returns to Idle with "0/100".
    ASSERT_EQ(view.messages.size(), 1u) << mode;
    EXPECT_EQ(convertMessageText(view.messages[0]), text);
    EXPECT_EQ(convertMessageCaption(view.messages[0]), "error");
    EXPECT_EQ(view.percent, "0/100");
    EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
  }
  EXPECT_EQ(engine_double::created(), 1);  // one object for every try
}

TEST_F(ConvertLogic, NoEngineObjectDropsTheRequestSilently) {
  engine_double::script().factoryGivesNull = true;
  logic.convertClicked("in.avi", "out.mpg");
  EXPECT_TRUE(engine_double::calls().empty());
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
}

TEST_F(ConvertLogic, OneObjectServesEveryConversionUntilReleased) {
  startConversion();
  // A report of 100 returns true and ends the run, but the object stays held for the next one.
  EXPECT_TRUE(logic.progress(100));
  startConversion();
  EXPECT_EQ(engine_double::created(), 1);
  // releaseEngine ends a running conversion at once.
  logic.releaseEngine();
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);  // no report will end it
  EXPECT_EQ(engine_double::calls().back(), "Release#1");
  EXPECT_FALSE(logic.holdsEngine());
  // A second release finds nothing held and has no effect.
  logic.releaseEngine();  // nothing left to release
  // After a release, the next conversion asks the factory again and gets object 2.
  startConversion();
  EXPECT_EQ(engine_double::created(), 2);
}

// The handler's answers, in its order of tests: -1 first, then a stop
// request, then 100, then anything else.
struct Report {
  const char* what;
  // Whether the cancel click comes before the report.
  bool stopRequested;
  int value;
  bool answer;
  // Whether one ConversionFailed message is expected.
  bool failureMessage;
  // The expected percent text afterwards; "37%" means the report left the display alone.
  QString percent;
  int bar;
  ConvertDialogLogic::State after;
};

class ProgressAnswers : public ConvertLogic, public ::testing::WithParamInterface<Report> {};

TEST_P(ProgressAnswers, FollowTheOrderOfTests) {
  const Report& r = GetParam();
  startConversion();
  // Set beforehand, so an answer that leaves the display alone still reads "37%" and 37.
  view.percent = "37%";
  view.progressValue = 37;
  // A second click while converting is the cancel.
  if (r.stopRequested) logic.convertClicked("in.avi", "out.mpg");  // the cancel press
  EXPECT_EQ(logic.progress(r.value), r.answer);
  EXPECT_EQ(logic.state(), r.after);
  EXPECT_EQ(view.messages.size(), r.failureMessage ? 1u : 0u);
  if (r.failureMessage) {
    EXPECT_EQ(view.messages[0], ConvertMessage::ConversionFailed);
  }
  EXPECT_EQ(view.percent, r.percent);
  EXPECT_EQ(view.progressValue, r.bar);
  // Whenever a report ends the run, the controls go back to rest.
  if (r.after == ConvertDialogLogic::Idle) {
    EXPECT_TRUE(view.infoEnabled);
    EXPECT_TRUE(view.pictureVisible);
    EXPECT_FALSE(view.cancelShown);
  }
}

// -1 always fails and shows the message, even after a stop. After a stop, any other value, 100
// included, returns false quietly. Without a stop, 100 finishes the run and other values continue
// it.
INSTANTIATE_TEST_SUITE_P(
    Reports, ProgressAnswers,
    ::testing::Values(
        Report{"failure", false, -1, false, true, "37%", 37, ConvertDialogLogic::Idle},
        Report{"failure after stop", true, -1, false, true, "37%", 37, ConvertDialogLogic::Idle},
        Report{"stop seen", true, 50, false, false, "37%", 37, ConvertDialogLogic::Idle},
        Report{"finish after stop", true, 100, false, false, "37%", 37, ConvertDialogLogic::Idle},
        Report{"finished", false, 100, true, false, "100%", 100, ConvertDialogLogic::Idle},
        Report{"under way", false, 42, true, false, "42%", 42, ConvertDialogLogic::Converting},
        Report{"start", false, 0, true, false, "0%", 0, ConvertDialogLogic::Converting}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so spaces become '_'.
      std::string n = info.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

// The failure text is three lines, each ending with a newline.
TEST_F(ConvertLogic, FailureTextIsTheLongNotice) {
  EXPECT_EQ(convertMessageText(ConvertMessage::ConversionFailed),
            "Can not complete the converting.\nPlease check if the input file is really AVI "
            "format.\nTry convert it to AVI with 'ALL to AVI' or 'ALL to DivX' first.\n");
  EXPECT_EQ(convertMessageCaption(ConvertMessage::ConversionFailed), "Vidora Video Convert");
}

TEST_F(ConvertLogic, CancelAsksForAStopAndAClickInStopStateStartsAnew) {
  startConversion();
  // The cancel hides the cancel control. Four calls means nothing past OpenFile, GetFileValue,
  // SetMpegMode and ConvertToMpeg reached the engine.
  logic.convertClicked("in.avi", "out.mpg");
  EXPECT_EQ(logic.state(), ConvertDialogLogic::StopRequested);
  EXPECT_FALSE(view.cancelShown);
  EXPECT_EQ(engine_double::calls().size(), 4u);  // nothing reached the engine
  // A click in StopRequested starts the new paths on the same object without waiting for the
  // engine to report the stop.
  logic.convertClicked("in2.avi", "out2.mpg");
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Converting);
  EXPECT_EQ(engine_double::calls().back(), "ConvertToMpeg(in2.avi,out2.mpg)#1");
}

TEST_F(ConvertLogic, CloseQueryAsksOnlyWhileConverting) {
  // An idle dialog closes without asking.
  EXPECT_TRUE(logic.closeQuery());
  EXPECT_EQ(view.questions, 0);
  startConversion();
  view.answerStop = false;
  // Answering no keeps the conversion and refuses the close.
  EXPECT_FALSE(logic.closeQuery());
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Converting);
  view.answerStop = true;
  // Answering yes requests the stop, pauses once for 1000 and allows the close.
  EXPECT_TRUE(logic.closeQuery());
  EXPECT_EQ(logic.state(), ConvertDialogLogic::StopRequested);
  EXPECT_EQ(view.pauses, std::vector{1000});
  EXPECT_EQ(view.questions, 2);
}

TEST_F(ConvertLogic, ReportsFromTheEnginesThreadAreAnsweredOnTheDialogsThread) {
  // The double's worker thread sends these reports during the conversion.
  engine_double::script().workerReports = {0, 40, 99, 100};
  startConversion();
  engine_double::Double* engine = engine_double::last();
  // Waits both for the worker to return and for its final 100 to be handled on this thread.
  spinUntil([&] { return engine->workerDone && logic.state() == ConvertDialogLogic::Idle; });
  ASSERT_TRUE(engine->workerDone);
  // Every report was answered true, and the last, 100, ends the run.
  EXPECT_EQ(engine->workerAnswers, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(view.percent, "100%");
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
}

TEST_F(ConvertLogic, WorkerReportsDoNotWaitForTheDialogsThread) {
  engine_double::script().workerReports = {10, 20, 30, 100};
  startConversion();
  engine_double::Double* engine = engine_double::last();
  // The dialog's thread runs no events: the worker must still get through.
  QElapsedTimer timer;
  timer.start();
  while (!engine->workerDone && timer.elapsed() < 3000) QThread::msleep(5);
  ASSERT_TRUE(engine->workerDone) << "the worker waited for the dialog";
  EXPECT_EQ(engine->workerAnswers, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(view.percent, "untouched");  // shown only on the dialog's thread
  // One pass of events delivers the queued reports and ends at 100%.
  QCoreApplication::processEvents();
  EXPECT_EQ(view.percent, "100%");
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
}

TEST_F(ConvertLogic, AStopRequestedWhileReportsAreQueuedIsAnsweredAndShownOnce) {
  engine_double::script().workerReports = {10, 20, 30};
  // The worker holds its reports until go is set, so the cancel comes first.
  engine_double::script().workerWaitsForGo = true;
  startConversion();
  logic.convertClicked("in.avi", "out.mpg");  // cancel before the worker reports
  engine_double::Double* engine = engine_double::last();
  engine->go = true;
  spinUntil([&] { return engine->workerDone.load(); });
  ASSERT_FALSE(engine->workerAnswers.empty());
  // The worker's last answer is the stop.
  EXPECT_FALSE(engine->workerAnswers.back());
  spinUntil([&] { return logic.state() == ConvertDialogLogic::Idle; });
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
  // A stop is not a failure, so no message is shown.
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(view.progressValue, -99);  // no progress shown after the stop
}

TEST_F(ConvertLogic, ReleaseDuringAConversionPutsTheControlsBackToRest) {
  startConversion();
  // Releasing mid-run restores the controls as an ending report would.
  logic.releaseEngine();
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
  EXPECT_TRUE(view.pictureVisible);  // the welcome picture, not the last frame
  EXPECT_TRUE(view.infoEnabled);
  EXPECT_FALSE(view.cancelShown);
}

// An existing output is replaced only after a "Yes" (or the save dialog's own question).
struct ReplaceCase {
  const char* what;
  bool outputExists;
  // The path was picked in the save dialog, which asked about replacing it.
  bool chosenInSaveDialog;
  // The output path is the input file itself.
  bool outputIsInput;
  bool answer;
  // The number of replace questions expected.
  int questions;
  bool starts;
};

class ReplaceQuestion : public ConvertLogic, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceQuestion, IsAskedOnceBeforeStarting) {
  const ReplaceCase& c = GetParam();
  QTemporaryDir dir;
  const QString input = dir.filePath("in.avi");
  QFile(input).open(QIODevice::WriteOnly);
  const QString output = c.outputIsInput ? input : dir.filePath("out.mpg");
  if (c.outputExists) QFile(output).open(QIODevice::WriteOnly);
  // Starts each case from the state of a freshly shown dialog before its own choices.
  logic.resetForShow();
  // Records the path as chosen in the save dialog.
  if (c.chosenInSaveDialog) logic.outputChosen(output);
  view.answerReplace = c.answer;
  logic.convertPressed();
  logic.setMode(1);
  logic.convertClicked(input, output);
  // There is at most one question, and it carries the output path.
  EXPECT_EQ(view.replaceQuestions.size(), c.questions);
  if (c.questions > 0) {
    EXPECT_EQ(view.replaceQuestions.front(), output);
  }
  // A conversion counts as started when the last engine call is a ConvertToMpeg.
  const bool started =
      !engine_double::calls().empty() && engine_double::calls().back().starts_with("ConvertToMpeg");
  EXPECT_EQ(started, c.starts);
  if (!c.answer && c.questions > 0) {
    EXPECT_EQ(engine_double::calls().size(), 0u);  // not even OpenFile
    EXPECT_EQ(view.percent, "0/100");              // "Loading..." taken back
    EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
  }
}

// Only a typed path to an existing file that is not the input asks. A path from the save dialog,
// or equal to the input, starts without a question.
INSTANTIATE_TEST_SUITE_P(
    Outputs, ReplaceQuestion,
    ::testing::Values(ReplaceCase{"new file", false, false, false, false, 0, true},
                      ReplaceCase{"typed, yes", true, false, false, true, 1, true},
                      ReplaceCase{"typed, no", true, false, false, false, 1, false},
                      ReplaceCase{"chosen in the save dialog", true, true, false, false, 0, true},
                      // the engine refuses it; no question first
                      ReplaceCase{"output is the input", true, false, true, false, 0, true}),
    [](const auto& info) {
      // Characters other than letters and digits, such as commas and spaces, become '_' in test
      // names.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(ConvertLogic, TheSaveDialogsAnswerCoversOneConversionOnly) {
  QTemporaryDir dir;
  const QString output = dir.filePath("out.mpg");
  QFile(output).open(QIODevice::WriteOnly);
  // The save dialog's choice waives the question for the next conversion only.
  logic.outputChosen(output);
  logic.setMode(1);
  logic.convertClicked("in.avi", output);
  ASSERT_EQ(logic.state(), ConvertDialogLogic::Converting);
  EXPECT_TRUE(view.replaceQuestions.isEmpty());
  // Finishing the run uses up the choice, so the same path asks once on the next click.
  logic.progress(100);
  logic.convertClicked("in.avi", output);  // the file is now the last conversion's
  EXPECT_EQ(view.replaceQuestions.size(), 1);
}

TEST_F(ConvertLogic, ReleaseWhileAReportWaitsForTheDialogDoesNotDeadlock) {
  engine_double::script().workerReports = {10, 20, 30};
  // Three reports and no 100, so the worker is still running when the engine is released.
  startConversion();
  // The dialog's thread runs no events: the first report waits for it.
  QThread::msleep(50);
  logic.releaseEngine();  // joins the worker, which must get "stop"
  // The release still reaches the engine.
  EXPECT_EQ(engine_double::calls().back(), "Release#1");
  QCoreApplication::processEvents();
  EXPECT_EQ(view.percent, "untouched");  // the abandoned report never ran here
}

// The queue: every file in turn, each to its proposed name, a broken one
// noted and reported once the queue has run.
class QueueLogic : public ConvertLogic {
 protected:
  void SetUp() override {
    ConvertLogic::SetUp();
    // Mode 200, so outputs end in .mp4 and the calls read ConvertTo200.
    logic.setMode(200);
  }
  // Only the conversion starts from the call log, in order.
  static Calls conversions() {
    Calls started;
    for (const std::string& call : engine_double::calls())
      if (call.starts_with("ConvertTo")) started.push_back(call);
    return started;
  }
  // setFiles fills the input and output fields with the first file, and the click uses those
  // fields.
  void queueThree() {
    logic.setFiles({"/v/a.avi", "/v/b.avi", "/v/c.avi"});
    logic.convertPressed();
    logic.convertClicked(view.input, view.output);
  }
};

struct BrokenCase {
  const char* what;
  bool unreadable;  // else it fails while converting
  // The expected reason after "b.avi: " in the report.
  const char* reason;
};
// Shows the parameter by its what field in test output.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenFileInQueue : public QueueLogic, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileInQueue, TheOthersConvertAndTheBrokenOneIsReportedAtTheEnd) {
  const BrokenCase& c = GetParam();
  // The double refuses to open b, so after a's 100 the queue moves straight on to c.
  if (c.unreadable) engine_double::script().unreadable = {"/v/b.avi"};
  logic.setFiles({"/v/a.avi", "/v/b.avi", "/v/c.avi"});
  // setFiles fills the fields with the first file and its proposed output.
  EXPECT_EQ(view.input, "/v/a.avi");
  EXPECT_EQ(view.output, "/v/a.avi.mp4");
  EXPECT_EQ(view.queueText, "file 1 of 3");
  logic.convertClicked(view.input, view.output);
  EXPECT_EQ(view.queueText, "file 1 of 3");
  // A running report keeps the same file, and 100 moves on to the next one.
  logic.progress(40);
  logic.progress(100);
  if (!c.unreadable) {
    EXPECT_EQ(view.queueText, "file 2 of 3");
    EXPECT_EQ(view.input, "/v/b.avi");
    // -1 fails b, and the queue moves on to c.
    logic.progress(-1);
  }
  EXPECT_EQ(view.queueText, "file 3 of 3");
  EXPECT_EQ(view.output, "/v/c.avi.mp4");
  EXPECT_TRUE(view.reports.isEmpty());  // not while the queue runs
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Converting);
  // The last 100 ends the queue and shows its single report.
  logic.progress(100);
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
  EXPECT_FALSE(logic.queueRunning());
  const Calls expected =
      c.unreadable
          ? Calls{"ConvertTo200(/v/a.avi,/v/a.avi.mp4)#1", "ConvertTo200(/v/c.avi,/v/c.avi.mp4)#1"}
          : Calls{"ConvertTo200(/v/a.avi,/v/a.avi.mp4)#1", "ConvertTo200(/v/b.avi,/v/b.avi.mp4)#1",
                  "ConvertTo200(/v/c.avi,/v/c.avi.mp4)#1"};
  EXPECT_EQ(conversions(), expected);
  EXPECT_TRUE(view.messages.empty());  // no box per file
  EXPECT_EQ(view.reports,
            QStringList{QString("Converted 2 of 3 files.\nNot converted:\nb.avi: ") + c.reason});
  EXPECT_EQ(view.percent, "100%");
  EXPECT_FALSE(view.cancelShown);
  EXPECT_TRUE(view.infoEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Broken, BrokenFileInQueue,
    ::testing::Values(BrokenCase{"fails_converting", false, "the conversion failed"},
                      BrokenCase{"unreadable", true, "the engine cannot read it"}),
    [](const auto& info) { return std::string(info.param.what); });

// Stop stops the current file and asks about the rest; the engine may see
// the stop before or after the answer.
struct StopCase {
  const char* what;
  bool drop;
  // The engine's final report arrives while the drop question is open, which the test plays by
  // calling progress inside answerDrop.
  bool stopSeenWhileAsking;
  int lastReport;  // the engine's answer to the stop: any value, or -1 (failed)
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class StopInQueue : public QueueLogic, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopInQueue, StopsTheCurrentFileAndFollowsTheAnswer) {
  const StopCase& c = GetParam();
  // The view calls this to answer the drop question. It may pass the engine's last report to the
  // logic first.
  view.answerDrop = [&] {
    if (c.stopSeenWhileAsking) {
      EXPECT_FALSE(logic.progress(c.lastReport));
    }
    return c.drop;
  };
  queueThree();
  // One running report for a before the cancel.
  logic.progress(20);
  logic.convertClicked(view.input, view.output);  // cancel
  // The question carries the number of files left, 2.
  EXPECT_EQ(view.dropQuestions, std::vector<int>{2});
  if (!c.stopSeenWhileAsking) {
    EXPECT_EQ(conversions().size(), 1u);  // nothing before the engine stops
    // Nothing new starts until the engine answers, and its report is then answered false.
    EXPECT_FALSE(logic.progress(c.lastReport));
  }
  EXPECT_TRUE(view.messages.empty());
  // The current file is Failed if the engine ended it with -1, and Stopped otherwise.
  EXPECT_EQ(logic.queue().entry(0).outcome, c.lastReport == -1 ? ConversionQueue::Outcome::Failed
                                                               : ConversionQueue::Outcome::Stopped);
  if (c.drop) {
    EXPECT_EQ(conversions().size(), 1u);
    EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
    EXPECT_FALSE(logic.queueRunning());
    // c, which was still waiting, is marked Dropped.
    EXPECT_EQ(logic.queue().entry(2).outcome, ConversionQueue::Outcome::Dropped);
  } else {
    // Going on starts b with its proposed output.
    EXPECT_EQ(conversions().back(), "ConvertTo200(/v/b.avi,/v/b.avi.mp4)#1");
    EXPECT_EQ(logic.state(), ConvertDialogLogic::Converting);
    EXPECT_EQ(view.queueText, "file 2 of 3");
  }
  // A stop is the user's own; a failure is reported once the queue has run.
  EXPECT_EQ(view.reports.isEmpty(), !(c.drop && c.lastReport == -1));
}

// Each answer is tried with the stop seen before or after the question, and with -1 in place of a
// stop value.
INSTANTIATE_TEST_SUITE_P(Answers, StopInQueue,
                         ::testing::Values(StopCase{"drop", true, false, 30},
                                           StopCase{"go_on", false, false, 30},
                                           StopCase{"drop_stop_seen_first", true, true, 30},
                                           StopCase{"go_on_stop_seen_first", false, true, 30},
                                           StopCase{"go_on_failed_first", false, true, -1},
                                           StopCase{"drop_failed_first", true, true, -1}),
                         [](const auto& info) { return std::string(info.param.what); });

// As for a single file, a press before the engine has seen the stop starts
// the next file at once (the engine stops the older conversion then).  With
// the rest dropped nothing starts, and the engine must still get its "stop".
TEST_F(QueueLogic, PressingAgainBeforeTheStopIsSeenFollowsTheAnswer) {
  for (bool drop : {false, true}) {
    // Each round starts with a fresh double, and the logic is released at the end so the next
    // round starts from rest.
    engine_double::reset();
    view.answerDrop = [drop] { return drop; };
    queueThree();
    logic.convertClicked(view.input, view.output);  // cancel
    // The second click arrives before any progress report.
    logic.convertClicked(view.input, view.output);  // and again
    EXPECT_EQ(conversions().size(), drop ? 1u : 2u) << drop;
    if (drop) {
      // With the rest dropped, the logic still waits for the engine's stop and answers its next
      // report false.
      EXPECT_EQ(logic.state(), ConvertDialogLogic::StopRequested);
      EXPECT_FALSE(logic.progress(40));
      EXPECT_FALSE(logic.queueRunning());
    } else {
      EXPECT_EQ(logic.state(), ConvertDialogLogic::Converting);
      EXPECT_EQ(view.queueText, "file 2 of 3");
    }
    logic.releaseEngine();
  }
}

TEST_F(QueueLogic, StoppingTheLastFileAsksNothing) {
  logic.setFiles({"/v/a.avi", "/v/b.avi"});
  logic.convertClicked(view.input, view.output);
  logic.progress(100);
  logic.convertClicked(view.input, view.output);  // cancel b
  // Nothing waits after b, so no question is asked.
  EXPECT_TRUE(view.dropQuestions.empty());
  // The stop's report returns false and ends the queue.
  EXPECT_FALSE(logic.progress(10));
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
  EXPECT_EQ(conversions().size(), 2u);
}

TEST_F(QueueLogic, FilesDroppedWhileItRunsJoinIt) {
  queueThree();
  // d is appended while b is already waiting, so the total becomes 4 and a keeps running.
  logic.setFiles({"/v/d.avi", "/v/b.avi"});  // b waits already: not twice
  EXPECT_EQ(view.queueText, "file 1 of 4");
  EXPECT_EQ(view.input, "/v/a.avi");
  // Each 100 finishes one file, in the order a, b, c, d.
  for (int i = 0; i < 4; ++i) logic.progress(100);
  EXPECT_EQ(conversions().size(), 4u);
  EXPECT_EQ(conversions().back(), "ConvertTo200(/v/d.avi,/v/d.avi.mp4)#1");
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
}

// Dropped files join those still waiting; once a queue has run, or before
// any, they make a new one.
TEST_F(QueueLogic, DroppedFilesJoinTheWaitingOnesOrStartANewQueue) {
  logic.addFiles({"/v/a.avi"});
  EXPECT_EQ(view.queueText, "");  // one file is no queue
  // Adding two more files while one waits makes a queue of three that starts at a.
  logic.addFiles({"/v/b.avi", "/v/c.avi"});
  EXPECT_EQ(view.queueText, "file 1 of 3");
  EXPECT_EQ(view.input, "/v/a.avi");
  logic.convertClicked(view.input, view.output);
  for (int i = 0; i < 3; ++i) logic.progress(100);
  EXPECT_EQ(conversions().size(), 3u);
  // Once the queue has run, new files start a fresh queue counted from 1.
  logic.addFiles({"/v/d.avi", "/v/e.avi"});
  EXPECT_EQ(view.queueText, "file 1 of 2");
  EXPECT_EQ(view.input, "/v/d.avi");
}

TEST_F(QueueLogic, TypingInTheInputFieldTurnsTheQueueIntoThatFile) {
  logic.setFiles({"/v/a.avi", "/v/b.avi"});
  // Editing the input by hand leaves the queue, so its text clears.
  logic.inputEdited();
  EXPECT_EQ(view.queueText, "");
  // Typed paths are used as given, not replaced by a proposed name.
  logic.convertClicked("/v/typed.avi", "/v/typed.mp4");
  EXPECT_EQ(conversions(), Calls{"ConvertTo200(/v/typed.avi,/v/typed.mp4)#1"});
  logic.progress(100);
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
}

TEST_F(QueueLogic, OutputsThatExistAreReplacedOnlyAfterOneYes) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.avi"), b = dir.filePath("b.avi");
  QFile(a + ".mp4").open(QIODevice::WriteOnly);
  QFile(b + ".mp4").open(QIODevice::WriteOnly);
  // The view answers no to the question covering every existing output.
  view.answerReplaceAll = false;
  logic.resetForShow();
  logic.setFiles({a, b});
  logic.convertPressed();
  // One question lists both existing outputs in queue order, and a no starts nothing.
  logic.convertClicked(view.input, view.output);
  ASSERT_EQ(view.replaceAllQuestions.size(), 1);
  EXPECT_EQ(view.replaceAllQuestions[0], (QStringList{a + ".mp4", b + ".mp4"}));
  EXPECT_TRUE(conversions().empty());
  EXPECT_EQ(view.percent, "0/100");  // "Loading..." taken back
  view.answerReplaceAll = true;
  // A yes starts the first file with no further question per file.
  logic.convertClicked(view.input, view.output);
  EXPECT_EQ(conversions().size(), 1u);
  EXPECT_TRUE(view.replaceQuestions.isEmpty());  // no second question per file
}

TEST_F(QueueLogic, ClosingTheDialogEndsTheQueue) {
  queueThree();
  // Releasing ends the queue after its first conversion.
  logic.releaseEngine();
  EXPECT_FALSE(logic.queueRunning());
  EXPECT_EQ(logic.state(), ConvertDialogLogic::Idle);
  EXPECT_EQ(conversions().size(), 1u);
  // Showing the dialog again empties the queue.
  logic.resetForShow();
  EXPECT_EQ(view.queueText, "");
  EXPECT_EQ(logic.queue().count(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  // The application object provides the event loop that processEvents and the worker's queued
  // reports need, so it is created before any test runs.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
