// The music stream: a looping platform buffer of four one-second blocks, refilled block
// by block on each timer tick from the music codec's data, which goes on from the loop
// point with its stored decoder values when it ends. One stream at a time, from the
// music archive or from a running animation. Every operation does nothing while the
// output is not available.
#pragma once

#include <cstdint>

#include "archive/ArchiveSet.h"
#include "sound/WadyMusicReader.h"

namespace orv {

struct Engine;

// Allocates the stream's decoding buffer, once, when the output opens.
void allocateMusicBuffers(Engine& engine);

// Replaces any stream with the track of the music archive entry `hit`, at Vol3, fade
// over. False when the archive cannot be opened or the entry is no playable stream.
bool startMusicFromArchive(Engine& engine, const ArchiveHit& hit);
// Replaces any stream with the one whose "WADY" header lies at `headerPosition` of
// `source`, which the animation owns and must keep until stopAnimationMusic. Music from
// the archive is stopped first; a running fade goes on. False for a wrong header.
bool startAnimationMusic(Engine& engine, MusicByteSource& source, int64_t headerPosition);

// The timer tick: re-applies the output volume, steps a fade (stopping the music below
// -3000), refills every block the play position has left, sets the music volume.
void refillMusic(Engine& engine);
// Lowers the music by `step` hundredths of a decibel a tick until it stops.
void fadeOutMusic(Engine& engine, int32_t step);
// Stops and releases the stream, whatever its source, and closes the archive.
void stopMusic(Engine& engine);
// Stops the stream only when it is the animation's.
void stopAnimationMusic(Engine& engine);

}  // namespace orv
