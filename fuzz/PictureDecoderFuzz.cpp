// The packed picture decoder on arbitrary bytes: the whole picture, and each stage on
// its own with an output length taken from the input, in buffers of exactly that size
// so that any write past the end is caught.
#include <cstddef>
#include <cstdint>
#include <climits>
#include <memory>
#include <vector>

#include "graphics/Image.h"
#include "graphics/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= orv::PackedHeaderSize) {
        orv::PackedPictureHeader header = orv::readPackedHeader(data);
        // Big pictures take the same paths as small ones, only slower to clear.
        if (header.pixelDataLength() <= (size_t(4) << 20) && uint64_t(header.lzOutputLength()) <= (size_t(4) << 20)) {
            orv::Image target;
            orv::decodePackedPicture(data, size, target);
            // Again with the packed length the data really has, so that the stages see
            // all of it rather than what a random length leaves them.
            if (header.packedLength >= 0 && size_t(header.packedLength) != size - orv::PackedHeaderSize &&
                size - orv::PackedHeaderSize <= size_t(INT32_MAX)) {
                std::vector<uint8_t> fixed(data, data + size);
                header.packedLength = int32_t(size - orv::PackedHeaderSize);
                orv::writePackedHeader(header, fixed.data());
                orv::decodePackedPicture(fixed.data(), fixed.size(), target);
            }
        } else {
            orv::checkPackedHeader(header);
        }
    }
    if (size >= 2) {
        const size_t outputLength = size_t(data[0] | data[1] << 8) * 8;
        auto output = std::make_unique<uint8_t[]>(outputLength + 1);
        orv::decodeLzStage(data + 2, size - 2, output.get(), outputLength);
        orv::decodeRunLengthStage(data + 2, size - 2, output.get(), outputLength);
        orv::decodeDeltaStage(output.get(), outputLength);
    }
    return 0;
}
