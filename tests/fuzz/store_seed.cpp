// store_seed.cpp - writes a store file as the game's store does, for the
// store fuzzer's seed corpus:   store_seed FILE
#include <cstdio>

#include "engine/key_value_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_seed FILE\n");
        return 2;
    }
    engine::KeyValueStore store(argv[1]);
    store.setInteger("LevelNo", 1);
    store.setInteger("stars", -12);
    store.setInteger("best", 2147483647);
    return store.flush() ? 0 : 1;
}
