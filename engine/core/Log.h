#pragma once
// The engine's log: levelled lines to a list of sinks (stderr by default). Tests install a
// CapturingLogSink to read what was logged. Any thread may write a line; sinks get one line at a
// time.
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneNode;

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // Lines below this level go nowhere. Default: Info.
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();

  static void AddSink(ILogSink* sink);
  static void RemoveSink(ILogSink* sink);
  // The default sink (stderr) can be muted, for instance while a test captures the log.
  static void SetStderrEnabled(bool enabled);
  static bool StderrEnabled();

  // "Root/Child/Node": the names from the root down to the node, for log lines.
  static std::string PathOf(const SceneNode* node);
};

// Records every line while it lives; mutes stderr meanwhile unless told otherwise.
class CapturingLogSink : public ILogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };

  explicit CapturingLogSink(bool muteStderr = true);
  ~CapturingLogSink() override;
  CapturingLogSink(const CapturingLogSink&) = delete;
  CapturingLogSink& operator=(const CapturingLogSink&) = delete;

  void Write(LogLevel level, std::string_view message) override;

  const std::vector<Entry>& Entries() const { return entries_; }
  // How many lines of this level contain `text` (all lines when text is empty).
  int Count(LogLevel level, std::string_view text = {}) const;
  bool Contains(std::string_view text) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  bool restoreStderr_;
  LogLevel previousMinLevel_;
};

}  // namespace Engine
