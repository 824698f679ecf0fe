// Sound archives for small test games: effects and music through the tool's encoders,
// voices through oggenc at test time.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "sound/SoundFixtures.h"
#include "support/TestGame.h"
#include "tools/ToolGame.h"
#include "tools/WadyEncoder.h"
#include "tools/WavFile.h"

namespace orv::test {

// A sound archive ("qv_se0.kvt", "qv_ogg1.kvt", "qv_bgm.kvt"...) in the game directory.
inline void writeSoundArchive(const TestGame& game, const std::string& file, const std::vector<tool::PackEntry>& entries) {
    tool::writeArchive(game.dir + "/" + file, IndexLayout::SizedName, 16, entries);
}

// A constant level for `ms` milliseconds at `rate`, mono: easy to recognise in a mix.
inline PcmSound levelSound(int16_t level, int rate, int ms) {
    PcmSound sound;
    sound.channels = 1;
    sound.sampleRate = rate;
    sound.samples.assign(static_cast<size_t>(rate) * ms / 1000, level);
    return sound;
}

inline std::vector<uint8_t> effectEntry(const PcmSound& sound) { return tool::encodeEffect(sound, "effect"); }

// `sound` as an Ogg Vorbis voice; nothing when oggenc is not installed.
inline std::optional<std::vector<uint8_t>> oggVoice(const PcmSound& sound) {
    if (!haveOggenc()) return std::nullopt;
    TempDir dir;
    const std::string wav = dir.path + "/voice.wav";
    const std::string ogg = dir.path + "/voice.ogg";
    tool::writeWav(wav, sound);
    const std::string command = "oggenc -Q -q 4 -o '" + ogg + "' '" + wav + "'";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return readWholeFile(ogg);
}

constexpr const char* NoOggencMessage = "oggenc (vorbis-tools) is not installed; voice playback untested";

}  // namespace orv::test
