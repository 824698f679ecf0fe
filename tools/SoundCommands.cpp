// orvante-tool's sound subcommands:
//   encode-wady --codec effect|music [--loop-start SAMPLE] IN.wav OUT
//   sound --game DIR NAME OUT.wav        a voice or effect decoded as it would play
//   music --game DIR N SECONDS OUT.wav   the music stream rendered, loops included
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "archive/ArchiveSet.h"
#include "platform/Files.h"
#include "sound/OggVoice.h"
#include "sound/WadyDecoder.h"
#include "sound/WadyMusicReader.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"
#include "tools/WadyEncoder.h"
#include "tools/WavFile.h"

namespace orv::tool {
namespace {

struct EncodeOptions {
    std::string codec;
    // Holds -1 while the option is absent, a value the parser's non-negative check keeps users
    // from passing. An explicit 0 can therefore be told from no option at all.
    int64_t loopStart = -1;
    std::string input;
    std::string output;
};

void runEncodeWady(const EncodeOptions& options) {
    // An explicit 0 is refused with the effect codec as well, since only -1 counts as not given.
    if (options.codec == "effect" && options.loopStart >= 0)
        throw CLI::ValidationError("--loop-start", "applies to the music codec only");
    const PcmSound sound = readWav(options.input);
    // IsMember has limited the codec to two words, so anything but "music" means effect here. The
    // clamp turns an absent loop start (-1) into 0, which loops the whole track.
    const std::vector<uint8_t> entry = options.codec == "music"
                                           ? encodeMusic(sound, std::max<int64_t>(options.loopStart, 0), options.input)
                                           : encodeEffect(sound, options.input);
    if (!writeFileAtomic(options.output, entry)) throw ToolError(options.output + ": cannot write the file");
}

// Constructing this static object registers the subcommand. The lambda returns before the command
// line is parsed, yet CLI11 keeps references to the option fields, so they live in a shared_ptr
// that the callback's copy keeps alive.
const ToolCommand encodeWady("encode-wady", [](CLI::App& app) {
    auto options = std::make_shared<EncodeOptions>();
    auto* command = app.add_subcommand("encode-wady", "encode a 16-bit PCM wave file as a WADY entry");
    command->add_option("--codec", options->codec, "effect (effect archives) or music (music archive)")
        ->required()
        ->check(CLI::IsMember({"effect", "music"}));
    command->add_option("--loop-start", options->loopStart, "music: the sample the stream loops back to (default 0)")
        ->check(CLI::NonNegativeNumber);
    command->add_option("IN.wav", options->input, "source wave file")->required();
    command->add_option("OUT", options->output, "entry file to write")->required();
    command->callback([options] { runEncodeWady(*options); });
});

// Compares addresses, not contents, so `archive` must point into this very ArchiveSet; a pointer
// into a copy of the set would never match.
bool isVoiceArchive(const ArchiveSet& archives, const ArchiveIndex* archive) {
    for (const auto& voices : archives.ogg)
        if (archive == &voices) return true;
    return false;
}

struct SoundOptions {
    GameOptions game;
    std::string name;
    std::string output;
};

// Takes its options by value because it rewrites the output path, leaving the parsed ones as they
// were.
void runSound(SoundOptions options) {
    // Must come before openGame, which changes the current directory; a relative output path would
    // otherwise land inside the game directory.
    options.output = absolutePath(options.output);
    const ArchiveSet archives = openGame(options.game);
    const ArchiveHit hit = archives.findSound(options.name);
    if (!hit) throw ToolError(options.name + ": no such sound in the voice or effect archives");
    const std::string where = hit.archive->path() + ": entry " + hit.entry().name;
    const auto bytes = readEntry(hit);
    if (!bytes) throw ToolError(hit.archive->path() + ": cannot open the archive");
    std::string error;
    const bool voice = isVoiceArchive(archives, hit.archive);
    // The archive that held the entry picks the decoder; neither the name nor the bytes are
    // examined for it.
    const auto sound = voice ? decodeOggVoice(*bytes, &error) : decodeEffect(*bytes, &error);
    if (!sound) throw ToolError(where + ": " + error);
    writeWav(options.output, *sound);
}

const ToolCommand soundCommand("sound", [](CLI::App& app) {
    auto options = std::make_shared<SoundOptions>();
    auto* command = app.add_subcommand("sound", "decode a voice or effect as it would play, to a wave file");
    options->game.addTo(*command);
    command->add_option("NAME", options->name, "sound name")->required();
    command->add_option("OUT.wav", options->output, "wave file to write")->required();
    command->callback([options] { runSound(*options); });
});

struct MusicOptions {
    GameOptions game;
    int number = 0;
    double seconds = 0;
    std::string output;
};

// Renders the stream as the ring of one-second blocks receives it: block after block,
// going on from the loop start with its stored values wherever the data ends.
PcmSound renderMusic(WadyMusicReader& reader, double seconds) {
    const size_t block = reader.blockSamples();
    // Rounds to whole frames before multiplying by the channels, so a stereo pair is never split.
    // With 88200 samples to a stereo block, 0.5 seconds gives 22050 frames and 44100 samples.
    const auto wanted = static_cast<size_t>(std::llround(seconds * static_cast<double>(block) / reader.channels())) *
                        static_cast<size_t>(reader.channels());
    PcmSound sound;
    sound.channels = reader.format().channels;
    sound.sampleRate = static_cast<int>(reader.format().sampleRate);
    // Rounds the length up to whole blocks, because decodeBlock is handed a full block each time.
    // 44100 wanted samples become one block of 88200, and the surplus is cut off after decoding.
    sound.samples.resize((wanted + block - 1) / block * block);
    // The order matters: the reader carries its position and decoder values from one block to the
    // next.
    for (size_t at = 0; at < sound.samples.size(); at += block)
        reader.decodeBlock(std::span<int16_t>(sound.samples).subspan(at, block));
    sound.samples.resize(wanted / sound.channels * sound.channels);
    return sound;
}

void runMusic(MusicOptions options) {
    // Resolved while the current directory is still the caller's, as in runSound.
    options.output = absolutePath(options.output);
    const ArchiveSet archives = openGame(options.game);
    const ArchiveHit hit = archives.findMusic(options.number);
    char name[16];
    // Pads to at least two digits: 7 gives M07 and 123 gives M123. The name serves the messages
    // only, since the lookup goes by number. The longest int needs 12 bytes with its M and
    // terminator, so 16 suffice.
    std::snprintf(name, sizeof name, "M%02d", options.number);
    if (!hit) throw ToolError(std::string("qv_bgm.kvt: no music entry ") + name);
    const std::string where = hit.archive->path() + ": entry " + name;
    InputFile file;
    if (!openEntry(hit, file)) throw ToolError(hit.archive->path() + ": cannot open the archive");
    // File, source and reader are declared in this order so that they are destroyed in reverse,
    // each outliving what is built on it.
    FileMusicSource source(file);
    WadyMusicReader reader;
    std::string error;
    if (!reader.open(source, hit.entry().offset, hit.entry().size, &error)) throw ToolError(where + ": " + error);
    writeWav(options.output, renderMusic(reader, options.seconds));
}

const ToolCommand musicCommand("music", [](CLI::App& app) {
    auto options = std::make_shared<MusicOptions>();
    auto* command = app.add_subcommand("music", "render the music stream for a number of seconds, to a wave file");
    options->game.addTo(*command);
    command->add_option("N", options->number, "music number (entry M%02d)")->required()->check(CLI::PositiveNumber);
    // The whole rendering is held in memory before it is written, so the upper limit of an hour
    // also bounds the buffer.
    command->add_option("SECONDS", options->seconds, "length to render")->required()->check(CLI::Range(0.001, 3600.0));
    command->add_option("OUT.wav", options->output, "wave file to write")->required();
    command->callback([options] { runMusic(*options); });
});

}  // namespace
}  // namespace orv::tool
