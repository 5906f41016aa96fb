// CZTIni: the INI file object behind I_ZTINI, and the program's exported
// factories for it.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "common/ProfileFile.h"
#include "core/ProgramFolder.h"
#include "core/ztini.h"

// Gives the factories below C linkage and default visibility, so they can be found by their plain
// names.
#define ZT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Counts the terminating NUL, so at most 259 bytes of path text are kept.
constexpr int kPathChars = 260;
constexpr int kIntChars = 20;
// Every key is read and written in this one section.
const char* const kSection = "INI";

// base must stay the first member, because self_of treats the interface pointer and the object's
// address as the same.
struct CZTIni {
  I_ZTINI base;
  char path[kPathChars];
};

CZTIni* self_of(I_ZTINI* object) { return reinterpret_cast<CZTIni*>(object); }

// Each operation gets a fresh ProfileFile built from the stored path, and it lives only for that
// call.
common::ProfileFile profile_of(I_ZTINI* object) {
  return common::ProfileFile(QString::fromUtf8(self_of(object)->path));
}

// Always runs the destructor, and frees the block from construct only when freeMemory is nonzero.
void zt_destroy(I_ZTINI* object, ZTBOOL freeMemory) {
  CZTIni* self = self_of(object);
  self->~CZTIni();
  if (freeMemory) {
    ::operator delete(self);
  }
}

// Goes through the table, so Release always ends in Destroy with the memory freed.
void zt_release(I_ZTINI* object) { object->table->Destroy(object, 1); }

ZTBOOL zt_init(I_ZTINI* object) {
  // An empty path makes zt_set_string refuse until SetFile succeeds.
  std::memset(self_of(object)->path, 0, kPathChars);
  return 1;
}

// A null name or a path that is too long returns before the buffer is touched, so any earlier path
// stays in use.
ZTBOOL zt_set_file(I_ZTINI* object, const char* name) {
  if (name == nullptr) {
    return 0;
  }
  // Read and written where this run keeps its settings (beside the skins
  // unless installed).
  const QByteArray path = (::settingsFolder() + u'/' + QString::fromUtf8(name)).toUtf8();
  // A path that does not fit is refused rather than cut to a wrong file.
  if (path.size() >= kPathChars) {
    return 0;
  }
  // Clearing first leaves NUL bytes after the copied text.
  std::memset(self_of(object)->path, 0, kPathChars);
  std::memcpy(self_of(object)->path, path.constData(), static_cast<std::size_t>(path.size()));
  return 1;
}

// Copies as much of `text` as fits, never splitting a UTF-8 sequence.
void copy_to_buffer(const QByteArray& text, char* buffer, int32_t size) {
  // For example, "aé" is the bytes 61 C3 A9. With size 3, length starts at 2, and the byte there
  // (A9) is a continuation byte, so length drops to 1 and only "a" is copied.
  qsizetype length = std::min<qsizetype>(text.size(), size - 1);
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
      --length;
    }
  }
  std::memcpy(buffer, text.constData(), static_cast<std::size_t>(length));
  buffer[length] = '\0';
}

ZTBOOL zt_get_string(I_ZTINI* object, const char* key, const char* defaultText, char* buffer,
                     int32_t size) {
  // A missing key, a missing buffer or no room for the NUL fails with 0 and leaves the buffer
  // untouched.
  if (key == nullptr || buffer == nullptr || size <= 0) {
    return 0;
  }
  // A null default is read as an empty text. copy_to_buffer still trims by bytes, so the result
  // always fits with its NUL.
  const QString value =
      profile_of(object).readString(kSection, QString::fromUtf8(key),
                                    QString::fromUtf8(defaultText ? defaultText : ""), size - 1);
  copy_to_buffer(value.toUtf8(), buffer, size);
  return 1;
}

ZTBOOL zt_set_string(I_ZTINI* object, const char* key, const char* value) {
  // Writing needs a file set through SetFile, and a null value is written as an empty text.
  if (key == nullptr || self_of(object)->path[0] == '\0') {
    return 0;
  }
  return profile_of(object).writeString(kSection, QString::fromUtf8(key),
                                        QString::fromUtf8(value ? value : ""))
             ? 1
             : 0;
}

// "0x" followed by at least one hexadecimal digit, as the pattern "0x%x"
// reads it; anything else is 0.
int32_t parse_hex(const char* text) {
  // Any text without "0x" and a hex digit, a plain decimal "42" included, reads as 0.
  if (text[0] != '0' || text[1] != 'x' || std::isxdigit(static_cast<unsigned char>(text[2])) == 0) {
    return 0;
  }
  uint32_t value = 0;
  for (const char* p = text + 2; std::isxdigit(static_cast<unsigned char>(*p)) != 0; ++p) {
    const char c = *p;
    const uint32_t digit =
        (c >= '0' && c <= '9') ? uint32_t(c - '0') : uint32_t((c | 0x20) - 'a' + 10);
    // The left shift drops high bits, so only the last eight digits count. As a round trip, -1 is
    // written as "0xffffffff" and reads back as -1.
    value = (value << 4) | digit;
  }
  return static_cast<int32_t>(value);
}

// The default is formatted like a stored value, so a missing key comes back unchanged through
// parse_hex: 8 becomes "0x8" and returns 8.
int32_t zt_get_int(I_ZTINI* object, const char* key, int32_t defaultValue) {
  char defaultText[kIntChars];
  std::snprintf(defaultText, sizeof defaultText, "0x%x", static_cast<unsigned>(defaultValue));
  char buffer[kIntChars];
  // GetString is called through the table. If it fails, the result is 0 rather than defaultValue.
  if (!object->table->GetString(object, key, defaultText, buffer, kIntChars)) {
    return 0;
  }
  return parse_hex(buffer);
}

ZTBOOL zt_set_int(I_ZTINI* object, const char* key, int32_t value) {
  char text[kIntChars];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return object->table->SetString(object, key, text);
}

// Prints the value of key "name" in IniFile.ini before and after writing 23499 (stored as
// "0x5bcb"). On a file without that key the first line shows 8.
ZTBOOL zt_self_test(I_ZTINI* object) {
  object->table->SetFile(object, "IniFile.ini");
  const int32_t before = object->table->GetInt(object, "name", 8);
  object->table->SetInt(object, "name", 23499);
  std::printf("I get %d\n", before);
  std::printf("I get %d\n", object->table->GetInt(object, "name", 8));
  std::fflush(stdout);
  return 1;
}

// The order must match positions 0 to 8 of I_ZTINI_TABLE.
const I_ZTINI_TABLE kTable = {zt_destroy,    zt_release,    zt_init,    zt_self_test, zt_set_file,
                              zt_get_string, zt_set_string, zt_get_int, zt_set_int};

CZTIni* construct() {
  // A failed allocation ends in a null return rather than an exception, and zt_destroy frees this
  // block with the matching operator delete.
  void* memory = ::operator new(sizeof(CZTIni), std::nothrow);
  if (memory == nullptr) {
    return nullptr;
  }
  auto* object = new (memory) CZTIni{};
  object->base.table = &kTable;
  return object;
}

// Owner of the process-wide object; ends it as the program ends.
struct SharedIni {
  std::mutex mutex;
  CZTIni* object = nullptr;
  // Records whether Init has succeeded, so a failed Init is tried again and a successful one is
  // never repeated.
  bool ready = false;
  // Runs during static destruction at exit and releases the object through its table.
  ~SharedIni() {
    if (object != nullptr) {
      object->base.table->Release(&object->base);
    }
  }
};

}  // namespace

ZT_EXPORT I_ZTINI* NEW_ZTINI(void) {
  CZTIni* object = construct();
  if (object == nullptr) {
    return nullptr;
  }
  // An object whose Init fails is still freed through Release before null is returned.
  if (!object->base.table->Init(&object->base)) {
    object->base.table->Release(&object->base);
    return nullptr;
  }
  return &object->base;
}

ZT_EXPORT I_ZTINI* NEW_00_ZTINI(void) {
  // Built on the first call. The lock makes concurrent first calls share one object.
  static SharedIni shared;
  std::lock_guard lock(shared.mutex);
  if (shared.object == nullptr) {
    shared.object = construct();
    if (shared.object == nullptr) {
      return nullptr;
    }
  }
  // Until Init succeeds, each call retries it and returns null, but the constructed object is
  // kept.
  if (!shared.ready) {
    shared.ready = shared.object->base.table->Init(&shared.object->base) != 0;
  }
  return shared.ready ? &shared.object->base : nullptr;
}
