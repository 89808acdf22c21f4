#!/usr/bin/env python3
"""Writes the program's own music and sound effects into this folder.

    python3 assets/Music/generate.py           writes them here
    python3 assets/Music/generate.py --check   fails if those here differ

Three short General MIDI tunes (start.mid, status.mid, lobby.mid) and two
wave effects (join.wav, leave.wav). Everything is composed here, note by
note, so we own every byte; the output is the same on every run, and the
generated files are committed beside this script.
"""

import math
import pathlib
import struct
import sys
import tempfile
import wave

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE  # where the files go; --check points it elsewhere
OUTPUTS = ["start.mid", "status.mid", "lobby.mid", "join.wav", "leave.wav"]
TICKS_PER_BEAT = 480
DRUMS = 9  # the General MIDI percussion channel (channel 10)

# Note numbers by name, octave 4 holding middle C (60).
_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'Bb4' -> 70."""
    step = _STEPS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "b#":
        step += -1 if rest[0] == "b" else 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


# --- Standard MIDI File writing ---------------------------------------------

def _var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def _track(events):
    """events: (tick, order, bytes); order puts note-offs before note-ons."""
    body = bytearray()
    now = 0
    for tick, _, data in sorted(events, key=lambda e: (e[0], e[1])):
        body += _var_len(tick - now) + data
        now = tick
    body += _var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def _ticks(beats):
    return round(beats * TICKS_PER_BEAT)


class Part:
    """One instrument on one channel: a list of (beat, beats, note, velocity)."""

    def __init__(self, channel, program=None, volume=100, reverb=40):
        self.channel = channel
        self.program = program
        self.volume = volume
        self.reverb = reverb
        self.notes = []

    def add(self, beat, beats, note, velocity=80):
        self.notes.append((beat, beats, note, velocity))

    def line(self, start, melody, velocity=80):
        """melody: (note name or None for a rest, beats) in a row."""
        beat = start
        for name, beats in melody:
            if name:
                self.add(beat, beats, n(name), velocity)
            beat += beats
        return beat

    def events(self):
        ch = self.channel
        setup = [(0, 0, bytes([0xB0 | ch, 7, self.volume])), (0, 0, bytes([0xB0 | ch, 91, self.reverb]))]
        if self.program is not None:
            setup.append((0, 0, bytes([0xC0 | ch, self.program])))
        notes = []
        for beat, beats, note, velocity in self.notes:
            notes.append((_ticks(beat), 2, bytes([0x90 | ch, note, velocity])))
            notes.append((_ticks(beat + beats) - 1, 1, bytes([0x80 | ch, note, 0])))
        return setup + notes


def write_midi(name, tempo_bpm, parts, title):
    tempo = round(60_000_000 / tempo_bpm)
    title_bytes = title.encode("ascii")
    conductor = [
        (0, 0, b"\xff\x03" + _var_len(len(title_bytes)) + title_bytes),
        (0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
        (0, 0, b"\xff\x58\x04\x04\x02\x18\x08"),
    ]
    tracks = [_track(conductor)] + [_track(p.events()) for p in parts]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS_PER_BEAT)
    (OUT / name).write_bytes(header + b"".join(tracks))


def chords(part, progression, beats_per_chord=4, velocity=60, start=0):
    for i, names in enumerate(progression):
        for name in names.split():
            part.add(start + i * beats_per_chord, beats_per_chord, n(name), velocity)


# --- The tunes ----------------------------------------------------------------

def start_tune():
    """A bright four-bar fanfare in C major for the splash window."""
    brass = Part(0, program=61, volume=80)  # brass section
    brass.line(0, [("G4", .5), ("C5", .5), ("E5", .5), ("G5", 1.5), ("E5", .5), ("G5", .5),
                   ("A5", 1.5), ("G5", .5), ("F5", 1), ("A5", 1),
                   ("G5", 1), ("F5", .5), ("E5", .5), ("D5", 1), ("B4", 1),
                   ("C5", 3)], velocity=92)
    strings = Part(1, program=48, volume=66)  # string ensemble
    chords(strings, ["C4 E4 G4", "F3 A3 C4 F4", "G3 B3 D4 G4", "C4 E4 G4 C5"], velocity=64)
    timpani = Part(2, program=47, volume=80)
    for bar, root in enumerate(["C3", "F2", "G2", "C3"]):
        timpani.add(bar * 4, 1, n(root), 96)
        timpani.add(bar * 4 + 2, 1, n(root), 70)
    timpani.add(12.5, .5, n("G2"), 80)
    return write_midi("start.mid", 112, [brass, strings, timpani], "Vintrel start")


def status_tune():
    """Calm celesta arpeggios in A minor while the status window waits."""
    celesta = Part(0, program=8, volume=115)
    progression = [("A4", "C5", "E5", "A5"), ("F4", "A4", "C5", "F5"),
                   ("C4", "E4", "G4", "C5"), ("G4", "B4", "D5", "G5")]
    for bar, tones in enumerate(progression):
        for i, index in enumerate([0, 1, 2, 3, 2, 1, 2, 1]):
            celesta.add(bar * 4 + i * .5, .5, n(tones[index]), 72 if i % 2 else 84)
    celesta.add(16, 4, n("A4"), 76)
    celesta.add(16, 4, n("E5"), 70)
    pad = Part(1, program=89, volume=88, reverb=70)  # warm pad
    chords(pad, ["A3 C4 E4", "F3 A3 C4", "C3 E3 G3 C4", "G3 B3 D4", "A3 C4 E4"], velocity=56)
    bass = Part(2, program=33, volume=105)  # fingered bass
    for bar, root in enumerate(["A2", "F2", "C2", "G2", "A2"]):
        bass.add(bar * 4, 2, n(root), 80)
        if bar < 4:
            bass.add(bar * 4 + 2, 2, n(root) + 7, 70)
    return write_midi("status.mid", 84, [celesta, pad, bass], "Vintrel status")


def lobby_tune():
    """An easy-going tune in F major for the lobby: F Dm Bb C, F Dm Gm C, F."""
    vibes = Part(0, program=11, volume=100)  # vibraphone
    vibes.line(0, [("A4", 1), ("C5", 1), ("F5", 1.5), ("E5", .5),
                   ("D5", 2), ("C5", 1), ("A4", 1),
                   ("Bb4", 1), ("D5", 1), ("F5", 1), ("D5", 1),
                   ("C5", 3), ("G4", 1),
                   ("A5", 1.5), ("G5", .5), ("F5", 1), ("C5", 1),
                   ("D5", 1), ("F5", 1), ("E5", 1), ("D5", 1),
                   ("Bb4", 1), ("D5", 1), ("C5", 1), ("E5", 1),
                   ("G5", 2), ("E5", 1), ("C5", 1),
                   ("F5", 4)], velocity=86)
    piano = Part(1, program=4, volume=72)  # electric piano
    progression = ["F3 A3 C4", "D3 F3 A3", "Bb2 D3 F3", "C3 E3 G3 Bb3",
                   "F3 A3 C4", "D3 F3 A3", "G3 Bb3 D4", "C3 E3 G3 Bb3", "F3 A3 C4 F4"]
    for bar, names in enumerate(progression):
        for offset in ([0, 1.5, 2.5] if bar < 8 else [0]):
            length = 1 if bar < 8 else 4
            for name in names.split():
                piano.add(bar * 4 + offset, length, n(name), 58)
    bass = Part(2, program=32, volume=92)  # acoustic bass
    for bar, root in enumerate(["F2", "D2", "Bb1", "C2", "F2", "D2", "G1", "C2", "F1"]):
        bass.add(bar * 4, 2 if bar < 8 else 4, n(root), 84)
        if bar < 8:
            bass.add(bar * 4 + 2, 1.5, n(root) + 7, 74)
            bass.add(bar * 4 + 3.5, .5, n(root) + 12, 66)
    drums = Part(DRUMS, volume=70, reverb=30)
    for bar in range(8):
        for eighth in range(8):
            drums.add(bar * 4 + eighth * .5, .25, 42, 44 if eighth % 2 else 54)  # closed hi-hat
        drums.add(bar * 4, .5, 36, 80)  # kick
        drums.add(bar * 4 + 2, .5, 36, 70)
        drums.add(bar * 4 + 1, .5, 37, 60)  # side stick
        drums.add(bar * 4 + 3, .5, 37, 60)
    drums.add(32, 2, 36, 84)
    drums.add(32, 4, 49, 70)  # crash
    return write_midi("lobby.mid", 100, [vibes, piano, bass, drums], "Vintrel lobby")


# --- Sound effects --------------------------------------------------------------

RATE = 22050


def bell(samples, start_s, freq, length_s, level):
    """Adds a soft bell tone: a sine with a little second partial, a short
    attack and an exponential decay."""
    first = int(start_s * RATE)
    for i in range(int(length_s * RATE)):
        t = i / RATE
        envelope = min(1.0, t / 0.004) * math.exp(-t * 7.0)
        value = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)
        if first + i < len(samples):
            samples[first + i] += level * envelope * value


def write_wave(name, tones, length_s):
    samples = [0.0] * int(length_s * RATE)
    for start_s, freq in tones:
        bell(samples, start_s, freq, length_s - start_s, 0.4)
    # A 10 ms fade at the very end, so the sound never stops on a click.
    fade = int(0.01 * RATE)
    for i in range(fade):
        samples[-1 - i] *= i / fade
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples)
    with wave.open(str(OUT / name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def effects():
    e5, b5 = 659.26, 987.77
    write_wave("join.wav", [(0.0, e5), (0.09, b5)], 0.6)   # rising: someone arrives
    write_wave("leave.wav", [(0.0, b5), (0.09, e5)], 0.6)  # falling: someone leaves


def generate():
    start_tune()
    status_tune()
    lobby_tune()
    effects()


def check():
    """True when the committed files are exactly what this script writes."""
    global OUT
    with tempfile.TemporaryDirectory() as folder:
        OUT = pathlib.Path(folder)
        generate()
        stale = [name for name in OUTPUTS
                 if not (HERE / name).exists() or (HERE / name).read_bytes() != (OUT / name).read_bytes()]
    for name in stale:
        print(f"{name} differs from what generate.py writes; run it and commit the result", file=sys.stderr)
    return not stale


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(0 if check() else 1)
    generate()
