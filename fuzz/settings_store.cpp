// Feeds arbitrary bytes to the settings store's reader: it must accept them or refuse
// them with message 104010, never crash; what it accepts must write back to a file that
// reads as the same store.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "system/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vx::system::SettingsStore;
  auto store = SettingsStore::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                    "registry.ini");
  if (!store) {
    if (store.failure().message != 104010) __builtin_trap();
    return 0;
  }
  const std::string written = store->serialise();
  auto again = SettingsStore::parse(written, "registry.ini");
  if (!again || again->serialise() != written) __builtin_trap();
  return 0;
}
