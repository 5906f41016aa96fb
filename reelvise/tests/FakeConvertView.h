/*
 * Implements IConvertView by storing what the dialog logic shows in public fields and answering
 * each question from a field the test sets first. Starting values such as "untouched" and -99 let
 * a test tell that a setter was never called. Each question appends its argument, or bumps a
 * count, before returning the preset answer, so the order of questions can be checked. pause only
 * records the requested milliseconds and never waits.
 */
#pragma once
#include <QStringList>

#include <functional>
#include <vector>

#include "core/ConvertDialogLogic.h"

// Records what the dialog's rules show.
struct FakeConvertView : IConvertView {
  QString percent = "untouched";
  int progressValue = -99;
  bool infoEnabled = true;
  bool cancelShown = false;
  bool pictureVisible = true;
  std::vector<ConvertMessage> messages;
  bool answerStop = true;
  int questions = 0;
  bool answerReplace = true;
  QStringList replaceQuestions;
  std::vector<int> pauses;
  ENCODERY_PREVIEW preview{};
  QString input, output;
  QString queueText = "untouched";
  std::vector<int> dropQuestions;  // the waiting count of each
  // A function rather than a flag, so a test can vary the answer from question to question; the
  // default refuses.
  std::function<bool()> answerDrop = [] { return false; };
  QList<QStringList> replaceAllQuestions;
  bool answerReplaceAll = true;
  QStringList reports;

  void setPercentText(const QString& text) override { percent = text; }
  void setProgress(int value) override { progressValue = value; }
  void setInfoEnabled(bool enabled) override { infoEnabled = enabled; }
  void setConvertButtonCancel(bool cancel) override { cancelShown = cancel; }
  void setPreviewPictureVisible(bool visible) override { pictureVisible = visible; }
  void showMessage(ConvertMessage message) override { messages.push_back(message); }
  bool askStopConverting() override {
    ++questions;
    return answerStop;
  }
  bool askReplaceOutput(const QString& path) override {
    replaceQuestions << path;
    return answerReplace;
  }
  void pause(int milliseconds) override { pauses.push_back(milliseconds); }
  // The address of the member, so the handle stays valid for as long as the fake lives.
  ENCODERY_PREVIEW* previewHandle() override { return &preview; }
  void showFiles(const QString& in, const QString& out) override {
    input = in;
    output = out;
  }
  void setQueueText(const QString& text) override { queueText = text; }
  bool askDropWaiting(int waiting) override {
    dropQuestions.push_back(waiting);
    return answerDrop();
  }
  bool askReplaceOutputs(const QStringList& paths) override {
    replaceAllQuestions << paths;
    return answerReplaceAll;
  }
  void showQueueReport(const QString& text) override { reports << text; }
};
