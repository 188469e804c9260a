/*
 * Drops lines below the minimum level, then, under one lock, prints the rest to stderr and hands
 * them to each registered sink. Settings and sinks live in one shared state that is built at first
 * use. A capturing sink saves the settings, lets all levels through while it lives, and puts the
 * settings back when it is destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/core/SceneNode.h"

namespace Engine {

namespace {
struct LogState {
  // Lines may come from any thread (the analytics uploader's disk writes); one at a time.
  std::recursive_mutex mutex;
  std::vector<ILogSink*> sinks;
  bool stderrEnabled = true;
  std::atomic<LogLevel> minLevel{LogLevel::Info};
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  // The level is atomic, so a dropped line costs no lock.
  if (level < s.minLevel) return;
  // Held through the sinks' calls; since the mutex is recursive, a sink may log or remove itself
  // from inside its own Write.
  std::lock_guard lock(s.mutex);
  if (s.stderrEnabled) {
    // A string_view need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
  }
  // A sink may remove itself while writing; walk a copy.
  auto sinks = s.sinks;
  for (ILogSink* sink : sinks) sink->Write(level, message);
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel Log::MinLevel() { return State().minLevel; }

void Log::AddSink(ILogSink* sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(sink);
}
void Log::RemoveSink(ILogSink* sink) {
  std::lock_guard lock(State().mutex);
  auto& sinks = State().sinks;
  // Takes out every entry of this sink, so one added twice goes altogether; an unknown sink
  // changes nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}
void Log::SetStderrEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().stderrEnabled = enabled;
}
bool Log::StderrEnabled() {
  std::lock_guard lock(State().mutex);
  return State().stderrEnabled;
}

std::string Log::PathOf(const SceneNode* node) {
  if (node == nullptr) return "<none>";
  std::vector<const SceneNode*> chain;
  for (const SceneNode* n = node; n != nullptr; n = n->Parent()) chain.push_back(n);
  std::string path;
  // The chain was gathered from the node upwards, so it is walked backwards to begin at the root.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->Name();
  }
  return path;
}

// The old settings are read in the initializer list, before the body changes them. Nested captures
// must end in reverse order, as each restores what it found.
CapturingLogSink::CapturingLogSink(bool muteStderr)
    : restoreStderr_(Log::StderrEnabled()), previousMinLevel_(Log::MinLevel()) {
  if (muteStderr) Log::SetStderrEnabled(false);
  Log::SetMinLevel(LogLevel::Debug);
  Log::AddSink(this);
}

CapturingLogSink::~CapturingLogSink() {
  Log::RemoveSink(this);
  Log::SetStderrEnabled(restoreStderr_);
  Log::SetMinLevel(previousMinLevel_);
}

void CapturingLogSink::Write(LogLevel level, std::string_view message) {
  entries_.push_back({level, std::string(message)});
}

int CapturingLogSink::Count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.level == level && (text.empty() || e.message.find(text) != std::string::npos);
  }));
}

bool CapturingLogSink::Contains(std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.message.find(text) != std::string::npos; });
}

}  // namespace Engine
