// Store files and keys: any bytes are either refused or read as a store
// whose values written out read back the same; and the same bytes taken as
// a key are either refused by the store or kept through a write and a read.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/key_value_store.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int> values, reread;
    if (engine::parseStoreText(bytes, &values)) {
        FUZZ_CHECK(engine::parseStoreText(engine::storeText(values), &reread), "a written store reads");
        FUZZ_CHECK(reread == values, "a written store reads back the same values");
        for (const auto& entry : values)
            FUZZ_CHECK(engine::isValidStoreKey(entry.first), "read keys are valid");
    }
    if (engine::isValidStoreKey(bytes)) {
        const std::map<std::string, int> one = {{bytes, 1}};
        FUZZ_CHECK(engine::parseStoreText(engine::storeText(one), &reread) && reread == one,
                   "a key the store takes survives a write and a read");
    }
    return 0;
}
