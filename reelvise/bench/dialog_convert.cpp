// Converts one file through the conversion dialog, as a user would with the
// preview on, and ends when the dialog is idle again:
//   reelvise_dialog_convert MODE INPUT OUTPUT   (MODE 0-4, 100 AVI, 101 DivX)
// Prints the conversion's wall time and the process's CPU time over the same
// span (convert click to idle), in seconds; exit code 0 when the dialog shows
// "100%".  The benchmark sets it against
// encodery_convert, the engine alone.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

#include "core/EngineBinding.h"
#include "core/ProgramFolder.h"
#include "ui/FrmConvert.h"
#include "ui/FrmPreview.h"

namespace {
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s MODE INPUT OUTPUT\n", argv[0]);
    return 2;
  }
  if (!BindEngine()) {
    std::fprintf(stderr, "no engine library\n");
    return 3;
  }
  setCurrentSkinFolder(programFolder() + "/SKIN0");
  TfrmPreview preview;
  TfrmConvert dialog(&preview);
  dialog.prepareMode(QString::fromLocal8Bit(argv[1]).toInt());
  const QString input = QString::fromLocal8Bit(argv[2]);
  const QString output = QString::fromLocal8Bit(argv[3]);
  auto* tick = dialog.findChild<QCheckBox*>("CheckBox1");
  auto* convert = dialog.findChild<QAbstractButton*>("btnConvert");
  auto* percent = dialog.findChild<QLabel*>("Label_Percent");

  bool started = false;
  QElapsedTimer clock;
  double cpuAtStart = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!started) {
      if (!tick->isChecked() || !preview.isVisible()) return;  // still opening
      dialog.findChild<QLineEdit*>("Edit_InputFile")->setText(input);
      dialog.findChild<QLineEdit*>("Edit_OutputFile")->setText(output);
      clock.start();
      cpuAtStart = cpuSeconds();
      convert->click();
      started = dialog.logic().state() == ConvertDialogLogic::Converting;
      if (!started) app.exit(1);
      return;
    }
    if (dialog.logic().state() != ConvertDialogLogic::Idle) return;
    std::printf("%.2f %.2f\n", static_cast<double>(clock.elapsed()) / 1000,
                cpuSeconds() - cpuAtStart);
    app.exit(percent->text() == "100%" ? 0 : 1);
  });
  poll.start(5);
  dialog.show();
  return app.exec();
}
