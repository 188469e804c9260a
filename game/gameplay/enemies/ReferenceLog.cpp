/*
 * Formats and logs the notice for a filled reference, stamping it with the wall clock read at the
 * call.
 */
#include "game/gameplay/enemies/ReferenceLog.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::Gameplay::Enemies {

void ReferenceLog::Filled(const char* format, const std::string& what, const Engine::SceneNode* node) {
  Engine::Log::Info(Engine::Format(format, what, Utils::EngineExtensions::GetPathToGO(node), Stamp()));
}

std::string ReferenceLog::Stamp() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  // Works in units of ten microseconds, which gives five decimals: 12345678 microseconds become
  // 1234567 units, so 12 seconds and 34567, printed as "00:12.34567".
  const long long tenMicros = duration_cast<microseconds>(now).count() / 10;
  const long long fraction = tenMicros % 100000;
  const long long totalSeconds = tenMicros / 100000;
  char buffer[32];
  // Minutes wrap at 60; hours are dropped.
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld.%05lld", (totalSeconds / 60) % 60, totalSeconds % 60, fraction);
  return buffer;
}

}  // namespace Corvane::Gameplay::Enemies
