#!/usr/bin/env python3
"""Synthesises the game's sounds and music from the JSON recipes in tools/sounds/.

Every clip shipped in assets/Audio/ is written by this tool from its recipe:

  tools/sounds/<Name>.json        -> assets/Audio/<Name>.wav        (a short mono effect)
  tools/sounds/music/<Name>.json  -> assets/Audio/Music/<Name>.ogg  (a music loop, Ogg Vorbis)

An effect recipe is a list of layers summed together, each an oscillator (sine, triangle,
square, saw, noise, pluck) with a pitch sweep, vibrato, an ADSR envelope and a resonant low-pass
and a high-pass filter that may sweep too -- the classic approach of retro sound-effect
generators -- then normalised to a peak level. A music recipe is a small step sequencer over the
same voices: a tempo, a number of bars and tracks of notes; the tails that run past the end wrap
round to the start so the loop joins without a seam.

  python3 tools/sound-synth.py               write every clip
  python3 tools/sound-synth.py Shot Tap      write only these
  python3 tools/sound-synth.py --check       check the shipped clips are what the recipes make
  python3 tools/sound-synth.py --wav DIR     also write the music as WAV into DIR (to listen)

Only the standard library is used; the Ogg files are encoded with oggenc (Debian's
vorbis-tools, installed by scripts/bootstrap). Each Ogg file carries the SHA-256 of the samples
it was encoded from, so --check does not need the encoder.
"""
import argparse
import hashlib
import json
import math
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECIPES = os.path.join(ROOT, "tools", "sounds")
ASSETS = os.path.join(ROOT, "assets", "Audio")
OGG_QUALITY = "1"
HASH_TAG = "CORVANE_PCM_SHA256"

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class Noise:
    """A small deterministic generator, so a recipe always renders the same samples."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0


def note_frequency(name):
    """'A4' -> 440.0, 'C#5', 'Eb3'."""
    pitch = NOTE_NAMES[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + pitch
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def envelope(t, length, env):
    """ADSR over a note of `length` seconds; release starts at the end of the note."""
    a = env.get("attack", 0.005)
    d = env.get("decay", 0.1)
    s = env.get("sustain", 0.0)
    r = env.get("release", 0.05)
    if t < 0:
        return 0.0
    if t < a:
        level = t / a
    elif t < a + d:
        level = 1.0 - (1.0 - s) * ((t - a) / d) ** env.get("curve", 1.0)
    else:
        level = s
    if t >= length:
        held = envelope_at_release(length, env)
        rt = t - length
        return held * max(0.0, 1.0 - rt / r) ** 2 if r > 0 else 0.0
    return level


def envelope_at_release(length, env):
    a = env.get("attack", 0.005)
    d = env.get("decay", 0.1)
    s = env.get("sustain", 0.0)
    if length < a:
        return length / a
    if length < a + d:
        return 1.0 - (1.0 - s) * ((length - a) / d) ** env.get("curve", 1.0)
    return s


def sweep(start, end, u, shape):
    if end is None:
        return start
    if shape == "linear":
        return start + (end - start) * u
    return start * (end / start) ** u  # exponential: even in pitch


def render_layer(layer, rate, out, offset, seed):
    """Adds one layer (a voice) into `out` starting at sample `offset`."""
    wave = layer.get("wave", "sine")
    length = layer["length"]
    env = layer.get("env", {})
    tail = env.get("release", 0.05)
    total = int((length + tail) * rate)
    gain = layer.get("gain", 1.0)
    f0 = layer.get("freq", 440.0)
    f1 = layer.get("freqEnd")
    shape = layer.get("sweep", "exp")
    vib = layer.get("vibrato")
    duty = layer.get("duty", 0.5)
    lp0 = layer.get("lowpass")
    lp1 = layer.get("lowpassEnd", lp0)
    res = layer.get("resonance", 0.0)
    hp = layer.get("highpass")
    arp = layer.get("arp", [])  # [[time, multiplier], ...]
    partials = layer.get("partials")  # [[ratio, gain], ...] for additive tones (bells)
    detune = layer.get("detune", 0.0)  # a second oscillator this many cents up
    noise = Noise(seed)
    phase = 0.0
    phase2 = 0.0
    phases = [0.0] * (len(partials) if partials else 0)
    # Filter state: a two-pole low-pass and a one-pole high-pass.
    ic1 = ic2 = 0.0
    hp_prev_in = hp_prev_out = 0.0
    hp_a = None
    if hp:
        rc = 1.0 / (2 * math.pi * hp)
        hp_a = rc / (rc + 1.0 / rate)
    # Karplus-Strong pluck: a burst of noise in a delay line, averaged as it goes round.
    ks = None
    if wave == "pluck":
        period = max(2, int(rate / f0))
        ks = [noise.next() for _ in range(period)]
        ks_i = 0
        damp = layer.get("damping", 0.996)
    noise_hold = 0.0
    noise_count = 0.0
    for i in range(total):
        t = i / rate
        u = min(1.0, t / length) if length > 0 else 1.0
        freq = sweep(f0, f1, u, shape)
        if arp:
            m = 1.0
            for at, mult in arp:
                if t >= at:
                    m = mult
            freq *= m
        if vib:
            freq *= 1.0 + vib["depth"] * math.sin(2 * math.pi * vib["rate"] * t)
        step = freq / rate
        if wave == "sine":
            x = math.sin(2 * math.pi * phase)
        elif wave == "triangle":
            x = 4.0 * abs(phase - 0.5) - 1.0
        elif wave == "square":
            x = 1.0 if phase < duty else -1.0
        elif wave == "saw":
            x = 2.0 * phase - 1.0
        elif wave == "noise":
            # Sample-and-hold noise: `freq` is how often a new value is drawn (a retro generator's
            # noise pitch); high values give hiss, low ones rumble.
            noise_count += step
            if noise_count >= 1.0 or i == 0:
                noise_count %= 1.0
                noise_hold = noise.next()
            x = noise_hold
        elif wave == "pluck":
            nxt = (ks_i + 1) % len(ks)
            x = ks[ks_i]
            ks[ks_i] = damp * 0.5 * (ks[ks_i] + ks[nxt])
            ks_i = nxt
        else:
            raise ValueError("unknown wave '%s'" % wave)
        if partials:
            x = 0.0
            for k, (ratio, pg) in enumerate(partials):
                phases[k] = (phases[k] + step * ratio) % 1.0
                x += pg * math.sin(2 * math.pi * phases[k])
        if detune:
            phase2 = (phase2 + step * 2 ** (detune / 1200.0)) % 1.0
            if wave == "saw":
                x = 0.5 * (x + 2.0 * phase2 - 1.0)
            elif wave == "square":
                x = 0.5 * (x + (1.0 if phase2 < duty else -1.0))
            else:
                x = 0.5 * (x + math.sin(2 * math.pi * phase2))
        phase = (phase + step) % 1.0
        if lp0:
            # A trapezoidal state-variable low-pass: stable at any cutoff, even while it sweeps.
            cutoff = sweep(lp0, lp1, u, "exp")
            g = math.tan(math.pi * min(cutoff, rate * 0.45) / rate)
            k = 1.414 * (1.0 - 0.9 * res)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
            v3 = x - ic2
            v1 = a1 * ic1 + a2 * v3
            v2 = ic2 + a2 * ic1 + a3 * v3
            ic1 = 2.0 * v1 - ic1
            ic2 = 2.0 * v2 - ic2
            x = v2
        if hp_a is not None:
            y = hp_a * (hp_prev_out + x - hp_prev_in)
            hp_prev_in = x
            hp_prev_out = y
            x = y
        x *= envelope(t, length, env) * gain
        j = offset + i
        if j < len(out):
            out[j] += x
        else:
            yield j, x  # past the end: the caller decides (music wraps)


def add_layer(layer, rate, out, offset, seed, wrap=False):
    for j, x in render_layer(layer, rate, out, offset, seed):
        if wrap:
            out[j % len(out)] += x


def normalise(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    k = peak / top
    return [s * k for s in samples]


def fade_edges(samples, rate, seconds=0.004):
    """A few milliseconds in and out, so no clip starts or ends with a click."""
    n = min(len(samples) // 2, int(seconds * rate))
    for i in range(n):
        g = i / n
        samples[i] *= g
        samples[-1 - i] *= g
    return samples


def echo(samples, rate, params):
    delay = int(params["delay"] * rate)
    fb = params.get("feedback", 0.3)
    mix = params.get("mix", 0.3)
    out = list(samples)
    buf = [0.0] * len(samples)
    for i in range(len(samples)):
        d = buf[i - delay] if i >= delay else 0.0
        buf[i] = samples[i] + d * fb
        out[i] = samples[i] + d * mix
    return out


def render_effect(recipe, seed):
    rate = recipe.get("rate", 22050)
    layers = recipe["layers"]
    end = 0.0
    for layer in layers:
        end = max(end, layer.get("start", 0.0) + layer["length"] + layer.get("env", {}).get("release", 0.05))
    total = int(end * rate) + 1
    if "echo" in recipe:
        total += int(recipe["echo"]["delay"] * rate * 4)
    out = [0.0] * total
    for k, layer in enumerate(layers):
        add_layer(layer, rate, out, int(layer.get("start", 0.0) * rate), seed + 7919 * k)
    if "echo" in recipe:
        out = echo(out, rate, recipe["echo"])
    out = normalise(out, recipe.get("peak", 0.7))
    return rate, fade_edges(out, rate)


def render_music(recipe, seed):
    """A step sequencer: each track plays its instrument on the notes of its pattern."""
    rate = recipe.get("rate", 22050)
    bpm = recipe["bpm"]
    steps_per_beat = recipe.get("stepsPerBeat", 4)
    step_seconds = 60.0 / bpm / steps_per_beat
    bars = recipe["bars"]
    steps_per_bar = steps_per_beat * recipe.get("beatsPerBar", 4)
    total_steps = bars * steps_per_bar
    total = int(round(total_steps * step_seconds * rate))
    out = [0.0] * total
    instruments = recipe["instruments"]
    voice_seed = seed
    for track in recipe["tracks"]:
        inst = instruments[track["instrument"]]
        pattern = " ".join(track["pattern"]).split() if isinstance(track["pattern"], list) else track["pattern"].split()
        repeat = track.get("repeat", 1)
        pattern = pattern * repeat
        if len(pattern) != total_steps and not track.get("cycle"):
            raise ValueError("track '%s' has %d steps, the loop has %d" % (track.get("name", "?"), len(pattern), total_steps))
        transpose = track.get("transpose", 0)
        gain = track.get("gain", 1.0)
        for step in range(total_steps):
            token = pattern[step % len(pattern)]
            if token in (".", "-"):
                continue
            # A note holds through the "-" steps after it.
            held = 1
            while held < total_steps and pattern[(step + held) % len(pattern)] == "-":
                held += 1
            chord = token.split("+")
            for name in chord:
                voice = dict(inst)
                if name == "x":
                    freq = inst.get("freq", 100.0)
                else:
                    freq = note_frequency(name) * 2 ** (transpose / 12.0)
                ratio = freq / inst.get("freq", freq)
                voice["freq"] = freq
                if "freqEnd" in inst:
                    voice["freqEnd"] = inst["freqEnd"] * ratio
                voice["length"] = inst.get("length", held * step_seconds * inst.get("hold", 0.9))
                voice["gain"] = inst.get("gain", 1.0) * gain * (1.0 / math.sqrt(len(chord)))
                voice_seed += 1
                add_layer(voice, rate, out, int(round(step * step_seconds * rate)), voice_seed, wrap=True)
    out = normalise(out, recipe.get("peak", 0.6))
    return rate, out


def pcm16(samples):
    return b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)


def wav_bytes(rate, samples):
    data = pcm16(samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    return header + data


def seed_of(name):
    return int(hashlib.sha256(name.encode()).hexdigest()[:8], 16)


def recipes():
    found = []
    for folder, kind in ((RECIPES, "effect"), (os.path.join(RECIPES, "music"), "music")):
        for file in sorted(os.listdir(folder)):
            if file.endswith(".json"):
                found.append((file[:-5], kind, os.path.join(folder, file)))
    return found


def target_of(name, kind):
    return os.path.join(ASSETS, "Music", name + ".ogg") if kind == "music" else os.path.join(ASSETS, name + ".wav")


def render(name, kind, path):
    with open(path) as f:
        recipe = json.load(f)
    if kind == "music":
        return render_music(recipe, seed_of(name))
    return render_effect(recipe, seed_of(name))


def encode_ogg(rate, samples, target):
    digest = hashlib.sha256(pcm16(samples)).hexdigest()
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with open(wav, "wb") as f:
            f.write(wav_bytes(rate, samples))
        try:
            subprocess.run(["oggenc", "--quiet", "-q", OGG_QUALITY, "--serial", "1", "--discard-comments",
                            "-c", "%s=%s" % (HASH_TAG, digest), "-o", target, wav], check=True)
        except FileNotFoundError:
            sys.exit("sound-synth: oggenc is missing (Debian's vorbis-tools; run scripts/bootstrap)")


def ogg_digest(file):
    with open(file, "rb") as f:
        data = f.read()
    tag = (HASH_TAG + "=").encode()
    at = data.find(tag)
    return data[at + len(tag): at + len(tag) + 64].decode() if at >= 0 else None


def main():
    parser = argparse.ArgumentParser(description="Synthesise the game's sounds from tools/sounds/.")
    parser.add_argument("names", nargs="*", help="only these recipes")
    parser.add_argument("--check", action="store_true", help="check the shipped clips match their recipes")
    parser.add_argument("--wav", metavar="DIR", help="also write the music loops as WAV into DIR")
    args = parser.parse_args()
    todo = [r for r in recipes() if not args.names or r[0] in args.names]
    if args.names and len(todo) != len(args.names):
        sys.exit("sound-synth: no recipe for %s" % ", ".join(set(args.names) - {r[0] for r in todo}))
    faults = 0
    os.makedirs(os.path.join(ASSETS, "Music"), exist_ok=True)
    for name, kind, path in todo:
        rate, samples = render(name, kind, path)
        target = target_of(name, kind)
        if args.check:
            if not os.path.exists(target):
                print("missing: %s (from %s)" % (os.path.relpath(target, ROOT), os.path.relpath(path, ROOT)))
                faults += 1
            elif kind == "music":
                if ogg_digest(target) != hashlib.sha256(pcm16(samples)).hexdigest():
                    print("differs from its recipe: %s" % os.path.relpath(target, ROOT))
                    faults += 1
            else:
                with open(target, "rb") as f:
                    if f.read() != wav_bytes(rate, samples):
                        print("differs from its recipe: %s" % os.path.relpath(target, ROOT))
                        faults += 1
            continue
        if kind == "music":
            encode_ogg(rate, samples, target)
            if args.wav:
                os.makedirs(args.wav, exist_ok=True)
                with open(os.path.join(args.wav, name + ".wav"), "wb") as f:
                    f.write(wav_bytes(rate, samples))
        else:
            with open(target, "wb") as f:
                f.write(wav_bytes(rate, samples))
        print("%-28s %6.2f s  %s" % (name, len(samples) / rate, os.path.relpath(target, ROOT)))
    if args.check:
        shipped = set()
        for folder in (ASSETS, os.path.join(ASSETS, "Music")):
            if os.path.isdir(folder):
                shipped |= {os.path.join(folder, f) for f in os.listdir(folder) if f.endswith((".wav", ".ogg"))}
        made = {target_of(n, k) for n, k, _ in recipes()}
        for stray in sorted(shipped - made):
            print("no recipe makes: %s" % os.path.relpath(stray, ROOT))
            faults += 1
        print("%d clips checked, %d faults" % (len(todo), faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
