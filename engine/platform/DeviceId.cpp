#include "engine/platform/DeviceId.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"

namespace Engine {

namespace {

std::array<uint8_t, 16> RandomBytes() {
  std::array<uint8_t, 16> bytes{};
  std::FILE* f = std::fopen("/dev/urandom", "rb");
  if (f == nullptr) throw Error("Cannot open /dev/urandom for the device id");
  size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  // A short read would leave the remaining bytes zero and the id less random.
  if (got != bytes.size()) throw Error("Cannot read /dev/urandom for the device id");
  return bytes;
}

// The device id file is one line.
constexpr size_t MAX_FILE_BYTES = 4096;

// Ids this run uses without them being in their folder's file, by file.
struct PendingId {
  std::string id;
  bool mayStore;  // false when the file there must not be written over
};
std::map<std::filesystem::path, PendingId>& PendingIds() {
  static std::map<std::filesystem::path, PendingId> ids;
  return ids;
}

bool TryStore(const std::filesystem::path& path, const std::string& id, std::string* failure = nullptr) {
  try {
    AtomicFile::Write(path, id + "\n");
    return true;
  } catch (const Error& e) {
    if (failure != nullptr) *failure = e.what();
    return false;
  }
}

std::string_view Trim(std::string_view s) {
  const char* space = " \t\r\n";
  size_t first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

}  // namespace

std::string DeviceId::Generate() {
  std::array<uint8_t, 16> b = RandomBytes();
  // The high four bits are replaced, so 0xAB becomes 0x4B and the third group starts with "4".
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4: random
  // The top two bits become 10: 0xFF turns into 0xBF, so this digit is 8, 9, a or b.
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < b.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, the ones
    // IsWellFormed checks.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += HEX[b[i] >> 4];
    out += HEX[b[i] & 0x0F];
  }
  return out;
}

// Checks the shape alone: upper case passes, and the version and variant digits are not examined.
bool DeviceId::IsWellFormed(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& dataDir) {
  std::filesystem::path path = dataDir / FILE_NAME;
  // An id this run made but could not store (yet): the same one again, and another try.
  auto pending = PendingIds().find(path);
  if (pending != PendingIds().end()) {
    std::string id = pending->second.id;
    if (pending->second.mayStore && TryStore(path, id)) {
      Log::Info("The device id is stored in '" + path.string() + "' now.");
      PendingIds().erase(pending);
    }
    return id;
  }

  AtomicFile::RemoveStaleTemporaries(path);
  std::optional<std::string> stored;
  std::string problem;
  try {
    stored = AtomicFile::Read(path, MAX_FILE_BYTES);
  } catch (const FileTooLargeError& e) {
    problem = e.what();
  } catch (const Error& e) {
    // Not damage: leave it for a later run that can read it.
    std::string id = Generate();
    PendingIds()[path] = {id, false};
    Log::Warning("The device id cannot be read (" + std::string(e.what()) +
                 "); the file is left as it is and this run uses a new id kept in memory.");
    return id;
  }
  if (stored) {
    std::string_view id = Trim(*stored);
    if (IsWellFormed(id)) return std::string(id);
    problem = "it does not hold a UUID";
  }
  std::string id = Generate();
  if (!problem.empty()) {
    // A new id starts a new analytics identity; keep the old file so that can be undone.
    try {
      std::filesystem::path aside = AtomicFile::MoveAside(path);
      Log::Warning("The device id file '" + path.string() + "' is damaged (" + problem + "); it was kept as '" +
                   aside.string() + "' and a new id is made.");
    } catch (const Error& e) {
      PendingIds()[path] = {id, false};
      Log::Warning("The device id file '" + path.string() + "' is damaged (" + problem +
                   ") and cannot be moved aside (" + e.what() +
                   "); it is left as it is and this run uses a new id kept in memory.");
      return id;
    }
  }
  std::string failure;
  if (!TryStore(path, id, &failure)) {
    PendingIds()[path] = {id, true};
    Log::Warning("The device id cannot be stored (" + failure +
                 "); this run uses it from memory and stores it as soon as it can.");
  }
  return id;
}

const std::string& DeviceId::Current() {
  static std::filesystem::path cachedFor;
  static std::string cached;
  const std::filesystem::path& dir = DataDirectory::Path();
  // The folder is compared too, so a Reset and Init with another folder loads that folder's id. If
  // loading throws, the cache is unchanged and the next call tries again.
  if (cached.empty() || cachedFor != dir) {
    cached = LoadOrCreate(dir);
    cachedFor = dir;
  }
  return cached;
}

}  // namespace Engine
