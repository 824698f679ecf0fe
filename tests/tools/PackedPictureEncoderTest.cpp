// Encode then decode gives the source back, with every stage choice, and the encoder
// uses each LZ code kind and the optional stages where they pay.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "graphics/PictureDecoder.h"
#include "tools/PackedPictureEncoder.h"
#include "tools/ToolCommand.h"

namespace orv {
namespace {

using Bytes = std::vector<uint8_t>;

// The kinds of code in an LZ stream, told apart by a flag bit and the code's first byte; see
// codeKinds.
enum class Kind { Literal, LiteralRun, Short, Medium, Long };

// Walks an LZ stream and names the kind of every code in it.
std::set<Kind> codeKinds(const Bytes& stream) {
    std::set<Kind> kinds;
    size_t in = 0;
    unsigned flags = 0, left = 0;
    while (in < stream.size()) {
        // One flag byte goes before each group of eight codes, and its highest bit belongs to the
        // first of them.
        if (left == 0) {
            flags = stream[in++];
            left = 8;
            // A flag byte with nothing behind it ends the stream, and without this check the read
            // below would pass the end.
            if (in >= stream.size()) break;
        }
        bool coded = flags & 0x80;
        flags <<= 1;
        --left;
        unsigned c = stream[in++];
        if (!coded) kinds.insert(Kind::Literal);
        else if (c < 0x80 && (c & 3) == 3) {
            // The upper bits hold the length less 9: first byte 0x03 stands for 9 plain bytes,
            // 0x7F for 31 + 9 = 40. They are skipped, as they are data and not codes.
            kinds.insert(Kind::LiteralRun);
            in += (c >> 2) + 9;
        } else if (c < 0x80) kinds.insert(Kind::Short);
        else if (c < 0xC0) {
            // A medium match has one more byte after this one and a long match two; a short match
            // is complete in its first byte.
            kinds.insert(Kind::Medium);
            in += 1;
        } else {
            kinds.insert(Kind::Long);
            in += 2;
        }
    }
    return kinds;
}

// Makes a test picture of the named kind; a name other than noise, gradient or flat gives the
// mixed scene.
Image pattern(const char* kind, int width, int height) {
    // Seeded from the size alone, so a picture is the same on each run and a failure can be
    // repeated.
    std::mt19937 random(width * 31 + height);
    Image image(width, height);
    std::string name = kind;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.row(y) + x * 3;
            if (name == "noise") {
                for (int k = 0; k < 3; ++k) p[k] = uint8_t(random());
            } else if (name == "gradient") {
                // Neighbouring pixels differ by a fixed step, so the differences repeat even where
                // the values do not.
                p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y);
            } else if (name == "flat") {
                p[0] = 10, p[1] = 20, p[2] = 30;
            } else {  // a painted scene: flat areas, gradients, stripes and noise
                bool sky = y < height / 2;
                p[0] = uint8_t(sky ? 200 - y / 2 : 40 + (x / 16) * 3);
                p[1] = uint8_t(sky ? 150 : ((x / 4 + y / 4) % 2 ? 90 : 60));
                // The upper half varies by 0 to 2; in the lower half about one pixel in 40 gets a
                // brighter speck.
                p[2] = uint8_t(sky ? 80 + (random() % 3) : 30 + (random() % 40 == 0 ? random() % 50 : 0));
            }
        }
    return image;
}

Bytes imageBytes(const Image& image) { return Bytes(image.data(), image.data() + image.byteCount()); }

TEST(PackedPictureEncoder, DecodingGivesTheSourceBackWithEveryStageChoice) {
    // The sizes include a single pixel, odd widths and an empty picture, so the stages also meet
    // very short and empty input.
    const struct {
        const char* kind;
        int width, height;
    } pictures[] = {{"noise", 1, 1}, {"noise", 7, 3}, {"gradient", 33, 17}, {"flat", 300, 90},
                    {"scene", 257, 129}, {"noise", 64, 64}, {"flat", 0, 0}};
    for (const auto& picture : pictures) {
        Image source = pattern(picture.kind, picture.width, picture.height);
        for (tool::PackedStages stages : {tool::PackedStages{false, false}, tool::PackedStages{true, false},
                                          tool::PackedStages{false, true}, tool::PackedStages{true, true}}) {
            SCOPED_TRACE(std::string(picture.kind) + " " + std::to_string(picture.width) + "x" +
                         std::to_string(picture.height) + " rle " + std::to_string(stages.runLength) + " delta " +
                         std::to_string(stages.delta));
            Bytes packed = tool::encodePackedPicture(source.view(), stages);
            // Starts at a size that none of the sources has, so the decoder must set the size
            // itself, even for the 0x0 picture.
            Image decoded(5, 5);
            PackedDecodeResult result = decodePackedPicture(packed.data(), packed.size(), decoded);
            ASSERT_EQ(result.status, PackedStatus::Decoded) << result.fault;
            ASSERT_EQ(decoded.width(), source.width());
            ASSERT_EQ(decoded.height(), source.height());
            ASSERT_EQ(imageBytes(decoded), imageBytes(source));
        }
    }
}

TEST(PackedPictureEncoder, UsesEveryLzCodeKind) {
    // Literals, 9..40-byte literal runs, and matches at short, medium and long distance.
    std::mt19937 random(1);
    Bytes data;
    auto noise = [&](size_t n) {
        for (size_t i = 0; i < n; ++i) data.push_back(uint8_t(random()));
    };
    // Random bytes seldom repeat, so this stretch should come out as literals and literal runs and
    // leaves a long past for the distant match.
    noise(2000);
    // The second and third 7 repeat the byte just before them.
    data.push_back(7), data.push_back(7), data.push_back(7);  // short: distance 1
    noise(5);
    data.insert(data.end(), data.end() - 600, data.end() - 590);  // medium: distance 600
    noise(3);
    data.insert(data.end(), data.begin() + 10, data.begin() + 300);  // long: far back
    Bytes stream = tool::encodeLzStage(data.data(), data.size());
    // The set must be equal, so the test fails if the encoder stops using one of the kinds, even
    // if the data still decodes.
    EXPECT_EQ(codeKinds(stream), (std::set<Kind>{Kind::Literal, Kind::LiteralRun, Kind::Short, Kind::Medium, Kind::Long}));
    // The decoder fills a buffer of known size, so the length must be set beforehand.
    Bytes decoded(data.size());
    StageResult result = decodeLzStage(stream.data(), stream.size(), decoded.data(), decoded.size());
    EXPECT_EQ(result.fault, StageFault::None);
    // The decoder must use up the whole stream: bytes left over would mean that the two sides
    // disagree on where it ends.
    EXPECT_EQ(result.consumed, stream.size());
    EXPECT_EQ(decoded, data);
}

TEST(PackedPictureEncoder, RunLengthStageRoundTripsEveryUnitSize) {
    std::mt19937 random(9);
    Bytes data;
    for (int block = 0; block < 200; ++block) {
        // Units are 1 to 4 bytes long. Each tenth block may repeat its unit up to 9000 times, the
        // others up to 20, so both short and very long runs are met.
        size_t unit = 1 + random() % 4, count = 1 + random() % (block % 10 == 0 ? 9000 : 20);
        Bytes value(unit);
        for (uint8_t& b : value) b = uint8_t(random());
        for (size_t i = 0; i < count; ++i) data.insert(data.end(), value.begin(), value.end());
        for (int i = 0; i < int(random() % 300); ++i) data.push_back(uint8_t(random()));
    }
    Bytes encoded = tool::encodeRunLengthStage(data.data(), data.size());
    // Equal bytes after decoding would not show that runs are used at all; the smaller size does.
    EXPECT_LT(encoded.size(), data.size());
    Bytes decoded(data.size());
    StageResult result = decodeRunLengthStage(encoded.data(), encoded.size(), decoded.data(), decoded.size());
    EXPECT_EQ(result.fault, StageFault::None);
    EXPECT_EQ(result.consumed, encoded.size());
    EXPECT_EQ(decoded, data);
}

TEST(PackedPictureEncoder, AddsTheOptionalStagesOnlyWhenTheyPay) {
    const struct {
        const char* kind;
        // The stages that the encoder is expected to choose when left to itself.
        bool runLength, delta;
    } cases[] = {{"noise", false, false}, {"gradient", true, true}};
    for (const auto& c : cases) {
        Image source = pattern(c.kind, 120, 80);
        Bytes packed = tool::encodePackedPicture(source.view());
        PackedPictureHeader header = readPackedHeader(packed.data());
        EXPECT_EQ(header.hasRunLengthStage(), c.runLength) << c.kind;
        EXPECT_EQ(header.hasDeltaStage(), c.delta) << c.kind;
        // The free choice must be no larger than any of the four fixed ones, so it has to be the
        // best and not merely a good guess.
        for (tool::PackedStages stages : {tool::PackedStages{false, false}, tool::PackedStages{true, false},
                                          tool::PackedStages{false, true}, tool::PackedStages{true, true}})
            EXPECT_LE(packed.size(), tool::encodePackedPicture(source.view(), stages).size()) << c.kind;
    }
}

TEST(PackedPictureEncoder, RefusesPicturesTheEngineWouldRefuse) {
    uint8_t pixel[3] = {};
    // The view claims 70000 pixels, 210000 bytes in a row, over a buffer of 3, so the refusal must
    // come from the size before any pixel is read.
    EXPECT_THROW(tool::encodePackedPicture(PixelView{pixel, 70000, 1, 210000}), tool::ToolError);
}

}  // namespace
}  // namespace orv
