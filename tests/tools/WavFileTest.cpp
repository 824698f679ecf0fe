/*
 * Checks the wave reader and writer on bytes held in memory. One test sends samples through
 * serializeWav and parseWav and expects them back unchanged. The others build files with wave(),
 * which writes the fields of a WaveFields as they are, even when they make no sense. A refused
 * file must raise a ToolError whose message starts with the file's name.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tools/ToolCommand.h"
#include "tools/WavFile.h"

namespace orv {
namespace {

// Writes the low bytes first, as RIFF requires: 40 in four bytes becomes 40, 0, 0, 0.
void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// Copies exactly four characters, so "fmt " needs its blank.
void tag(std::vector<uint8_t>& out, const char* name) { out.insert(out.end(), name, name + 4); }

// The defaults describe a valid file, mono 16-bit PCM at 8000 Hz with the samples 1 and 2, so a
// test sets only what it is about.
struct WaveFields {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    std::vector<uint8_t> data = {1, 0, 2, 0};
    bool extensible = false;
    bool extraChunk = false;
};

// A wave file written field by field, so that each row can get one thing wrong.
std::vector<uint8_t> wave(const WaveFields& fields) {
    std::vector<uint8_t> body;
    tag(body, "WAVE");
    if (fields.extraChunk) {
        tag(body, "LIST");
        // The size leaves out the padding byte. A reader that skips 3 bytes instead of 4 would
        // miss the next chunk.
        put(body, 3, 4);
        body.insert(body.end(), {'a', 'b', 'c', 0});  // odd size, padded
    }
    tag(body, "fmt ");
    put(body, fields.extensible ? 40 : 16, 4);
    // 0xFFFE marks the extensible form, where the real format code comes later, at the start of
    // the sub-format.
    put(body, fields.extensible ? 0xFFFE : fields.format, 2);
    put(body, fields.channels, 2);
    put(body, fields.rate, 4);
    put(body, fields.rate * fields.channels * fields.bits / 8, 4);
    put(body, fields.channels * fields.bits / 8, 2);
    put(body, fields.bits, 2);
    if (fields.extensible) {
        // The extension has 2 + 4 + 16 bytes. With the 16 common ones and this size field, that
        // makes the 40 announced above.
        put(body, 22, 2);
        put(body, fields.bits, 2);
        put(body, 3, 4);
        put(body, fields.format, 2);
        body.insert(body.end(), 14, 0);
    }
    tag(body, "data");
    put(body, static_cast<uint32_t>(fields.data.size()), 4);
    body.insert(body.end(), fields.data.begin(), fields.data.end());
    std::vector<uint8_t> file;
    tag(file, "RIFF");
    // The RIFF size leaves out the tag and itself: 40 for the default fields, in a file of 48
    // bytes.
    put(file, static_cast<uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(WavFileTest, WrittenFilesReadBackUnchanged) {
    PcmSound sound;
    sound.channels = 2;
    sound.sampleRate = 44100;
    sound.samples = {0, -1, 32767, -32768, 1234, -4321};
    const auto bytes = tool::serializeWav(sound);
    // A 44-byte header and six samples of two bytes.
    EXPECT_EQ(bytes.size(), 44u + 12u);
    const PcmSound back = tool::parseWav(bytes, "x.wav");
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.sampleRate, 44100);
    EXPECT_EQ(back.samples, sound.samples);
}

TEST(WavFileTest, OtherChunksAndTheExtensibleFormAreAccepted) {
    WaveFields fields;
    fields.extraChunk = true;
    fields.extensible = true;
    const PcmSound sound = tool::parseWav(wave(fields), "x.wav");
    EXPECT_EQ(sound.samples, (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(sound.sampleRate, 8000);
}

TEST(WavFileTest, UnsupportedOrDamagedFilesAreRefusedByName) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Each call starts from fresh defaults, so the rows cannot affect one another.
    auto with = [](void (*change)(WaveFields&)) {
        WaveFields fields;
        change(fields);
        return wave(fields);
    };
    auto cut = wave({});
    // The data chunk still announces four bytes, but only one is left.
    cut.resize(cut.size() - 3);
    // The 24-bit and three-channel rows also resize the data to one whole frame, so that its
    // length is not a second fault.
    const Case cases[] = {
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF WAVE file"},
        {"8-bit", with([](WaveFields& s) { s.bits = 8; }), "only 16-bit PCM"},
        {"24-bit", with([](WaveFields& s) { s.bits = 24; s.data = {1, 2, 3}; }), "24 bits"},
        {"float", with([](WaveFields& s) { s.format = 3; }), "format 3"},
        {"three channels", with([](WaveFields& s) { s.channels = 3; s.data.resize(6); }), "3 channels"},
        {"extensible float", with([](WaveFields& s) { s.extensible = true; s.format = 3; }), "format 3"},
        {"rate zero", with([](WaveFields& s) { s.rate = 0; }), "sample rate"},
        {"data past the end", cut, "runs past the end"},
    };
    for (const auto& row : cases) {
        try {
            tool::parseWav(row.bytes, "in/bad.wav");
            ADD_FAILURE() << row.name << ": accepted";
        } catch (const tool::ToolError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("in/bad.wav: ", 0), 0u) << row.name << ": " << message;
            EXPECT_NE(message.find(row.message), std::string::npos) << row.name << ": " << message;
        }
    }
}

}  // namespace
}  // namespace orv
