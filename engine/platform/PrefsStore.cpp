/*
 * Holds the preferences in a map in memory and mirrors them to one JSON file. The constructor
 * loads the file; the setters change the map and mark it dirty; Save writes the whole map and
 * clears the mark only on success. Trouble while loading ends in SetAsideDamaged or in
 * saveBlocked_, which makes Save refuse for the rest of the object's life. The global store is a
 * pointer in a process-wide slot, which may or may not own what it points to. No lock guards the
 * map or the slot, so calls must not overlap between threads.
 */
#include "engine/platform/PrefsStore.h"

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonDepth.h"

namespace Engine {

namespace {

// Strict UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF), as JSON requires.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    uint32_t code;
    // The high bits of the lead byte tell how many continuation bytes follow, and the low bits
    // start the code point.
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      // A continuation byte without a lead (0x80 to 0xBF) and 0xF8 upward end here.
      return false;
    }
    // i + extra is the index of the sequence's last byte, so a character cut off by the end of the
    // text fails before it is read.
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      code = (code << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (code < MIN_FOR_LENGTH[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// current is what Global returns; owned is filled only by OpenGlobal. They differ while a store
// installed with SetGlobal is in use.
struct GlobalSlot {
  PrefsStore* current = nullptr;
  std::unique_ptr<PrefsStore> owned;
};
GlobalSlot& Slot() {
  static GlobalSlot slot;
  return slot;
}

}  // namespace

PrefsStore::PrefsStore(const std::filesystem::path& dataDir, std::string_view fileName)
    : path_(dataDir / std::filesystem::path(fileName)) {
  Load();
}

PrefsStore::~PrefsStore() {
  // Unhooked first, so Global cannot hand out a store that is being destroyed.
  if (Slot().current == this) Slot().current = nullptr;
  if (dirty_) Save();
}

void PrefsStore::Load() {
  AtomicFile::RemoveStaleTemporaries(path_);
  std::optional<std::string> text;
  try {
    text = AtomicFile::Read(path_, MAX_FILE_BYTES);
  } catch (const FileTooLargeError& e) {
    // Too large counts as damage and is moved aside, whereas the handler below leaves the file in
    // place.
    SetAsideDamaged(e.what(), false);
    return;
  } catch (const Error& e) {
    // Not damage: the file may well hold the player's whole progress, so it stays as it is.
    saveBlocked_ = true;
    Log::Warning(
        Format("The preferences store cannot be read ({0}); it is left as it is, and the game goes on with "
               "preferences kept in memory only, not saved.",
               e.what()));
    return;
  }
  if (!text) return;  // first run: nothing stored yet
  if (JsonNestsDeeperThan(*text)) {
    SetAsideDamaged(Format("it nests deeper than {0} levels", MAX_STORED_JSON_DEPTH), false);
    return;
  }
  // Without exceptions a parse failure comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    SetAsideDamaged("it is not valid JSON", false);
    return;
  }
  if (!doc.is_object()) {
    SetAsideDamaged("it is not a JSON object", false);
    return;
  }
  std::vector<std::string> badKeys;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string())
      values_.emplace(key, value.get<std::string>());
    else
      badKeys.push_back(key);
  }
  if (badKeys.empty()) return;
  std::string names;
  constexpr size_t NAMED = 3;
  // Five bad keys a to e read as "a", "b", "c" and 2 more.
  for (size_t i = 0; i < badKeys.size() && i < NAMED; ++i) names += Format("{0}\"{1}\"", i == 0 ? "" : ", ", badKeys[i]);
  if (badKeys.size() > NAMED) names += Format(" and {0} more", badKeys.size() - NAMED);
  // With no good entry left the last argument is false, so the store goes on empty and nothing is
  // marked for writing.
  SetAsideDamaged(Format("the value{0} of {1} {2} not a string", badKeys.size() == 1 ? "" : "s", names,
                         badKeys.size() == 1 ? "is" : "are"),
                  !values_.empty());
}

void PrefsStore::SetAsideDamaged(const std::string& problem, bool keptEntries) {
  if (!keptEntries) values_.clear();
  const char* goesOn = keptEntries ? "its other entries" : "empty preferences";
  try {
    // Once the move succeeds path_ is free, and the next save creates a new file there.
    std::filesystem::path aside = AtomicFile::MoveAside(path_);
    Log::Warning(Format("The preferences store '{0}' is damaged ({1}); it was kept as '{2}' and the game goes on "
                        "with {3}.",
                        path_.string(), problem, aside.string(), goesOn));
    // The kept entries go back into a clean file at the next save.
    if (keptEntries) dirty_ = true;
  } catch (const Error& e) {
    // The damaged file still sits at path_, so a save would replace the only copy.
    saveBlocked_ = true;
    Log::Error(
        Format("The preferences store '{0}' is damaged ({1}) and could not be moved aside ({2}); the game goes "
               "on with {3} and will not write over it.",
               path_.string(), problem, e.what(), goesOn));
  }
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  // The default stands in only for a missing key; a stored empty string is returned as it is.
  return it != values_.end() ? it->second : std::string(defaultValue);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  // Both checks run before the map is touched, so a throw leaves the store as it was.
  if (!IsValidUtf8(key)) throw ArgumentError("A preferences key must be UTF-8 text");
  if (!IsValidUtf8(value)) throw ArgumentError(Format("The preferences value for \"{0}\" must be UTF-8 text", key));
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else if (it->second != value) {
    it->second = value;
  } else {
    // Setting the same value again leaves dirty_ alone and causes no write.
    return;
  }
  dirty_ = true;
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PrefsStore::Save() {
  // Tested before saveBlocked_, so a store without changes answers true even when it is kept in
  // memory only.
  if (!dirty_) return true;
  if (saveBlocked_) return false;  // said once, when the store opened
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) doc[key] = value;
  try {
    // dump throws on text that is not UTF-8, which is why SetString checks its input.
    AtomicFile::Write(path_, doc.dump());
  } catch (const Error& e) {
    if (!failing_) {
      failing_ = true;
      Log::Error(Format("Preferences not saved: {0}. The game goes on with them in memory and saves them as soon "
                        "as it can.",
                        e.what()));
    }
    return false;
  }
  dirty_ = false;
  if (failing_) {
    failing_ = false;
    Log::Info(Format("The preferences store '{0}' is saved again; nothing was lost.", path_.string()));
  }
  return true;
}

PrefsStore& PrefsStore::Global() {
  if (Slot().current == nullptr)
    throw InvalidOperationError("No preferences store is open: the app opens it with PrefsStore::OpenGlobal at start");
  return *Slot().current;
}

bool PrefsStore::HasGlobal() { return Slot().current != nullptr; }

PrefsStore& PrefsStore::OpenGlobal(const std::filesystem::path& dataDir) {
  // Closing first lets the earlier store write its changes before the new one reads, which matters
  // when both use the same folder.
  CloseGlobal();
  GlobalSlot& slot = Slot();
  slot.owned = std::make_unique<PrefsStore>(dataDir);
  slot.current = slot.owned.get();
  return *slot.current;
}

PrefsStore* PrefsStore::SetGlobal(PrefsStore* store) {
  // Only the pointer changes hands: a store opened by OpenGlobal stays owned by the slot and can
  // be put back with the returned pointer.
  PrefsStore* previous = Slot().current;
  Slot().current = store;
  return previous;
}

void PrefsStore::CloseGlobal() {
  GlobalSlot& slot = Slot();
  if (!slot.owned) return;
  // A store installed with SetGlobal stays current when the owned one closes.
  if (slot.current == slot.owned.get()) slot.current = nullptr;
  slot.owned.reset();  // the destructor saves what is pending
}

}  // namespace Engine
