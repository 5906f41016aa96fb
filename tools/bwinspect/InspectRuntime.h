#pragma once
#include <QTextStream>
#include <memory>

namespace bw {
class Program;
}

namespace bwinspect {

// The Linux services and the program's data folder, wired into the
// program's objects the way the program does it at start-up; built on the
// first call of program(). Network failures are said on `err` as they
// happen.
class InspectRuntime {
 public:
  explicit InspectRuntime(QTextStream& err);
  ~InspectRuntime();
  InspectRuntime(const InspectRuntime&) = delete;
  InspectRuntime& operator=(const InspectRuntime&) = delete;

  bw::Program& program();

 private:
  struct Parts;
  QTextStream& err_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace bwinspect
