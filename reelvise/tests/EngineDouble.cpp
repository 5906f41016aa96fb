/*
 * Implements the engine's C contract with one shared function table whose functions log each call,
 * tagged with the calling object's id, and answer from the current Script. factory allocates a
 * Double, points its base at that table and numbers it; convert stores its arguments in the Double
 * and may start a worker thread that feeds the stored progress callback the scripted values.
 * release frees that worker by setting go, joins it, logs and deletes the object. reset restores
 * the default Script and clears the log and counters, but it frees no live objects.
 */
#include "EngineDouble.h"

#include <mutex>

namespace engine_double {
namespace {
std::mutex mutex;
Script currentScript;
std::vector<std::string> log;
Double* newest = nullptr;
int count = 0;

// Relies on base being the first member of Double, so the I_ENCODERY pointer that factory hands
// out has the Double's own address.
Double* self(I_ENCODERY* object) { return reinterpret_cast<Double*>(object); }

void record(I_ENCODERY* object, const std::string& call) {
  // Appends under the mutex, so calls from several threads add whole entries one at a time;
  // CloseFile on object 2 appends "CloseFile#2".
  std::lock_guard lock(mutex);
  log.push_back(call + "#" + std::to_string(self(object)->id));
}

// table() points every slot here first, so any entry not set below answers 0 instead of being a
// null pointer.
int32_t unused(I_ENCODERY*) { return 0; }

void release(I_ENCODERY* object) {
  Double* d = self(object);
  // Must come before the join: a worker waiting for go would otherwise spin forever and join would
  // never return.
  d->go = true;
  if (d->worker.joinable()) d->worker.join();
  record(object, "Release");
  delete d;
}

int32_t setMpegMode(I_ENCODERY* object, int32_t mode, int32_t flags) {
  record(object, "SetMpegMode(" + std::to_string(mode) + "," + std::to_string(flags) + ")");
  return 1;
}

ENCODERY_BOOL convert(const char* name, I_ENCODERY* object, const char* in, const char* out,
                      ENCODERY_PREVIEW* preview, EngineProgressProc progress, void* context) {
  Double* d = self(object);
  record(object, std::string(name) + "(" + (in ? in : "null") + "," + (out ? out : "null") + ")");
  // A refused conversion stores nothing and starts no worker.
  if (!currentScript.convert) return 0;
  d->input = in;
  d->output = out;
  d->preview = preview;
  d->progress = progress;
  d->context = context;
  if (!currentScript.workerReports.empty()) {
    // The reports and the wait flag are copied when the conversion starts, so later Script changes
    // do not reach a running worker.
    d->worker = std::thread(
        [d, reports = currentScript.workerReports, waits = currentScript.workerWaitsForGo] {
          while (waits && !d->go) std::this_thread::yield();
          for (int value : reports) {
            const bool answer = d->progress(value, d->context) != 0;
            d->workerAnswers.push_back(answer);
            // With reports {10, 50, 100} and a callback answering 0 to 50, workerAnswers ends as
            // {true, false} and 100 is never sent; workerDone is set either way.
            if (!answer) break;
          }
          d->workerDone = true;
        });
  }
  // Answers 1 at once, before the worker has reported anything.
  return 1;
}

ENCODERY_BOOL toMpeg(I_ENCODERY* o, const char* i, const char* out, ENCODERY_PREVIEW* p,
                     EngineProgressProc f, void* c) {
  return convert("ConvertToMpeg", o, i, out, p, f, c);
}
ENCODERY_BOOL toDivX(I_ENCODERY* o, const char* i, const char* out, ENCODERY_PREVIEW* p,
                     EngineProgressProc f, void* c) {
  return convert("ConvertToDivX", o, i, out, p, f, c);
}
ENCODERY_BOOL toAvi(I_ENCODERY* o, const char* i, const char* out, ENCODERY_PREVIEW* p,
                    EngineProgressProc f, void* c) {
  return convert("ConvertToAvi", o, i, out, p, f, c);
}
ENCODERY_BOOL convertTo(I_ENCODERY* o, int32_t mode, const ENCODERY_OPTIONS*, const char* i,
                        const char* out, ENCODERY_PREVIEW* p, EngineProgressProc f, void* c) {
  // Mode 3 logs as "ConvertTo3(...)"; the options are ignored.
  return convert(("ConvertTo" + std::to_string(mode)).c_str(), o, i, out, p, f, c);
}
// Not logged, unlike the other calls.
int32_t getModes(I_ENCODERY*) { return currentScript.modes; }

ENCODERY_BOOL openFile(I_ENCODERY* object, const char* path) {
  record(object, std::string("OpenFile(") + (path ? path : "null") + ")");
  // A listed path is refused even when open is true; a null path matches nothing here and falls
  // through to open.
  for (const std::string& refused : currentScript.unreadable)
    if (path != nullptr && refused == path) return 0;
  return currentScript.open;
}
int32_t getFileValue(I_ENCODERY* object) {
  record(object, "GetFileValue");
  return 1000;
}
const char* getFileInfo(I_ENCODERY* object) {
  record(object, "GetFileInfo");
  // Points into the Script's string, so it stays valid only until info is changed or reset runs.
  return currentScript.info.c_str();
}
int32_t closeFile(I_ENCODERY* object) {
  record(object, "CloseFile");
  return 1;
}

const I_ENCODERY_VTBL& table() {
  static const I_ENCODERY_VTBL t = [] {
    I_ENCODERY_VTBL v;
    auto* slots = reinterpret_cast<ENCODERY_UNUSED*>(&v);
    // Treats the table as an array of equally sized function pointers, filling every slot.
    for (size_t i = 0; i < sizeof v / sizeof(ENCODERY_UNUSED); ++i) slots[i] = &unused;
    v.Release = &release;
    v.SetMpegMode = &setMpegMode;
    v.ConvertToMpeg = &toMpeg;
    v.ConvertToDivX = &toDivX;
    v.ConvertToAvi = &toAvi;
    v.GetModes = &getModes;
    v.ConvertTo = &convertTo;
    v.OpenFile = &openFile;
    v.GetFileValue = &getFileValue;
    v.GetFileInfo = &getFileInfo;
    v.CloseFile = &closeFile;
    return v;
  }();
  return t;
}
}  // namespace

Script& script() { return currentScript; }
std::vector<std::string>& calls() { return log; }
Double* last() { return newest; }
int created() { return count; }

void reset() {
  currentScript = Script{};
  log.clear();
  newest = nullptr;
  count = 0;
}

I_ENCODERY* factory() {
  // A null answer neither counts nor changes last().
  if (currentScript.factoryGivesNull) return nullptr;
  auto* d = new Double;
  d->base.vtbl = &table();
  d->id = ++count;
  newest = d;
  return &d->base;
}

}  // namespace engine_double
