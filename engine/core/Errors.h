#pragma once
// The error kinds the engine and the game raise for programming and content faults. Each
// carries the message of the step that met it; nothing in the frame loop swallows them silently
// (the loop logs them with the node path and goes on).
#include <stdexcept>
#include <string>

namespace Engine {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

class NotSupportedError : public Error {
 public:
  explicit NotSupportedError(const std::string& message = "Specified method is not supported.") : Error(message) {}
};

class ArgumentError : public Error {
 public:
  explicit ArgumentError(const std::string& message) : Error(message) {}
};

// An argument outside its valid range; ParamName() names the parameter.
class ArgumentOutOfRangeError : public ArgumentError {
 public:
  explicit ArgumentOutOfRangeError(std::string paramName,
                                   const std::string& message = "Specified argument was out of the range of valid values.")
      : ArgumentError(message + " (Parameter '" + paramName + "')"), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

class InvalidOperationError : public Error {
 public:
  explicit InvalidOperationError(const std::string& message) : Error(message) {}
};

class IndexOutOfRangeError : public Error {
 public:
  explicit IndexOutOfRangeError(const std::string& message = "Index was outside the bounds of the array.")
      : Error(message) {}
};

class OverflowError : public Error {
 public:
  explicit OverflowError(const std::string& message) : Error(message) {}
};

class InvalidCastError : public Error {
 public:
  explicit InvalidCastError(const std::string& message) : Error(message) {}
};

// Use of a reference whose target is missing or destroyed.
class NullReferenceError : public Error {
 public:
  explicit NullReferenceError(const std::string& message = "Object reference not set to an instance of an object.")
      : Error(message) {}
};

class KeyNotFoundError : public Error {
 public:
  explicit KeyNotFoundError(const std::string& message) : Error(message) {}
};

}  // namespace Engine
