#!/usr/bin/env python3
"""Synthesises the game's short sound clips as mono 16-bit 22050 Hz WAV files.

Every clip is made here from sine waves, filtered noise and envelopes, with a fixed-seed
generator, so running the script again writes the same bytes. Clips meant to loop (footsteps,
running, alarm, heartbeat, drone) fade to silence at both ends or hold whole periods, so the loop
has no click.

    python3 tools/audio/synth_clips.py [output folder, default assets/audio]
"""

import math
import os
import struct
import sys
import wave

RATE = 22050


class Noise:
    """A small linear congruential generator: the same numbers on every Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def lowpass(samples, amount):
    """One-pole low-pass: amount near 1 keeps only the deep part."""
    out, y = [], 0.0
    for x in samples:
        y = y * amount + x * (1 - amount)
        out.append(y)
    return out


def add(into, sound, at_seconds, gain=1.0):
    start = int(at_seconds * RATE)
    for i, x in enumerate(sound):
        if start + i < len(into):
            into[start + i] += x * gain
    return into


def decay(seconds, rate, attack=0.002):
    n = int(seconds * RATE)
    a = max(1, int(attack * RATE))
    return [min(1.0, i / a) * math.exp(-rate * i / RATE) for i in range(n)]


def thump(seed, seconds, depth, body_hz, gain):
    """A soft impact: low-passed noise burst over a falling sine."""
    noise = Noise(seed)
    env = decay(seconds, 28.0)
    burst = lowpass([noise.next() for _ in env], depth)
    out = []
    for i, e in enumerate(env):
        t = i / RATE
        hz = body_hz * (1.0 - 0.4 * t / seconds)
        out.append(e * (0.7 * burst[i] * 6 + 0.5 * math.sin(2 * math.pi * hz * t)) * gain)
    return out


def typing_click():
    noise = Noise(7)
    env = decay(0.035, 160.0, 0.0005)
    hp = [noise.next() for _ in env]
    return [e * (0.5 * hp[i] + 0.3 * math.sin(2 * math.pi * 2400 * i / RATE)) for i, e in enumerate(env)]


def switch_click():
    noise = Noise(11)
    out = silence(0.09)
    for at, gain in ((0.0, 0.8), (0.012, 0.45)):
        env = decay(0.03, 220.0, 0.0003)
        click = [e * (noise.next() * 0.6 + 0.4 * math.sin(2 * math.pi * 3200 * i / RATE)) for i, e in enumerate(env)]
        add(out, click, at, gain)
    return out


def footsteps():
    """Two steps in one second: a walking loop."""
    out = silence(1.0)
    add(out, thump(21, 0.22, 0.92, 90, 0.9), 0.05)
    add(out, thump(22, 0.22, 0.9, 100, 0.8), 0.55)
    return out


def running():
    """Two quicker, harder steps in 0.64 s: a running loop."""
    out = silence(0.64)
    add(out, thump(31, 0.16, 0.85, 110, 1.0), 0.02)
    add(out, thump(32, 0.16, 0.83, 120, 0.95), 0.34)
    return out


def alarm():
    """A phone alarm: two bursts of a bright two-tone beep, then a pause; 1.6 s, loops."""
    out = silence(1.6)
    for start in (0.0, 0.2, 0.6, 0.8):
        n = int(0.14 * RATE)
        for i in range(n):
            t = i / RATE
            env = min(1.0, i / 80.0, (n - i) / 80.0)
            tone = math.sin(2 * math.pi * 1760 * t) * 0.6 + math.sin(2 * math.pi * 2637 * t) * 0.25
            out[int(start * RATE) + i] += env * tone * 0.55
    return out


def door_bang():
    """Three heavy blows on a wooden door, the wood ringing a little after each."""
    out = silence(1.5)
    for k, at in enumerate((0.0, 0.42, 0.8)):
        blow = thump(41 + k, 0.4, 0.8, 70, 1.0)
        ring = [e * math.sin(2 * math.pi * 180 * i / RATE) * 0.25 for i, e in enumerate(decay(0.4, 9.0))]
        add(out, blow, at)
        add(out, ring, at)
    return out


def heartbeat():
    """Lub-dub once a second (60 beats a minute); loops."""
    out = silence(1.0)
    for at, hz, gain in ((0.05, 55, 1.0), (0.3, 48, 0.7)):
        n = int(0.16 * RATE)
        beat = [math.sin(math.pi * i / n) ** 2 * math.sin(2 * math.pi * hz * i / RATE) for i in range(n)]
        add(out, beat, at, gain * 0.9)
    return out


def drone():
    """A low, slowly breathing ambience of 2 s; every part repeats a whole number of times."""
    seconds = 2.0
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        breath = 0.75 + 0.25 * math.sin(2 * math.pi * 0.5 * t)
        x = (math.sin(2 * math.pi * 55 * t) * 0.5 + math.sin(2 * math.pi * 82.5 * t) * 0.25
             + math.sin(2 * math.pi * 110.5 * t) * 0.12)
        out.append(x * breath * 0.35)
    return out


def pickup():
    """A short rising blip for picking something up."""
    n = int(0.18 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        hz = 600 + 900 * i / n
        phase += 2 * math.pi * hz / RATE
        out.append(math.sin(phase) * min(1.0, i / 60.0) * math.exp(-6.0 * i / n) * 0.6)
    return out


def chop():
    """An axe biting into wood: a sharp crack over a dull knock."""
    out = thump(51, 0.3, 0.7, 140, 1.0)
    noise = Noise(52)
    crack = [e * noise.next() for e in decay(0.05, 90.0, 0.0003)]
    return add(out, crack, 0.0, 0.8)


def scare():
    """A sting for a fright: a loud dissonant cluster that swells and dies over 1.8 s."""
    n = int(1.8 * RATE)
    noise = Noise(61)
    hiss = lowpass([noise.next() for _ in range(n)], 0.6)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.04) * math.exp(-1.8 * t)
        x = sum(math.sin(2 * math.pi * hz * t) for hz in (220, 233.1, 311.1, 466.2)) / 4
        out.append(env * (x * 0.8 + hiss[i] * 0.5))
    return out


def chase():
    """A tense pulse for a chase: a low throb four times a second over a held tone; 2 s, loops."""
    n = int(2.0 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        throb = math.sin(math.pi * ((t * 4) % 1.0)) ** 4
        x = math.sin(2 * math.pi * 65 * t) * throb * 0.7 + math.sin(2 * math.pi * 130.5 * t) * 0.15
        out.append(x * 0.6)
    return out


def knocking():
    """Three slow knuckle knocks on a door, then a silence; 2.2 s, loops."""
    out = silence(2.2)
    for k, at in enumerate((0.05, 0.45, 0.85)):
        knock = thump(71 + k, 0.25, 0.75, 160, 0.55)
        ring = [e * math.sin(2 * math.pi * 240 * i / RATE) * 0.12 for i, e in enumerate(decay(0.25, 14.0))]
        add(out, knock, at)
        add(out, ring, at)
    return out


def blow():
    """A heavy blow to the head: a deep thud, a crack, and a ringing that fades out over 2 s."""
    out = silence(2.0)
    add(out, thump(81, 0.5, 0.9, 50, 1.0), 0.0)
    noise = Noise(82)
    crack = [e * noise.next() for e in decay(0.08, 60.0, 0.0003)]
    add(out, crack, 0.0, 0.9)
    ring = [e * (math.sin(2 * math.pi * 2900 * i / RATE) * 0.5 + math.sin(2 * math.pi * 3100 * i / RATE) * 0.3)
            for i, e in enumerate(decay(1.9, 1.8, 0.05))]
    add(out, ring, 0.1, 0.18)
    return out


def bell():
    """A bronze bell struck once: inharmonic partials that die away over 2.2 s."""
    n = int(2.2 * RATE)
    out = []
    partials = ((220.0, 1.0, 1.6), (440.0 * 1.19, 0.5, 2.2), (220 * 2.0, 0.45, 2.5), (220 * 2.76, 0.3, 3.2),
                (220 * 5.4, 0.15, 5.0), (220 * 0.5, 0.35, 1.4))
    for i in range(n):
        t = i / RATE
        strike = min(1.0, t / 0.003) * min(1.0, (n - i) / (0.2 * RATE))
        x = sum(g * math.exp(-d * t) * math.sin(2 * math.pi * hz * t) for hz, g, d in partials)
        out.append(strike * x * 0.45)
    return out


def dentang():
    """A big clock striking twice: a low bell with its inharmonic partials, ringing out; 2.2 s."""
    out = silence(2.2)
    partials = ((1.0, 1.0, 2.2), (2.0, 0.5, 3.0), (2.76, 0.32, 4.2), (5.4, 0.12, 7.0))
    for at in (0.0, 1.1):
        n = int((2.2 - at) * RATE)
        stroke = []
        for i in range(n):
            t = i / RATE
            x = sum(g * math.exp(-r * t) * math.sin(2 * math.pi * 196 * k * t) for k, g, r in partials)
            stroke.append(min(1.0, i / 40.0) * x * 0.5)
        add(out, stroke, at)
    n = len(out)
    tail = int(0.05 * RATE)
    for i in range(tail):
        out[n - tail + i] *= 1 - i / tail
    return out


CLIPS = {
    "typing": typing_click,
    "switch_click": switch_click,
    "footstep": footsteps,
    "running": running,
    "alarm": alarm,
    "door_bang": door_bang,
    "heartbeat": heartbeat,
    "drone": drone,
    "pickup": pickup,
    "chop": chop,
    "scare": scare,
    "chase": chase,
    "ketuk": knocking,
    "pukul": blow,
    "lonceng": bell,
    "dentang": dentang,
}


def write(path, samples):
    peak = max(1e-9, max(abs(x) for x in samples))
    scale = min(1.0, 0.9 / peak)
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, x * scale)) * 32767))) for x in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "audio")
    os.makedirs(folder, exist_ok=True)
    for name, make in CLIPS.items():
        path = os.path.join(folder, name + ".wav")
        samples = make()
        write(path, samples)
        size = os.path.getsize(path)
        if size > 100 * 1024:
            raise SystemExit(f"{path} is {size} bytes; clips stay under 100 KB")
        print(f"{path}: {len(samples) / RATE:.2f} s, {size} bytes")


if __name__ == "__main__":
    main()
