// Ogg voice decoding from memory on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/OggVoice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orv::decodeOggVoice(std::span<const uint8_t>(data, size));
    return 0;
}
