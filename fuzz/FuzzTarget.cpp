// One libFuzzer program per entry of FuzzEntries.h: fuzz_<name> is this file built with
// CORVANE_FUZZ_TARGET="<name>". scripts/fuzz runs them (./test --fuzz SECONDS).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzWorkspace.h"

#ifndef CORVANE_FUZZ_TARGET
#error "CORVANE_FUZZ_TARGET names the entry this program fuzzes"
#endif

namespace {

const Corvane::Fuzzing::FuzzEntry& TheEntry() {
  static const Corvane::Fuzzing::FuzzEntry* entry = [] {
    const auto* found = Corvane::Fuzzing::FindEntry(CORVANE_FUZZ_TARGET);
    if (found == nullptr) {
      std::fprintf(stderr, "fuzz: no entry is named '%s'\n", CORVANE_FUZZ_TARGET);
      std::abort();
    }
    return found;
  }();
  return *entry;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheEntry();
  Corvane::Fuzzing::FuzzWorkspace::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheEntry().run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
