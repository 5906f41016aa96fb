// reelvise-convert as a script meets it: exit codes, the outputs written
// and named on its standard output, the files it could not convert.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdlib>

namespace {

bool makeClip(const QString& path, int seconds, const char* size) {
  const QString command =
      QStringLiteral(
          "ffmpeg -nostdin -y -v error -f lavfi -i testsrc2=size=%1:rate=25:duration=%2 "
          "-f lavfi -i sine=duration=%2 -c:v mpeg4 -q:v 5 -c:a libmp3lame '%3'")
          .arg(size)
          .arg(seconds)
          .arg(path);
  return std::system(command.toLocal8Bit().constData()) == 0;
}

struct Finished {
  int exitCode = -1;
  QString out, err;
};

class ConvertProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_ = new QTemporaryDir;
    ASSERT_TRUE(makeClip(work_->filePath("good.avi"), 1, "160x120"));
    QFile broken(work_->filePath("broken.avi"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The length of 40 is passed explicitly because the literal contains null bytes. Without it,
    // the write would stop at the first null and the file would hold only four bytes.
    broken.write("RIFF\0\0\0\0AVI LIST this is no video at all", 40);
  }
  static void TearDownTestSuite() { delete work_; }

  static QString path(const QString& name) { return work_->filePath(name); }

  // Starts the program in the suite folder so that relative inputs such as good.avi and "-o out"
  // resolve there, then waits up to two minutes. The environment defaults to the test's own;
  // passing another one lets a test take the engine away.
  static Finished run(const QStringList& arguments, const QProcessEnvironment& environment =
                                                        QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(work_->path());
    process.start(CONVERT_PROGRAM, arguments);
    process.waitForFinished(120000);
    // exitCode is the program's own code only on a normal exit. A crash or a kill by signal yields
    // -1, which no test expects.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  // The suite owns this folder: SetUpTestSuite creates it and TearDownTestSuite deletes it, taking
  // its files along.
  static QTemporaryDir* work_;
};
QTemporaryDir* ConvertProgram::work_ = nullptr;

// Each case is a wrong call: no arguments, an unknown mode, a mode without inputs, an output
// folder that does not exist, and an unknown option. Every case must exit with 2 and print the
// usage on standard error with nothing on standard output, so a script collecting output names
// gets none.
TEST_F(ConvertProgram, WrongArgumentsExitWithTwoAndTheUsage) {
  const QStringList cases[] = {
      {}, {"mp3", "good.avi"}, {"mp4"}, {"mp4", "good.avi", "-o", "no-such-folder"}, {"--fast"}};
  for (const QStringList& arguments : cases) {
    const Finished r = run(arguments);
    EXPECT_EQ(r.exitCode, 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("usage: reelvise-convert MODE INPUT...")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
  EXPECT_EQ(run({"--version"}).out, "reelvise-convert 1.0.0\n");
}

TEST_F(ConvertProgram, ConvertsEachInputBesideItOrInTheFolder) {
  // The folder is cleared and recreated so that an output left by an earlier run cannot make the
  // -o case pass by itself.
  QDir(path("out")).removeRecursively();
  QDir().mkpath(path("out"));
  // Without -o, the output goes beside the input and is named after the input plus the mode's
  // extension. Standard output names it by absolute path even though the input was given relative.
  Finished r = run({"mp4", "good.avi"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, path("good.avi.mp4") + "\n");
  EXPECT_TRUE(QFile::exists(path("good.avi.mp4")));
  r = run({"avi", path("good.avi"), "-o", "out"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, path("out/good.avi.avi") + "\n");
  // Not a terminal: no bar on the standard error either.
  EXPECT_EQ(r.err, "");
}

// The three inputs are broken, good and absent. Exit code 1 reports that some failed. Only the
// converted output is named on standard output, while the count and each failure's reason go to
// standard error.
TEST_F(ConvertProgram, AFileThatFailsIsReportedAndTheOthersStillConvert) {
  QDir(path("mixed")).removeRecursively();
  QDir().mkpath(path("mixed"));
  const Finished r = run({"webm", "broken.avi", "good.avi", "missing.avi", "-o", "mixed"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, path("mixed/good.avi.webm") + "\n");
  EXPECT_TRUE(QFile::exists(path("mixed/good.avi.webm")));
  EXPECT_FALSE(QFile::exists(path("mixed/broken.avi.webm")));
  EXPECT_TRUE(r.err.contains("Converted 1 of 3 files.")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("broken.avi: ")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("missing.avi: the engine cannot read it")) << r.err.toStdString();
}

// The existing four-byte output must survive a plain run, which exits with 1 and reports it as
// existing. It is replaced only with --overwrite, which shows as the size growing past four.
TEST_F(ConvertProgram, AnOutputThatExistsIsKeptUnlessOverwriteIsGiven) {
  QDir(path("again")).removeRecursively();
  QDir().mkpath(path("again"));
  QFile kept(path("again/good.avi.mkv"));
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("mine");
  kept.close();
  Finished r = run({"mkv", "good.avi", "-o", "again"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("good.avi: good.avi.mkv exists")) << r.err.toStdString();
  EXPECT_EQ(QFileInfo(kept).size(), 4);
  r = run({"mkv", "good.avi", "-o", "again", "--overwrite"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_GT(QFileInfo(kept).size(), 4);
}

// Pointing REELVISE_HOME at an empty folder and dropping LD_LIBRARY_PATH leaves the program
// nowhere to load the engine from. Exit code 3 keeps this case apart from usage errors (2) and
// failed files (1).
TEST_F(ConvertProgram, WithoutTheEngineExitsWithThree) {
  QTemporaryDir empty;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("REELVISE_HOME", empty.path());
  environment.remove("LD_LIBRARY_PATH");
  const Finished r = run({"mp4", "good.avi"}, environment);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.contains("cannot find the engine libEncodery.so")) << r.err.toStdString();
}

TEST_F(ConvertProgram, AnInterruptStopsTheFileAndRemovesItsOutput) {
  // Twenty seconds at 640x480 keeps the conversion running well past the moment the signal is
  // sent.
  ASSERT_TRUE(makeClip(path("long.avi"), 20, "640x480"));
  QFile::remove(path("long.avi.mkv"));
  QProcess process;
  process.setWorkingDirectory(work_->path());
  process.start(CONVERT_PROGRAM, {"mkv", "long.avi"});
  ASSERT_TRUE(process.waitForStarted());
  // The engine creates the output as it starts.
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(path("long.avi.mkv")) && waited.elapsed() < 30000) QThread::msleep(20);
  ASSERT_TRUE(QFile::exists(path("long.avi.mkv")));
  ::kill(static_cast<pid_t>(process.processId()), SIGINT);
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 130);
  EXPECT_FALSE(QFile::exists(path("long.avi.mkv")));
  EXPECT_TRUE(process.readAllStandardError().contains("interrupted"));
}

}  // namespace
