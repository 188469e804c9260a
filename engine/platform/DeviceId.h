#pragma once
// The device's unique identifier (analytics reports it): a random UUID made on the first start
// and kept in the data folder, so every later start answers the same one.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class DeviceId {
 public:
  static constexpr const char* FILE_NAME = "device-id";

  // The id stored in `dataDir`, made and stored first when there is none. A damaged id file is
  // moved aside (with a warning) and replaced. The folder being full or read-only does not stop
  // the game: the new id is then used from memory for the rest of the run (every later call
  // answers the same one) and stored by the first later call that can. A file that is there but
  // cannot be read is left as it is, and the run uses an id of its own, never stored over it.
  // Each of these is one warning. Throws Engine::Error only when no random id can be made.
  static std::string LoadOrCreate(const std::filesystem::path& dataDir);
  // The id of this run's data folder (DataDirectory::Path()), read once and then remembered.
  static const std::string& Current();

  // A new random version-4 UUID, lower case ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"), from 128
  // bits of /dev/urandom.
  static std::string Generate();
  static bool IsWellFormed(std::string_view text);
};

}  // namespace Engine
