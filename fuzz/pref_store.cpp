// Feeds arbitrary bytes to the preference store's file reader: it must accept or refuse
// any text without crashing, and what it accepts must read back the same once written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/storage/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::int32_t, std::less<>> values;
  if (!slant::PrefStore::Parse(text, values)) return 0;
  std::map<std::string, std::int32_t, std::less<>> again;
  if (!slant::PrefStore::Parse(slant::PrefStore::Serialize(values), again) || again != values) std::abort();
  return 0;
}
