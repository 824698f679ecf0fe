#!/usr/bin/env python3
"""Makes the demo's sounds into a game source folder, the way build-game wants them.

    make_sounds.py --scripts SCRIPT_DIR OUT_DIR

    voices/NAME.ogg       every line that follows a "*voice NAME" command in the scripts,
                          and NAMEX.ogg, the take without the hero's name, for lines that
                          call her by it;
                          spoken by espeak-ng (Japanese) and encoded by oggenc; Mina speaks
                          high and quick, her grandfather low and slow. SAMPLECV is the
                          settings dialog's voice test.
    effects/WAVE.wav      a breaking wave
    effects/DOOR.wav      a door creaking open
    effects/THUNDER.wav   a thunder clap with its rumble
    effects/loop/RAIN.wav steady rain whose end runs seamlessly into its start
    effects/SSE01.wav     the interface's confirm chime (two rising tones)
    effects/SSE03.wav     the interface's pick: a short soft tick
    music/01.wav          the lighthouse theme: a short intro, then a phrase that repeats
    music/01.loop         the sample where the repeat begins
    music/02.wav          the credits' tune: a slow phrase over held chords, looped whole
    music/02.loop         its loop start (0)

Everything but the voices is synthesised here with the standard library from fixed seeds,
and oggenc gets a fixed stream serial, so a rebuild writes the same bytes. An output is
only made again when what it is made from (its text or settings, and this file) changed:
the hash of those inputs is kept in OUT_DIR/.sound-hashes.json. Outputs that the scripts
no longer ask for are removed. Without espeak-ng or oggenc the voices are left out with a
warning and everything else is still made.
"""
import argparse
import array
import hashlib
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import wave

EFFECT_RATE = 22050
MUSIC_RATE = 22050
FULL = 32767

# espeak-ng reads kana but spells kanji out letter by letter, so each voiced line carries
# its reading. The key is the line as the script has it.
READINGS = {
    "「今夜も、灯りをともす時間ね」": "こんやも、あかりを ともす じかんね。",
    "「＄０、油は足りているか」": "みな、あぶらは たりているか。",
    "「ええ、おじいちゃん。今朝、村で買ってきたわ」": "ええ、おじいちゃん。けさ、むらで かってきたわ。",
    "「嵐が来る。今夜の灯りは、遠くまで届けねばならん」": "あらしがくる。こんやの あかりは、とおくまで とどけねばならん。",
    "「まかせて。この灯は、一度も消えたことがないんだから」": "まかせて。このひは、いちども きえたことが ないんだから。",
    "「雨戸を閉めておこう。今夜は長くなるぞ」": "あまどを しめておこう。こんやは ながくなるぞ。",
    "「おやすみなさい、おじいちゃん」": "おやすみなさい、おじいちゃん。",
    "「だいじょうぶ。この灯は、わたしが守る」": "だいじょうぶ。このひは、わたしが まもる。",
    "「いくつ買ってきた」": "いくつ かってきた。",
    "「一缶だけ。重くて、それ以上は持てなかったの」": "ひとかんだけ。おもくて、それいじょうは もてなかったの。",
    "「予備にもう一缶。嵐の夜は長いもの」": "よびに もうひとかん。あらしのよるは ながいもの。",
    "「えらいぞ。それでこそ灯台守の孫だ」": "えらいぞ。それでこそ とうだいもりの まごだ。",
    "「これでよし。あとは、おじいちゃんに報告ね」": "これでよし。あとは、おじいちゃんに ほうこくね。",
    "「夜番まで、まだ少しある。なにか話をしてやろう」": "よばんまで、まだ すこしある。なにか はなしを してやろう。",
    "「さあ、灯りの時間だ。今夜はふたりで見張ろう」": "さあ、あかりの じかんだ。こんやは ふたりで みはろう。",
    "「百年前、この岬には灯りがなかった。船はみな、岩に泣かされたものだ」":
        "ひゃくねんまえ、このみさきには あかりが なかった。ふねは みな、いわに なかされたものだ。",
    "「最初の灯台守は、わしのじいさまの、そのまたじいさまだ」":
        "さいしょの とうだいもりは、わしの じいさまの、そのまた じいさまだ。",
    "「日誌の貨物船か。あの船長は、この灯りを見て舵を切るんだよ」":
        "にっしの かもつせんか。あのせんちょうは、このあかりを みて かじを きるんだよ。",
    "「大嵐の夜、灯りが一度だけ消えた。わしは芯を手で支えて、朝まで守った」":
        "おおあらしの よる、あかりが いちどだけ きえた。わしは しんを てで ささえて、あさまで まもった。",
    "「手で……。わたしも、そのやり方を覚えておくわ」": "てで。わたしも、そのやりかたを おぼえておくわ。",
    "「話はまた今度だ。少し目を閉じておこう」": "はなしは また こんどだ。すこし めを とじておこう。",
    "「あわてるな、＄０。火はまた点ければいい」": "あわてるな、みな。ひは また つければいい。",
    "「……点いた！　船は、気づいてくれたかしら」": "ついた！ ふねは、きづいてくれたかしら。",
    "「夜が明けたな。よく守った」": "よがあけたな。よく まもった。",
}

# espeak-ng settings per speaker: pitch (0-99) and words per minute.
# The hero's lines carry the name she was given (＄０); the voice is hers whatever it is.
SPEAKERS = {
    "ミナ": {"pitch": 78, "speed": 150},
    "＄０": {"pitch": 78, "speed": 150},
    "祖父": {"pitch": 18, "speed": 120},
}
# Lines that call the hero by her name have a second take without it, NAMEX, which the
# engine plays once the player has named her differently.
RENAMED_READINGS = {
    "「＄０、油は足りているか」": "あぶらは たりているか。",
    "「あわてるな、＄０。火はまた点ければいい」": "あわてるな。ひは また つければいい。",
}
SAMPLE_VOICE = ("SAMPLECV", "ミナ", "こえの おおきさは、このくらいで いいかな。")


# --- Bookkeeping -------------------------------------------------------------------------

class Outputs:
    """Remembers which outputs are current, by the hash of their inputs."""

    def __init__(self, root):
        self.root = root
        self.path = os.path.join(root, ".sound-hashes.json")
        try:
            with open(self.path, encoding="utf-8") as f:
                self.hashes = json.load(f)
        except (OSError, ValueError):
            self.hashes = {}
        with open(os.path.abspath(__file__), "rb") as f:
            self.own = hashlib.sha256(f.read()).hexdigest()
        self.made = {}

    def make(self, relative, inputs, writer):
        """Calls writer(path) unless `relative` already holds what `inputs` make."""
        key = hashlib.sha256((self.own + "\0" + repr(inputs)).encode("utf-8")).hexdigest()
        path = os.path.join(self.root, relative)
        if not (self.hashes.get(relative) == key and os.path.isfile(path)):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            writer(path)
        self.made[relative] = key

    def finish(self):
        for folder in ("voices", "effects", os.path.join("effects", "loop"), "music"):
            folder_path = os.path.join(self.root, folder)
            if not os.path.isdir(folder_path):
                continue
            for name in os.listdir(folder_path):
                relative = os.path.join(folder, name)
                if os.path.isfile(os.path.join(self.root, relative)) and relative not in self.made:
                    os.remove(os.path.join(self.root, relative))
        with open(self.path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(self.made, f, indent=1, sort_keys=True)
        os.replace(self.path + ".tmp", self.path)


def write_wav(path, rate, channels, samples):
    """samples: floats in -1..1, interleaved when stereo; written as 16-bit PCM."""
    data = array.array("h", (max(-FULL, min(FULL, int(round(s * FULL)))) for s in samples))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path + ".tmp", "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())
    os.replace(path + ".tmp", path)


# --- Voices ------------------------------------------------------------------------------

COMMAND = re.compile(r"^\*voice\s+(\S+)")


def voiced_lines(script_dir):
    """(name, speaker, text) for every voice command, in file and line order."""
    found = []
    for file_name in sorted(os.listdir(script_dir)):
        if not file_name.endswith(".txt"):
            continue
        with open(os.path.join(script_dir, file_name), encoding="utf-8") as f:
            speaker, pending = None, None
            for line in f.read().splitlines():
                match = COMMAND.match(line)
                if match:
                    pending = match.group(1).upper()
                elif line.startswith(">"):
                    speaker = line[1:].strip()
                elif pending and line and line[0] not in "*@;:!=\\{}":
                    found.append((pending, speaker, line))
                    pending = None
    return found


def make_voice(path, speaker, reading):
    settings = SPEAKERS.get(speaker, {"pitch": 50, "speed": 140})
    with tempfile.TemporaryDirectory() as temp:
        spoken = os.path.join(temp, "spoken.wav")
        subprocess.run(["espeak-ng", "-v", "ja", "-p", str(settings["pitch"]), "-s", str(settings["speed"]),
                        "-w", spoken, reading], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["oggenc", "-Q", "--serial", "1", "-q", "3", "-o", path + ".tmp", spoken], check=True)
    os.replace(path + ".tmp", path)


def make_voices(outputs, script_dir):
    missing = [tool for tool in ("espeak-ng", "oggenc") if shutil.which(tool) is None]
    if missing:
        print("warning: %s not installed; the demo is built without voices" % " and ".join(missing), file=sys.stderr)
        return
    names = set()
    for name, speaker, text in voiced_lines(script_dir) + [SAMPLE_VOICE]:
        if name in names:
            continue
        names.add(name)
        reading = READINGS.get(text, text)
        if name != SAMPLE_VOICE[0] and text not in READINGS:
            print("warning: no reading for the line of %s; espeak-ng reads it as written" % name, file=sys.stderr)
        outputs.make(os.path.join("voices", name + ".ogg"), ("voice", speaker, reading),
                     lambda path, s=speaker, r=reading: make_voice(path, s, r))
        if text in RENAMED_READINGS:
            renamed = RENAMED_READINGS[text]
            outputs.make(os.path.join("voices", name + "X.ogg"), ("voice", speaker, renamed),
                         lambda path, s=speaker, r=renamed: make_voice(path, s, r))


# The card battle's lines: "battle_00_" + the heroine's code + the line's number. Mina
# has twelve lines (skills 1-8, victory 9, attack 10, hurt 11, down 12), the others
# eight (skills 1-4, attack 5, victory 6, hurt 7, down 8). On the stormy night Mina fights
# with her fifth skill set, whose skills speak lines 1, 2, 6 and 7: the lines of her other
# sets (3, 4, 5 and 8) are not made, since nothing in the demo could play them.
MINA_UNUSED_LINES = {3, 4, 5, 8}
BATTLE_HEROINES = [("min", 78, 150), ("har", 70, 165), ("sor", 60, 140), ("nag", 85, 135), ("umi", 66, 155)]
MINA_BATTLE_LINES = ["ひかりよ、とどけ！", "まもって！", "みんな、げんきを だして！", "かぜを よんで！",
                     "みんなで ふせぐの！", "あらしの ちからを けずるわ！", "ちからが わいてくる！",
                     "いっきに いくわ！", "あらしが やんだ！", "えい！", "きゃっ！", "もう、だめ……"]
OTHER_BATTLE_LINES = ["まかせて！", "いくよ！", "それっ！", "みんな、まもるよ！", "やあっ！",
                      "やったね！", "いたっ！", "ごめん……"]


def make_battle_voices(outputs):
    if any(shutil.which(tool) is None for tool in ("espeak-ng", "oggenc")):
        return
    for index, (code, pitch, speed) in enumerate(BATTLE_HEROINES):
        speaker = "battle " + code
        SPEAKERS.setdefault(speaker, {"pitch": pitch, "speed": speed})
        for line, reading in enumerate(MINA_BATTLE_LINES if index == 0 else OTHER_BATTLE_LINES, start=1):
            if index == 0 and line in MINA_UNUSED_LINES:
                continue
            name = "battle_00_%s%03d" % (code, line)
            outputs.make(os.path.join("voices", name + ".ogg"), ("voice", speaker, reading),
                         lambda path, s=speaker, r=reading: make_voice(path, s, r))


# --- Effects -----------------------------------------------------------------------------

def lowpass(samples, amount):
    """One-pole low-pass; amount near 0 keeps only the lows."""
    out, level = [], 0.0
    for s in samples:
        level += amount * (s - level)
        out.append(level)
    return out


def noise(count, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def wave_crash():
    count = int(EFFECT_RATE * 2.6)
    hiss = noise(count, 11)
    body = lowpass(hiss, 0.08)
    out = []
    for i in range(count):
        t = i / EFFECT_RATE
        swell = min(1.0, t / 0.35) ** 2 * math.exp(-max(0.0, t - 0.35) * 1.6)
        # The crest hisses brightly, then the water drains back dull.
        bright = math.exp(-max(0.0, t - 0.3) * 4.0)
        out.append(swell * (body[i] * 2.2 + hiss[i] * 0.35 * bright))
    return normalise(out, 0.8)


def door_creak():
    count = int(EFFECT_RATE * 1.4)
    rng = random.Random(23)
    out, phase = [], 0.0
    for i in range(count):
        t = i / EFFECT_RATE
        # The hinge sticks and slips: a wandering pitch with a ragged pulse.
        pitch = 310 + 90 * math.sin(t * 2.3) + 25 * math.sin(t * 17.0)
        phase = (phase + pitch / EFFECT_RATE) % 1.0
        saw = 2.0 * phase - 1.0
        grain = 0.55 + 0.45 * math.sin(t * 2 * math.pi * 23) + rng.uniform(-0.2, 0.2)
        envelope = min(1.0, t / 0.08) * min(1.0, (1.4 - t) / 0.25)
        out.append(saw * grain * envelope)
    return normalise(lowpass(out, 0.35), 0.6)


def thunder():
    count = int(EFFECT_RATE * 3.5)
    raw = noise(count, 37)
    crack = lowpass(raw, 0.5)
    rumble = lowpass(lowpass(raw, 0.03), 0.05)
    rng = random.Random(41)
    rolls = [rng.uniform(0.3, 2.6) for _ in range(5)]
    out = []
    for i in range(count):
        t = i / EFFECT_RATE
        snap = math.exp(-t * 9.0)
        roll = sum(math.exp(-abs(t - r) * 3.0) for r in rolls) * 0.4 + math.exp(-t * 0.9)
        out.append(crack[i] * snap + rumble[i] * 14.0 * roll * min(1.0, t / 0.05))
    return normalise(out, 0.9)


def rain_loop():
    length = int(EFFECT_RATE * 4.0)
    fade = int(EFFECT_RATE * 0.5)
    total = length + fade
    rng = random.Random(53)
    hiss = lowpass(noise(total, 59), 0.45)
    drops = [0.0] * total
    for _ in range(900):
        at, size = rng.randrange(total), rng.uniform(0.2, 1.0)
        for k in range(min(60, total - at)):
            drops[at + k] += size * math.exp(-k / 9.0) * (1 if k % 2 == 0 else -1)
    raw = [hiss[i] * 0.7 + drops[i] * 0.25 for i in range(total)]
    # The head is crossfaded with what follows the end, so the end flows into the start.
    out = raw[:length]
    for i in range(fade):
        w = i / fade
        out[i] = raw[i] * w + raw[length + i] * (1.0 - w)
    return normalise(out, 0.5)


def tone_blips(notes, seconds_each, level):
    """Short sine blips with a quick attack and decay, one after the other."""
    out = []
    per = int(EFFECT_RATE * seconds_each)
    for freq in notes:
        for i in range(per):
            t = i / EFFECT_RATE
            envelope = min(1.0, t / 0.004) * math.exp(-t * 18.0)
            out.append(level * envelope * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)))
    return normalise(out, level)


def confirm_chime():
    return tone_blips((880.0, 1320.0), 0.12, 0.5)


def pick_tick():
    return tone_blips((1500.0,), 0.05, 0.35)


def battle_sound(number):
    """The card battle's short effects: a sweep of pitch over a little noise, each number
    its own pitch and length, so that every sound is told apart."""
    rng = random.Random(number)
    seconds = 0.18 + (number % 5) * 0.06
    count = int(EFFECT_RATE * seconds)
    start, end = 220 + 37 * (number % 17), 220 + 53 * ((number * 7) % 19)
    grit = 0.5 if number in (63, 66, 67) else 0.1
    out, phase = [], 0.0
    for i in range(count):
        t = i / count
        phase = (phase + (start + (end - start) * t) / EFFECT_RATE) % 1.0
        tone = math.sin(2 * math.pi * phase) + 0.3 * math.sin(4 * math.pi * phase)
        out.append((tone * (1 - grit) + rng.uniform(-1, 1) * grit) * min(1.0, t * 30) * (1 - t) ** 1.5)
    return normalise(out, 0.7)


# se17 is the all-round guard's, a skill of sets the demo's Mina does not fight with.
BATTLE_SOUNDS = list(range(50, 64)) + [66, 67, 70]

EFFECTS = {
    **{os.path.join("effects", "se%02d.wav" % n): (lambda n=n: battle_sound(n)) for n in BATTLE_SOUNDS},
    os.path.join("effects", "WAVE.wav"): wave_crash,
    os.path.join("effects", "DOOR.wav"): door_creak,
    os.path.join("effects", "THUNDER.wav"): thunder,
    os.path.join("effects", "loop", "RAIN.wav"): rain_loop,
    os.path.join("effects", "SSE01.wav"): confirm_chime,
    os.path.join("effects", "SSE03.wav"): pick_tick,
}


def make_effects(outputs):
    for relative, synth in EFFECTS.items():
        outputs.make(relative, ("effect", relative),
                     lambda path, s=synth: write_wav(path, EFFECT_RATE, 1, s()))


# --- Music -------------------------------------------------------------------------------

TABLE_SIZE = 2048
BEAT = 0.55  # seconds: an unhurried waltz, the whole theme under half a minute
# A-minor pentatonic-flavoured phrase; each note is (semitones above A4 or None, beats).
INTRO_BEATS = 6
MELODY = [
    (0, 2), (3, 1), (5, 2), (7, 1), (10, 3), (7, 3),
    (5, 2), (3, 1), (0, 2), (-2, 1), (0, 6),
    (3, 2), (5, 1), (7, 2), (12, 1), (10, 3), (7, 3),
    (5, 2), (7, 1), (3, 2), (2, 1), (0, 6),
]
# One chord root per bar of three beats (semitones above A2), under the repeat.
CHORDS = [0, 0, 5, 5, 3, 3, 7, 7, 0, 0, 5, 5, 3, 7, 0, 0]


def frequency(semitones, base):
    return base * 2.0 ** (semitones / 12.0)


def timbre(partials):
    table = [sum(level * math.sin(2 * math.pi * k * i / TABLE_SIZE) for k, level in partials)
             for i in range(TABLE_SIZE)]
    return normalise(table, 1.0)


def add_note(mix, start, loop_start, freq, seconds, table, level, pan, attack, decay):
    """Adds a note to the stereo mix; what runs past the end wraps into the repeat, so the
    loop point is seamless."""
    frames = len(mix) // 2
    count = int(seconds * MUSIC_RATE)
    step = freq * TABLE_SIZE / MUSIC_RATE
    left, right = level * math.cos(pan * math.pi / 2), level * math.sin(pan * math.pi / 2)
    fall = math.exp(-1.0 / (decay * MUSIC_RATE))
    release = int(0.08 * MUSIC_RATE)
    attack_frames = max(1, int(attack * MUSIC_RATE))
    phase, gain = 0.0, 1.0
    for i in range(count):
        envelope = gain * min(1.0, i / attack_frames) * min(1.0, (count - i) / release)
        value = table[int(phase) % TABLE_SIZE] * envelope
        at = start + i
        if at >= frames:
            at = loop_start + (at - frames) % (frames - loop_start)
        mix[2 * at] += value * left
        mix[2 * at + 1] += value * right
        phase += step
        gain *= fall


def theme():
    flute = timbre([(1, 1.0), (2, 0.25), (3, 0.12), (4, 0.04)])
    harp = timbre([(1, 1.0), (2, 0.5), (3, 0.2), (5, 0.08)])
    bass = timbre([(1, 1.0), (2, 0.3)])
    loop_beats = sum(beats for _, beats in MELODY)
    loop_start = int(INTRO_BEATS * BEAT * MUSIC_RATE)
    frames = loop_start + int(loop_beats * BEAT * MUSIC_RATE)
    mix = [0.0] * (2 * frames)
    beat_frames = BEAT * MUSIC_RATE
    # The intro: the harp alone, rising through the home chord.
    for k, semis in enumerate([0, 3, 7, 12, 7, 3]):
        add_note(mix, int(k * beat_frames), loop_start, frequency(semis, 220.0), BEAT * 2, harp, 0.18, 0.7, 0.005, 0.6)
    at = loop_start
    for semis, beats in MELODY:
        add_note(mix, at, loop_start, frequency(semis, 440.0), beats * BEAT, flute, 0.22, 0.35, 0.06, 1.8)
        at += int(beats * beat_frames)
    for bar, root in enumerate(CHORDS):
        bar_start = loop_start + int(bar * 3 * beat_frames)
        add_note(mix, bar_start, loop_start, frequency(root, 110.0), 3 * BEAT, bass, 0.2, 0.5, 0.02, 1.5)
        for k, semis in enumerate((root, root + 7, root + 12)):
            add_note(mix, bar_start + int(k * beat_frames), loop_start, frequency(semis + 3 * (k == 1), 220.0),
                     BEAT * 1.5, harp, 0.12, 0.7, 0.005, 0.5)
    return normalise(mix, 0.7), loop_start


# The credits' tune: slower, the whole phrase repeating from its start.
CREDITS_BEAT = 0.7
CREDITS_MELODY = [
    (7, 2), (5, 1), (3, 3), (0, 3), (3, 2), (5, 1), (7, 6),
    (10, 2), (7, 1), (5, 3), (3, 3), (5, 2), (3, 1), (0, 6),
]
CREDITS_CHORDS = [0, 0, 5, 5, 3, 3, 7, 7, 0, 5, 7, 0]


def credits_tune():
    flute = timbre([(1, 1.0), (2, 0.2), (3, 0.1)])
    pad = timbre([(1, 1.0), (2, 0.4), (3, 0.15), (4, 0.05)])
    beat_frames = CREDITS_BEAT * MUSIC_RATE
    frames = int(sum(beats for _, beats in CREDITS_MELODY) * beat_frames)
    mix = [0.0] * (2 * frames)
    at = 0
    for semis, beats in CREDITS_MELODY:
        add_note(mix, at, 0, frequency(semis, 440.0), beats * CREDITS_BEAT, flute, 0.2, 0.4, 0.08, 1.6)
        at += int(beats * beat_frames)
    for bar, root in enumerate(CREDITS_CHORDS):
        start = int(bar * 3 * beat_frames)
        for k, semis in enumerate((root, root + 7, root + 15)):
            add_note(mix, start, 0, frequency(semis, 110.0 * (1 + k)), 3 * CREDITS_BEAT, pad, 0.1, 0.3 + 0.2 * k,
                     0.3, 1.2)
    return normalise(mix, 0.6)


def make_music(outputs):
    def write_loop(path):
        with open(path + ".tmp", "w", encoding="ascii") as f:
            f.write("%d\n" % int(INTRO_BEATS * BEAT * MUSIC_RATE))
        os.replace(path + ".tmp", path)
    outputs.make(os.path.join("music", "01.wav"), ("music", 1),
                 lambda path: write_wav(path, MUSIC_RATE, 2, theme()[0]))
    outputs.make(os.path.join("music", "01.loop"), ("music loop", 1), write_loop)
    outputs.make(os.path.join("music", "02.wav"), ("music", 2),
                 lambda path: write_wav(path, MUSIC_RATE, 2, credits_tune()))

    def write_credits_loop(path):
        with open(path + ".tmp", "w", encoding="ascii") as f:
            f.write("0\n")
        os.replace(path + ".tmp", path)
    outputs.make(os.path.join("music", "02.loop"), ("music loop", 2), write_credits_loop)


def main():
    parser = argparse.ArgumentParser(description="Makes the demo's voices, effects and music.")
    parser.add_argument("--scripts", required=True, help="the demo's script folder")
    parser.add_argument("out_dir", help="the game source folder to write into")
    args = parser.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    outputs = Outputs(args.out_dir)
    make_voices(outputs, args.scripts)
    make_battle_voices(outputs)
    make_effects(outputs)
    make_music(outputs)
    outputs.finish()


if __name__ == "__main__":
    main()
