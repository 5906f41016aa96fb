#include "core/ConvertDialogLogic.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

#include "core/ConversionModes.h"
#include "core/EngineBinding.h"
#include "core/EngineModes.h"

QString convertMessageText(ConvertMessage message) {
  switch (message) {
    case ConvertMessage::OpenRefused:
      return QCoreApplication::translate("ConvertDialogLogic", "Convert error!");
    case ConvertMessage::StartFailedAvi:
      return QCoreApplication::translate("ConvertDialogLogic", "error convert to avi");
    case ConvertMessage::StartFailedDivx:
      return QCoreApplication::translate("ConvertDialogLogic", "error convert to divx");
    case ConvertMessage::StartFailedMpeg:
      return QCoreApplication::translate("ConvertDialogLogic", "error convert to mpeg");
    case ConvertMessage::StartFailedMp4:
      return QCoreApplication::translate("ConvertDialogLogic", "error convert to mp4");
    case ConvertMessage::StartFailedMkv:
      return QCoreApplication::translate("ConvertDialogLogic", "error convert to mkv");
    case ConvertMessage::StartFailedWebm:
      return QCoreApplication::translate("ConvertDialogLogic", "error convert to webm");
    case ConvertMessage::ConversionFailed:
      return QCoreApplication::translate(
          "ConvertDialogLogic",
          "Can not complete the converting.\n"
          "Please check if the input file is really AVI format.\n"
          "Try convert it to AVI with 'ALL to AVI' or 'ALL to DivX' first.\n");
  }
  return {};
}

QString convertMessageCaption(ConvertMessage message) {
  switch (message) {
    case ConvertMessage::OpenRefused:
      return QCoreApplication::translate("ConvertDialogLogic", "Error");
    case ConvertMessage::ConversionFailed:
      return QCoreApplication::translate("ConvertDialogLogic", "Vidora Video Convert");
    default: return QCoreApplication::translate("ConvertDialogLogic", "error");
  }
}

ConvertDialogLogic::ConvertDialogLogic(IConvertView& view, ENCODERY_FACTORY factory)
    : view_(view), factory_(factory != nullptr ? factory : &NEW_ENCODERY) {}

ConvertDialogLogic::~ConvertDialogLogic() { releaseEngine(); }

void ConvertDialogLogic::setMode(int mode) {
  mode_ = mode;
  if (const auto found = findConversionMode(mode)) queue_.setMode(*found);
}

void ConvertDialogLogic::setState(State state) {
  state_ = state;
  std::lock_guard lock(reportMutex_);
  stopRequested_ = state == StopRequested;
}

void ConvertDialogLogic::setPercent(const QString& text) {
  percentShown_ = text;
  view_.setPercentText(text);
}

void ConvertDialogLogic::resetForShow() {
  view_.setProgress(0);
  setPercent(QStringLiteral("0/100"));
  view_.setInfoEnabled(true);
  view_.setConvertButtonCancel(false);
  view_.setQueueText(QString());
  confirmedOutput_.clear();
  queue_.clear();
}

void ConvertDialogLogic::setFiles(const QStringList& files) {
  if (files.isEmpty()) return;
  if (queueRunning_) {
    queue_.append(files);
    view_.setQueueText(queue_.progressText());
    return;
  }
  queue_.replace(files);
  const ConversionQueue::Entry& first = queue_.entry(0);
  view_.showFiles(first.input, first.output);
  view_.setQueueText(queue_.holdsSeveral() ? queue_.progressText() : QString());
}

void ConvertDialogLogic::addFiles(const QStringList& files) {
  if (queueRunning_ || queue_.waitingCount() == 0) {
    setFiles(files);
    return;
  }
  queue_.append(files);
  view_.setQueueText(queue_.holdsSeveral() ? queue_.progressText() : QString());
}

void ConvertDialogLogic::inputEdited() {
  if (queueRunning_ || !queue_.holdsSeveral()) return;
  queue_.clear();
  view_.setQueueText(QString());
}

void ConvertDialogLogic::convertPressed() {
  if (state_ == Converting) return;
  // Shown without remembering it, so that a "No" to the replace question
  // can put the previous text back.
  view_.setPercentText(QStringLiteral("Loading..."));
}

bool ConvertDialogLogic::confirmReplacing(const QString& input, const QString& output) {
  const QFileInfo target(output);
  if (output.isEmpty() || !target.exists() || output == confirmedOutput_) return true;
  // The engine refuses an output that is its input; no question for that.
  if (QFileInfo(input).exists() &&
      target.canonicalFilePath() == QFileInfo(input).canonicalFilePath())
    return true;
  return view_.askReplaceOutput(output);
}

void ConvertDialogLogic::convertClicked(const QString& inputText, const QString& outputText) {
  if (state_ == Converting) {
    setState(StopRequested);
    view_.setConvertButtonCancel(false);
    if (queueRunning_ && queue_.waitingCount() > 0) askAboutWaiting();
    return;
  }
  if (engine_ == nullptr) engine_ = factory_();
  if (engine_ == nullptr) {
    view_.setPercentText(percentShown_);
    return;
  }
  if (queueRunning_) {
    // Pressed again before the engine saw the stop: the next file starts
    // now, which stops the older conversion.  With none to start, the
    // engine must still see the stop: it is on its way.
    if (dropWaiting_ || queue_.waitingCount() == 0) {
      view_.setPercentText(percentShown_);
      return;
    }
    queue_.finish(ConversionQueue::Outcome::Stopped);
    startNextInQueue();
    return;
  }
  if (queue_.holdsSeveral()) {
    startQueue();
    return;
  }
  if (!confirmReplacing(inputText, outputText)) {
    view_.setPercentText(percentShown_);
    return;
  }
  if (!startEngine(inputText, outputText)) return;
  confirmedOutput_.clear();
}

// Opens the input and starts its conversion; a refusal is shown unless a
// queue runs, which notes it and goes on.
bool ConvertDialogLogic::startEngine(const QString& inputText, const QString& outputText) {
  const QByteArray input = inputText.toUtf8();
  const QByteArray output = outputText.toUtf8();
  if (!engine_->vtbl->OpenFile(engine_, input.constData())) {
    setPercent(QStringLiteral("0/100"));
    if (queueRunning_) {
      queue_.finish(ConversionQueue::Outcome::NotOpened);
    } else {
      view_.showMessage(ConvertMessage::OpenRefused);
    }
    return false;
  }
  engine_->vtbl->GetFileValue(engine_);

  {
    // From here on reports belong to the new conversion; those of a stopped
    // one still on their way to this thread are dropped.
    std::lock_guard lock(reportMutex_);
    ++conversion_;
    stopRequested_ = false;
    progressPosted_ = false;
  }
  const bool started = startEngineConversion(engine_, mode_, input, output, view_.previewHandle(),
                                             &ConvertDialogLogic::EngineProgressProc, this);
  if (!started) {
    setState(Idle);
    setPercent(QStringLiteral("0/100"));
    if (queueRunning_) {
      queue_.finish(ConversionQueue::Outcome::NotStarted);
      return false;
    }
    ConvertMessage failure = ConvertMessage::StartFailedMpeg;
    if (mode_ == ENCODERY_MODE_AVI) failure = ConvertMessage::StartFailedAvi;
    if (mode_ == ENCODERY_MODE_DIVX) failure = ConvertMessage::StartFailedDivx;
    if (mode_ == ENCODERY_MODE_MP4) failure = ConvertMessage::StartFailedMp4;
    if (mode_ == ENCODERY_MODE_MKV) failure = ConvertMessage::StartFailedMkv;
    if (mode_ == ENCODERY_MODE_WEBM) failure = ConvertMessage::StartFailedWebm;
    view_.showMessage(failure);
    return false;
  }
  setState(Converting);
  view_.setConvertButtonCancel(true);
  view_.setInfoEnabled(false);
  view_.setPreviewPictureVisible(false);
  return true;
}

void ConvertDialogLogic::startQueue() {
  if (queue_.waitingCount() == 0) queue_.rewind();  // pressed again after a run: once more
  const QStringList existing = queue_.existingOutputs();
  if (!existing.isEmpty() && !view_.askReplaceOutputs(existing)) {
    view_.setPercentText(percentShown_);
    return;
  }
  queueRunning_ = true;
  dropWaiting_ = false;
  startNextInQueue();
}

// The next file that starts; those the engine refuses are noted on the way.
void ConvertDialogLogic::startNextInQueue() {
  for (int index = queue_.next(); index >= 0; index = queue_.next()) {
    const ConversionQueue::Entry& entry = queue_.entry(index);
    view_.showFiles(entry.input, entry.output);
    view_.setQueueText(queue_.progressText());
    view_.setProgress(0);
    if (startEngine(entry.input, entry.output)) return;
  }
  finishQueue();
}

void ConvertDialogLogic::finishQueue() {
  queueRunning_ = false;
  backToIdle();
  view_.setConvertButtonCancel(false);
  const QString report = queue_.reportText();
  if (!report.isEmpty()) view_.showQueueReport(report);
}

// The file converting now stops whatever the answer; the engine may see the
// stop (or end the file otherwise) while the question is open.
void ConvertDialogLogic::askAboutWaiting() {
  askingAboutWaiting_ = true;
  fileEndedWhileAsking_ = false;
  dropWaiting_ = view_.askDropWaiting(queue_.waitingCount());
  askingAboutWaiting_ = false;
  if (fileEndedWhileAsking_) goOnWithQueue();
}

// After a file has ended: the next one, unless the user dropped the rest.
void ConvertDialogLogic::goOnWithQueue() {
  if (dropWaiting_) queue_.dropWaiting();
  startNextInQueue();
}

void ConvertDialogLogic::backToIdle() {
  setState(Idle);
  view_.setInfoEnabled(true);
  view_.setPreviewPictureVisible(true);
}

bool ConvertDialogLogic::answerFor(int value) const {
  return value != -1 && !stopRequested_ && !abandoned_;
}

bool ConvertDialogLogic::progress(int value) {
  bool answer = false;
  {
    std::lock_guard lock(reportMutex_);
    answer = answerFor(value);
  }
  showReport(value, answer);
  return answer;
}

// What a report shows, given the answer the engine got for it.
void ConvertDialogLogic::showReport(int value, bool answer) {
  if (queueRunning_ && (value == -1 || !answer || value == 100)) {
    if (answer) {
      setPercent(QStringLiteral("100%"));
      view_.setProgress(100);
    } else {
      backToIdle();
    }
    queue_.finish(value == -1 ? ConversionQueue::Outcome::Failed
                  : !answer   ? ConversionQueue::Outcome::Stopped
                              : ConversionQueue::Outcome::Converted);
    if (askingAboutWaiting_) {
      fileEndedWhileAsking_ = true;  // the answer decides
    } else {
      goOnWithQueue();
    }
    return;
  }
  if (value == -1) {
    backToIdle();
    view_.setConvertButtonCancel(false);
    view_.showMessage(ConvertMessage::ConversionFailed);
    return;
  }
  if (!answer) {  // the stop was seen: the last values stay
    backToIdle();
    return;
  }
  if (value == 100) {
    backToIdle();
    view_.setConvertButtonCancel(false);
    setPercent(QStringLiteral("100%"));
    view_.setProgress(100);
    return;
  }
  if (state_ != Converting) return;  // a stop is on its way to the engine
  view_.setProgress(value);
  setPercent(QString::asprintf("%d%%", value));
}

void ConvertDialogLogic::releaseEngine() {
  if (engine_ == nullptr) return;
  {
    // Reports from here on are answered "stop"; Release waits for the worker.
    std::lock_guard lock(reportMutex_);
    abandoned_ = true;
  }
  engine_->vtbl->Release(engine_);
  engine_ = nullptr;
  {
    // A released engine reports nothing more; what is still queued is dropped.
    std::lock_guard lock(reportMutex_);
    abandoned_ = false;
    ++conversion_;
    progressPosted_ = false;
  }
  // A conversion stopped this way leaves the controls as at rest, so the
  // next opening shows no part of it.
  if (queueRunning_) {
    queue_.finish(ConversionQueue::Outcome::Stopped);
    queue_.dropWaiting();
    queueRunning_ = false;
  }
  if (state_ != Idle) {
    backToIdle();
    view_.setConvertButtonCancel(false);
  }
  setState(Idle);
}

bool ConvertDialogLogic::closeQuery() {
  if (state_ != Converting) return true;
  if (!view_.askStopConverting()) return false;
  setState(StopRequested);
  view_.pause(1000);
  return true;
}

ENCODERY_BOOL ConvertDialogLogic::EngineProgressProc(int32_t value, void* context) {
  auto* logic = static_cast<ConvertDialogLogic*>(context);
  if (logic == nullptr) return 0;
  if (std::this_thread::get_id() == logic->interfaceThread_) return logic->progress(value) ? 1 : 0;
  return logic->reportFromWorker(value) ? 1 : 0;
}

// Worker thread: answers at once.  Plain progress is shown as its latest
// value (one call waits on the interface thread at a time); the report that
// ends a conversion is always delivered.
bool ConvertDialogLogic::reportFromWorker(int value) {
  std::lock_guard lock(reportMutex_);
  const bool answer = answerFor(value);
  if (abandoned_) return answer;
  const uint64_t conversion = conversion_;
  if (!answer || value == 100) {
    QMetaObject::invokeMethod(
        this,
        [this, value, answer, conversion] {
          {
            std::lock_guard lock(reportMutex_);
            if (conversion != conversion_) return;
          }
          showReport(value, answer);
        },
        Qt::QueuedConnection);
    return answer;
  }
  latestProgress_ = value;
  if (!progressPosted_) {
    progressPosted_ = true;
    QMetaObject::invokeMethod(
        this, [this, conversion] { showLatestProgress(conversion); }, Qt::QueuedConnection);
  }
  return answer;
}

void ConvertDialogLogic::showLatestProgress(uint64_t conversion) {
  int value = 0;
  {
    std::lock_guard lock(reportMutex_);
    if (conversion != conversion_) return;
    progressPosted_ = false;
    value = latestProgress_;
  }
  showReport(value, true);
}
