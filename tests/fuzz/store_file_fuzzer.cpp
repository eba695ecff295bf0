// Store files and keys: whatever bytes a file holds, the values read from
// it are written so that they read back the same, whole, and every key
// read is one the store takes; and the same bytes taken as a key are either
// refused by the store or kept through a write and a read.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/key_value_store.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const engine::StoreReading reading = engine::readStoreText(bytes);
    const engine::StoreReading reread = engine::readStoreText(engine::storeText(reading.values));
    FUZZ_CHECK(reread.unreadable.empty(), "a written store reads whole");
    FUZZ_CHECK(reread.values == reading.values, "a written store reads back the same values");
    for (const auto& entry : reading.values)
        FUZZ_CHECK(engine::isValidStoreKey(entry.first), "read keys are valid");
    if (engine::isValidStoreKey(bytes)) {
        const std::map<std::string, int> one = {{bytes, 1}};
        const engine::StoreReading kept = engine::readStoreText(engine::storeText(one));
        FUZZ_CHECK(kept.unreadable.empty() && kept.values == one,
                   "a key the store takes survives a write and a read");
    }
    return 0;
}
