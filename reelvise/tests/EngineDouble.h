#pragma once
// A stand-in engine behind the C contract that records every call.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "encodery.h"

namespace engine_double {

struct Script {
  bool factoryGivesNull = false;
  bool open = true;
  bool convert = true;
  std::string info = "Container: test\nDuration: 00:00:01.00";
  // When set, a started conversion reports these from a worker thread.
  std::vector<int> workerReports;
  // The worker waits for Double::go before its first report.
  bool workerWaitsForGo = false;
  // OpenFile refuses these paths (as well as everything when open is false).
  std::vector<std::string> unreadable;
  // GetModes' answer; 0 as well from an engine older than GetModes (its
  // unused position answers 0).
  int32_t modes = ENCODERY_MODE_BIT(ENCODERY_MODE_MP4) | ENCODERY_MODE_BIT(ENCODERY_MODE_WEBM);
};

struct Double {
  I_ENCODERY base;
  int id = 0;
  std::string input, output;
  ENCODERY_PREVIEW* preview = nullptr;
  EngineProgressProc progress = nullptr;
  void* context = nullptr;
  std::thread worker;
  std::vector<bool> workerAnswers;
  std::atomic<bool> workerDone{false};
  std::atomic<bool> go{false};
};

Script& script();
std::vector<std::string>& calls();  // "Release#1", "OpenFile(a.avi)#1", ...
Double* last();                     // the newest object (alive or not: do not touch after Release)
int created();
void reset();
I_ENCODERY* factory();  // ENCODERY_FACTORY

}  // namespace engine_double
