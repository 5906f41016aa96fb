#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "CommandRegistry.h"
#include "InspectRuntime.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("bwinspect"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  bwinspect::InspectRuntime runtime(err);
  bwinspect::CommandRegistry registry(runtime.program());
  bwinspect::registerAllCommands(registry);
  return registry.dispatch(QCoreApplication::arguments().mid(1), out, err);
}
