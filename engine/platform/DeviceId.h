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
  // moved aside (with a warning) and replaced. Throws Engine::Error when the id cannot be stored.
  static std::string LoadOrCreate(const std::filesystem::path& dataDir);
  // The id of this run's data folder (DataDirectory::Path()), read once and then remembered.
  static const std::string& Current();

  // A new random version-4 UUID, lower case ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"), from 128
  // bits of /dev/urandom.
  static std::string Generate();
  static bool IsWellFormed(std::string_view text);
};

}  // namespace Engine
