#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "CommandRegistry.h"
#include "InspectRuntime.h"
#include "ProjectVersion.h"
#include "platform/linux/LinuxPlatform.h"

int main(int argc, char* argv[]) {
  bw::keepSecretsOutOfCoreDumps();
  // Answered before anything is built; --help and usage errors are answered
  // before the data folder, settings and log are opened.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("bwinspect %s\n", project::kVersion);
    return 0;
  }
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("bwinspect"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  bwinspect::InspectRuntime runtime(err);
  bwinspect::CommandRegistry registry([&runtime]() -> bw::Program& { return runtime.program(); });
  bwinspect::registerAllCommands(registry);
  return registry.dispatch(QCoreApplication::arguments().mid(1), out, err);
}
