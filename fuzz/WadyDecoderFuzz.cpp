// Every decode path of the WADY codecs on arbitrary bytes: whole effects, animation
// sounds, and a few seconds of the music stream with its loop wrap.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sound/WadyDecoder.h"
#include "sound/WadyMusicReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    orv::decodeEffect(bytes);
    orv::decodeAnimationSound(bytes);

    // Also with the entry size unknown, as for music carried by an animation stream.
    for (int64_t entrySize : {static_cast<int64_t>(size), int64_t{-1}}) {
        orv::MemoryMusicSource source(bytes);
        orv::WadyMusicReader reader;
        // High rates only make each input slower, not the code paths any different.
        if (!reader.open(source, 0, entrySize) || reader.blockSamples() > 2 * 48000) continue;
        std::vector<int16_t> block(reader.blockSamples());
        for (int second = 0; second < 4; ++second) reader.decodeBlock(block);
    }
    return 0;
}
