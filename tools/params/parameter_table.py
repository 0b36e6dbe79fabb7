"""The synthesizer's parameter table, written out family by family.

Each row is a dict with the keys of one <parameter> element; `rows()` yields them in document
order. Values that follow the table's general rules (midiStart 0, midiRange = max - min,
progStart 0, progRange = midiRange) are filled in by `row()` and only the exceptions are given.
"""

CC = 0
NRPN = 1000

# --- Enum choices --------------------------------------------------------------------------

SYNC_36 = [
    "OFF", "32nd T", "32nd", "16th T", "16th", "8th T", "16th D", "8th", "4th T", "8th D",
    "4th", "2nd T", "4th D", "2nd", "1 bar T", "2nd D", "1 bar", "2 bar T", "1 bar D", "2 bars",
    "4 bar T", "3 bars", "5 bar T", "4 bars", "3 bar D", "7 bar T", "5 bars", "8 bar T",
    "6 bars", "7 bars", "5 bar D", "8 bars", "9 bars", "7 bar D", "12 bars", "16 bars",
]
SYNC_20 = SYNC_36[:20]

POLYPHONY_MODE = ["Mono", "Mono AG", "Poly 1", "Poly 2", "Mono2"]
PORTAMENTO_SHAPE = ["Expo", "Linear"]
FIXED_NOTE = ["OFF", "C#-2", "D-2", "D#-2"]
OSC_WAVEFORM = [
    "Sine", "Triangle", "Sawtooth", "Saw9:1PW", "Saw8:2PW", "Saw7:3PW", "Saw6:4PW", "Saw5:5PW",
    "Saw4:6PW", "Saw3:7PW", "Saw2:8PW", "Saw1:9PW", "PW", "Square |||| BassCamp", "Bass_FM",
    "EP_Dull", "EP_Bell", "Clav", "DoubReed", "Retro", "StrnMch1", "StrnMch2", "Organ_1",
    "Organ_2", "EvilOrg", "HiStuff", "Bell_FM1", "Bell_FM2", "DigiBell1", "DigiBell2",
    "DigiBell3", "DigiBell4", "DigiPad |||| Wtable 1....Wtable36 |||| AudioInL", "AudioInR",
]
NOISE_TYPE = ["White", "High", "Band", "HighBand"]
FILTER_ROUTING = ["Bypass", "Single", "Series", "Parallel", "Parallel-2", "Drum"]
DRIVE_TYPE = ["Diode", "Valve", "Clipper", "Shaper", "Rectify", "BITSdown", "RATEdown"]
FILTER_TYPE = [
    "LP6NoRes", "LP_12", "LP_18", "LP_24", "BP_6:6", "BP_12:12", "BP_6:12", "BP_12:6", "BP_6:18",
    "BP_18:6", "HP6_NoRes", "HP_12", "HP_18", "HP_24",
]
TRIGGER_MODE = ["LEGATO", "RE-TRIG"]
AMP_TOUCH_TRIGGER = ["OFF", "TlReTrigger"] + ["T%dReTrigger" % i for i in range(2, 9)]
TOUCH_TRIGGER = (["OFF"] + ["T%dReTrigger" % i for i in range(1, 9)]
                 + ["T%dTrigger" % i for i in range(1, 9)] + ["T%dEnable" % i for i in range(1, 9)])
LFO_WAVEFORM = [
    "Sine", "Triangle", "Sawtooth", "Square", "Random S/H", "Time S/H", "XFader", "DecExp 1",
    "DecExp 2", "DecExp 3", "AttExp 1", "AttExp 2", "AttExp 3", "SusExp 1", "SusExp 2",
    "SusExp 3", "PianEnv 1", "PianEnv 2", "PianEnv 3", "ExpUpDown", "Chromat", "Major",
    "Major 7", "Minor 7",
] + ["Pattern %d" % i for i in range(1, 9)]
LFO_FADE = ["FADE-IN", "FADE-OUT", "GATE-IN", "GATE-OUT"]
FX_ROUTING = [
    "1+2+3+4+5", "1>(2+3+4+5)", "1>2>(3+4+5)", "1>2>3>(4+5)", "1>2>3>4>5", "1>2 + 3+4+5",
    "1>2>3 + 4+5", "1>2>3>4 + 5",
]
EFFECT_SELECT = [
    "BYPASS", "EQUALISE", "COMPRES1", "COMPRES2", "DISTORT1", "DISTORT2", "DELAY1", "DELAY2",
    "REVERB1", "REVERB2", "CHORUS1", "CHORUS2", "CHORUS3", "CHORUS4", "GATOR",
]
DELAY_RATIO = ["1/1", "4/3", "3/4", "3/2", "2/3", "2/1", "1/2", "3/1", "1/3", "4/1", "1/4",
               "1/OFF", "OFF/1"]
REVERB_TYPE = ["CHAMBER", "S-ROOM", "L-ROOM", "S-HALL", "L-HALL", "G-HALL"]
PHASER_CHORUS_TYPE = ["Phaser", "Chorus"]
GATOR_MODE = ["Mono16", "MonoAlt1", "MonoAlt2", "Stereo16", "SterAlt1", "SterAlt2"]
VOCODER_SIB_TYPE = ["Noise", "High Pass"]
VOCODER_ALL_MAX = ["NORMAL", "ALL-MAX"]
VOCODER_INPUT = ["AUDIO-IN", "VT-OUTPUT"]
VOCODER_BALANCE = (["v %d c %d" % (i, 64 - i) for i in range(0, 64)]
                   + ["v %d m %d" % (127 - i, i - 64) for i in range(64, 128)])
ARP_RATE_SYNC = SYNC_36[1:19] + ["2 bar"]
ARP_MODE = ["UP", "DOWN", "UP-DOWN1", "UP-DOWN2", "PLAYED", "RANDOM", "CHORD"]
# The last choice is empty on purpose: the reader drops it.
MOD_MATRIX_SELECT = ["Mod %d" % i for i in range(1, 21)] + [""]
MOD_SOURCE = [
    "Direct", "ModWheel", "AftTouch", "Express", "Velocity", "Keyboard", "Lfo1+", "Lfo1+/-",
    "Lfo2+", "Lfo2+/-", "Lfo3+", "Lfo3+/-", "Env1Amp", "Env2Filt", "Env 3", "Env 4", "Env 5",
    "Env 6", "AudioEnv",
]
TOUCH_ENABLE = ["Off"] + ["Touch %d" % i for i in range(1, 9)]
MOD_DESTINATION = [
    "O123Ptch", "Osc1Ptch", "Osc2Ptch", "Osc3Ptch", "Osc1Sync", "Osc2Sync", "Osc3Sync",
    "Osc1PwId", "Osc2PwId", "Osc3PwId", "Osc1Hard", "Osc2Hard", "Osc3Hard", "Osc1 Lev",
    "Osc2 Lev", "Osc3 Lev", "NoiseLev", "RM1*3Lev", "RM2*3Lev", "Filt1Drv", "Filt2Drv",
    "Filt1Frq", "Filt2Frq", "Filt1Res", "Filt2Res", "Filt Bal", "Lfo1Rate", "Lfo2Rate",
    "Lfo3Rate", "Env1 Dec", "Env2 Dec", "Slot1Lev", "Slot2Lev", "Slot3Lev", "Slot4Lev",
    "Slot5Lev", "FeedBack", "Dry:Wet", "Ch1Speed", "Ch1Depth", "Ch1Delay", "Ch1Fback",
    "Ch2Speed", "Ch2Depth", "Ch2Delay", "Ch2Fback", "Ch3Speed", "Ch3Depth", "Ch3Delay",
    "Ch3Fback", "Ch4Speed", "Ch4Depth", "Ch4Delay", "Ch4Fback", "Del1Time", "Del1Fbak",
    "Del2Time", "Del2Fbak", "BasLevel", "BasFreq", "MidLevel", "MidFreq", "TrbLevel", "TrbFreq",
    "PanPosn",
]
VOCALTUNE_MODE = ["OFF", "SCALE-CORRECTION", "KB-CONTROL", "PITCH"]
VOCALTUNE_INSERT = ["PRE-FILTER", "POST-FILTER", "PRE-FX"]
VOCALTUNE_SCALE_TYPE = ["PLAYED", "CHORMATIC", "MAJOR", "NAT-MAJOR", "HARMONIC-MINOR",
                        "MELODIC-MINOR"]

# Parameters that a Tweak knob can drive, entries 1 ... 125 (entry 0 drives nothing).
OSC_TWEAK_MEMBERS = ["Wavetable Interpolate", "Pulsewidth/WTindex", "Sync Depth", "BandWidth",
                     "Density", "Density Detune", "Semitone Offset", "Cents Offset"]
TWEAK_TARGETS = (
    ["Portamento Rate", "Dry:Wet Balance", "Post-FX Level", "Pan Position", "Unison Detune"]
    + ["Osc%d %s" % (n, m) for n in (1, 2, 3) for m in OSC_TWEAK_MEMBERS]
    + ["Osc1 Mix Level", "Osc2 Mix Level", "Osc3 Mix Level", "Osc13 Ringmod Mix Level",
       "Osc23 Ringmod Mix Level", "Noise Mix Level", "Filter Balance", "Filter1 Frequency",
       "Filter1 Resonance", "Filter1 Drive", "Filter1 Track", "Filter2 Frequency",
       "Filter2 Resonance", "Filter2 Drive", "Filter2 Track", "FiltEnv>Filter1 Freq",
       "FiltEnv>Filter2 Freq", "AmpEnv Attack", "AmpEnv Decay", "AmpEnv Sustain Level",
       "AmpEnv Release", "FiltEnv Attack", "FiltEnv Decay", "FiltEnv Sustain Level",
       "FiltEnv Release", "Env3 Delay", "Env3 Attack", "Env3 Decay", "Env3 Sustain Level",
       "Env3 Release"]
    + ["Lfo%d %s" % (n, m) for n in (1, 2, 3) for m in ("Rate", "Rate Sync", "Slew Rate")]
    + ["FxSlot%d Level" % n for n in range(1, 6)]
    + ["Fx Feedback", "Distort1 Output Level", "Distort2 Output Level"]
    + ["Delay%d %s" % (n, m) for n in (1, 2) for m in ("Time", "Sync Time", "Feedback",
                                                       "Slew Rate")]
    + ["Phaser/Chorus%d %s" % (n, m) for n in (1, 2, 3, 4)
       for m in ("Rate", "Feedback", "Mod Depth", "Delay")]
    + ["Gator Edge Slew", "Gator Decay", "Gator Delay", "Arpeggiator Gate Time",
       "Arpeggiator Swing"]
    + ["ModMatrix%d Depth" % n for n in range(1, 21)]
)
assert len(TWEAK_TARGETS) == 125

# The synthesizer's own spelling of some Tweak choices.
TWEAK_CHOICE_SPELLING = {
    "Osc1 Wavetable Interpolate": "Osc1 Wavetable Interpol",
    "Osc2 Wavetable Interpolate": "Osc2 Wavetable Interpol",
    "Osc3 Wavetable Interpolate": "Osc3 Wavetable Interpol",
    "Distort2 Output Level": "Distort2 Outut Level",
    "Phaser/Chorus1 Mod Depth": "Phaser/Chorus1 Mod Dept",
    "Phaser/Chorus2 Mod Depth": "Phaser/Chorus2 Mod Dept",
    "Phaser/Chorus3 Mod Depth": "Phaser/Chorus3 Mod Dept",
    "Phaser/Chorus4 Mod Depth": "Phaser/Chorus4 Mod Dept",
}
_tweak_names = [TWEAK_CHOICE_SPELLING.get(t, t) for t in TWEAK_TARGETS]
TWEAK_SELECT = ["None"] + _tweak_names[:100] + ["Gator Level"] + _tweak_names[100:]


# --- Rows ----------------------------------------------------------------------------------

def row(name, type_, lo=0, hi=127, cc=None, midi_start=0, midi_range=None, offset=None,
        prog_start=0, prog_range=None, units=None, names=None):
    if type_ == "bool":
        lo, hi, midi_range = 0, None, 1
    if midi_range is None:
        midi_range = hi - lo
    if prog_range is None:
        prog_range = midi_range
    if type_ == "enum":
        assert names is not None, name
    return {
        "name": name, "type": type_, "units": units, "min": lo, "max": hi, "cc": cc,
        "midiStart": midi_start, "midiRange": midi_range, "progOffset": offset,
        "progStart": prog_start, "progRange": prog_range, "names": names,
    }


def integer(name, lo, hi, cc, offset, **kw):
    return row(name, "int", lo, hi, cc, offset=offset, **kw)


def choice(name, names, hi, cc, offset, **kw):
    return row(name, "enum", 0, hi, cc, offset=offset, names=names, **kw)


def flag(name, cc, midi_start, offset, bit):
    return row(name, "bool", cc=cc, midi_start=midi_start, offset=offset, prog_start=bit,
               prog_range=1)


def performance_and_global():
    return [
        integer("ModWheel", 0, 127, CC + 1, None),
        integer("AftTouch Depth", 0, 127, CC + 2, None),
        choice("Polyphony Mode", POLYPHONY_MODE, 4, CC + 3, 21),
        integer("Portamento Rate", 0, 127, CC + 5, 22),
        integer("Pitch", 0, 127, CC + 6, None),
        integer("Velocity", 0, 127, CC + 7, None),
        integer("Dry:Wet Balance", -64, 63, CC + 8, 72),
        integer("Pre-Glide", -12, 12, CC + 9, 23, midi_start=52),
        integer("Pan Position", -64, 63, CC + 10, 92),
        integer("Expression", 0, 127, CC + 11, None),
        choice("Portamento expo/linear", PORTAMENTO_SHAPE, 1, CC + 12, 24),
        integer("Keyboard Octave Offset", -4, 4, CC + 13, 25, midi_start=60),
        integer("Unison Count", 0, 4, CC + 14, 26),
        integer("Unison Detune", 0, 127, CC + 15, 27),
        integer("Osc123 Drift", 0, 127, CC + 16, 30),
        integer("Osc123 Start Phase", 0, 120, CC + 17, 31, units="deg"),
        choice("Osc123 Fixed Note", FIXED_NOTE, 127, CC + 18, 32),
    ]


def oscillators():
    controllers = {
        1: [19, 20, 21, 22, 23, 24, 25, 26, 27, 28],
        2: [29, 30, 31, 33, 34, 35, 36, 37, 39, 40],
        3: [41, 42, 43, 44, 45, 46, 47, 48, 49, 50],
    }
    rows = []
    for n in (1, 2, 3):
        cc = controllers[n]
        base = 33 + 10 * (n - 1)
        p = "Osc%d " % n
        rows += [
            choice(p + "Waveform/WT/Audio", OSC_WAVEFORM, 71 if n == 1 else 72, cc[0], base),
            integer(p + "Wavetable Interpolate", -64, 63, cc[1], base + 1),
            integer(p + "Pulsewidth/WTindex", -64, 63, cc[2], base + 2),
            integer(p + "Sync Depth", 0, 127, cc[3], base + 3),
            integer(p + "BandWidth", 0, 127, cc[4], base + 4),
            integer(p + "Density", 0, 127, cc[5], base + 5),
            integer(p + "Density Detune", 0, 127, cc[6], base + 6),
            integer(p + "Semitone Offset", -64, 63, cc[7], base + 7),
            integer(p + "Cents Offset", -64, 63, cc[8], base + 8),
            integer(p + "Bendwheel>Pitch", -12, 12, cc[9], base + 9, midi_start=52),
        ]
    return rows


def mixer_and_filter_routing():
    levels = ["Osc1 Mix Level", "Osc2 Mix Level", "Osc3 Mix Level", "Osc13 Ringmod Mix Level",
              "Osc23 Ringmod Mix Level", "Noise Mix Level"]
    rows = [integer(name, 0, 127, CC + 51 + i, 63 + i) for i, name in enumerate(levels)]
    rows += [
        choice("Noise Type", NOISE_TYPE, 3, CC + 57, 69),
        integer("Pre-FX Level", -12, 18, CC + 58, 70, midi_start=52, units="dB"),
        integer("Post-FX Level", -12, 18, CC + 59, 71, midi_start=52, units="dB"),
        choice("Filter Routing", FILTER_ROUTING, 5, CC + 60, 73),
        integer("Filter Balance", -64, 63, CC + 61, 74),
        flag("Filter Freq-Link", NRPN + 122, 42, 75, 0),
        flag("Filter Res-Link", NRPN + 122, 44, 75, 1),
    ]
    return rows


def filters_amp_envelope_and_vibrato():
    return [
        integer("Filter1 Drive", 0, 127, CC + 63, 76),
        choice("Filter1 Drive Type", DRIVE_TYPE, 6, CC + 65, 77),
        choice("Filter1 Type", FILTER_TYPE, 13, CC + 68, 78),
        integer("Filter1 Track", 0, 127, CC + 69, 80),
        integer("AmpEnv Sustain Level", 0, 127, CC + 70, 105),
        integer("Filter1 Resonance", 0, 127, CC + 71, 81),
        integer("AmpEnv Release", 0, 127, CC + 72, 106),
        integer("AmpEnv Attack", 0, 127, CC + 73, 103),
        integer("Filter1 Frequency", 0, 127, CC + 74, 79),
        integer("AmpEnv Decay", 0, 127, CC + 75, 104),
        integer("Osc123 Vibrato Rate", 0, 127, CC + 76, 28),
        integer("Osc123 Vibrato Depth", 0, 127, CC + 77, 29),
        integer("Filter1 Q-normalise", 0, 127, CC + 78, 82),
        integer("FiltEnv>Filter1 Freq", -64, 63, CC + 79, 83),
        integer("Filter2 Drive", 0, 127, CC + 80, 84),
        choice("Filter2 Drive Type", DRIVE_TYPE, 6, CC + 81, 85),
        choice("Filter2 Type", FILTER_TYPE, 13, CC + 82, 86),
        integer("Filter2 Frequency", 0, 127, CC + 83, 87),
        integer("Filter2 Track", 0, 127, CC + 84, 88),
        integer("Filter2 Resonance", 0, 127, CC + 85, 89),
        integer("Filter2 Q-normalise", 0, 127, CC + 86, 90),
        integer("FiltEnv>Filter2 Freq", -64, 63, CC + 87, 91),
    ]


def pan_and_slot_levels():
    rows = [
        integer("Pan Mod Rate", 0, 127, CC + 88, 93),
        choice("Pan Mod Rate Sync", SYNC_36, 35, CC + 89, 94),
        integer("Pan Mod Depth", 0, 127, CC + 90, 95),
    ]
    rows += [integer("FxSlot%d Level" % n, 0, 127, CC + 90 + n, 219 + n) for n in range(1, 6)]
    return rows


ENVELOPES = ["AmpEnv", "FiltEnv", "Env3", "Env4", "Env5", "Env6"]


def envelope_trigger_modes():
    rows = [choice(env + " MonoMulti Trigger", TRIGGER_MODE, 1, NRPN + 122, 99,
                   midi_start=2 * i, prog_start=i, prog_range=1)
            for i, env in enumerate(ENVELOPES)]
    rows.append(integer("Env Level Track Scaling", 0, 127, CC + 106, 100))
    return rows


ENVELOPE_MEMBERS = ["Attack", "Decay", "Sustain Level", "Release", "Sustain Rate",
                    "Sustain Time", "A/D Repeats", "Attack Track", "Decay Track", "Level Track",
                    "Attack Slope", "Decay Slope", "Touch Trigger"]
BIPOLAR_ENVELOPE_MEMBERS = {"Velocity", "Sustain Rate", "Attack Track", "Decay Track",
                            "Level Track"}
AMP_ENVELOPE_CONTROLLERS = [108, 73, 75, 70, 72, 109, 110, 111, 112, 113, 114, 115, 116, 117]


def envelope_member(env, k):
    members = ["Velocity" if env in ("AmpEnv", "FiltEnv") else "Delay"] + ENVELOPE_MEMBERS
    member = members[k]
    index = ENVELOPES.index(env)
    offset = 102 + 14 * index + k
    cc = CC + AMP_ENVELOPE_CONTROLLERS[k] if env == "AmpEnv" else NRPN + 14 * (index - 1) + k
    name = env + " " + member
    if member == "Touch Trigger":
        names = AMP_TOUCH_TRIGGER if env == "AmpEnv" else TOUCH_TRIGGER
        return choice(name, names, len(names) - 1, cc, offset)
    if member in BIPOLAR_ENVELOPE_MEMBERS:
        return integer(name, -64, 63, cc, offset)
    return integer(name, 0, 127, cc, offset)


def envelopes():
    # The amp envelope's attack, decay, sustain level and release stood with the other CCs.
    rows = [envelope_member("AmpEnv", k) for k in [0] + list(range(5, 14))]
    for env in ENVELOPES[1:]:
        rows += [envelope_member(env, k) for k in range(14)]
    return rows


def lfos():
    rows = []
    for n in (1, 2, 3):
        b = NRPN + 70 + 9 * (n - 1)
        o = 186 + 9 * (n - 1)
        p = "Lfo%d " % n
        s = 10 * (n - 1)
        rows += [
            choice(p + "Waveform", LFO_WAVEFORM, 37, b, o),
            integer(p + "Phase Offset", 0, 119, b + 1, o + 1, units="deg"),
            integer(p + "Slew Rate", 0, 127, b + 2, o + 2),
            integer(p + "Delay", 0, 127, b + 4, o + 4),
            choice(p + "Delay Sync", SYNC_20, 35, b + 5, o + 5),
            integer(p + "Rate", 0, 127, b + 6, o + 6),
            choice(p + "Rate Sync", SYNC_20, 35, b + 7, o + 7),
            flag(p + "OneShot", NRPN + 122, 12 + s, o + 8, 0),
            flag(p + "KeySync", NRPN + 122, 14 + s, o + 8, 1),
            flag(p + "Common", NRPN + 122, 16 + s, o + 8, 2),
            choice(p + "DelayTrig", TRIGGER_MODE, 1, NRPN + 122, o + 8, midi_start=18 + s,
                   prog_start=3, prog_range=1),
            choice(p + "Fade", LFO_FADE, 3, NRPN + 123, o + 8, midi_start=4 * (n - 1),
                   prog_start=4, prog_range=2),
        ]
    return rows


def effects_routing_slots_and_equaliser():
    rows = [
        choice("Fx Routing", FX_ROUTING, 7, NRPN + 97, 213),
        integer("Fx Feedback", 0, 127, NRPN + 98, 214),
    ]
    rows += [choice("Fx Slot%d Effect Select" % n, EFFECT_SELECT, 14, NRPN + 98 + n, 214 + n)
             for n in range(1, 6)]
    bands = ["Bass EQ Frequency", "Bass EQ Level", "Mid EQ Frequency", "Mid EQ Level",
             "Treble EQ Frequency", "Treble EQ Level"]
    for i, name in enumerate(bands):
        lo, hi = (0, 127) if name.endswith("Frequency") else (-64, 63)
        rows.append(integer(name, lo, hi, NRPN + 104 + i, 225 + i))
    return rows


# Effect blocks: (prefix, instances, NRPN base, NRPN step, offset base, offset step, members).
# A member is (suffix, type, max or names, min).
EFFECT_BLOCKS = [
    ("Compress", 2, 110, 6, 231, 6, [("Ratio", "int", 127, 0), ("Threshold", "int", 0, -60),
                                     ("Attack", "int", 127, 0), ("Release", "int", 127, 0),
                                     ("Hold", "int", 127, 0), ("Auto-Gain", "int", 127, 0)]),
    ("Distort", 2, 128, 3, 243, 3, [("Type", "enum", DRIVE_TYPE, 0),
                                    ("Compensation", "int", 127, 0),
                                    ("Output Level", "int", 127, 0)]),
    ("Delay", 2, 134, 6, 249, 6, [("Time", "int", 127, 0), ("Sync Time", "enum", SYNC_20, 0),
                                  ("Feedback", "int", 127, 0), ("Width", "int", 127, 0),
                                  ("L/R Ratio", "enum", DELAY_RATIO, 0),
                                  ("Slew Rate", "int", 127, 0)]),
    ("Reverb", 2, 146, 3, 261, 3, [("Type", "enum", REVERB_TYPE, 0), ("Decay", "int", 127, 0)]),
    ("Phaser/Chorus", 4, 152, 6, 267, 6, [("Type", "enum", PHASER_CHORUS_TYPE, 0),
                                          ("Rate", "int", 127, 0),
                                          ("Rate Sync", "enum", SYNC_36, 0),
                                          ("Feedback", "int", 63, -64),
                                          ("Mod Depth", "int", 127, 0),
                                          ("Delay", "int", 127, 0)]),
]
# Enum members whose value range is wider than their list of names.
ENUM_MAXIMA = {"Sync Time": 35}


def effect_blocks():
    rows = []
    for prefix, count, nrpn, nrpn_step, offset, offset_step, members in EFFECT_BLOCKS:
        for n in range(1, count + 1):
            for k, (suffix, type_, spec, lo) in enumerate(members):
                name = "%s%d %s" % (prefix, n, suffix)
                cc = NRPN + nrpn + nrpn_step * (n - 1) + k
                off = offset + offset_step * (n - 1) + k
                if type_ == "enum":
                    hi = ENUM_MAXIMA.get(suffix, len(spec) - 1)
                    rows.append(choice(name, spec, hi, cc, off))
                else:
                    rows.append(integer(name, lo, spec, cc, off))
    return rows


def gator_vocoder_arpeggiator_and_chorder():
    rows = [
        flag("Gator On", NRPN + 122, 52, 291, 0),
        flag("Gator KeySync", NRPN + 122, 54, 291, 1),
        flag("Gator Latch", NRPN + 122, 56, 291, 2),
        choice("Gator Rate Sync", SYNC_36, 35, NRPN + 177, 292),
        choice("Gator Mode", GATOR_MODE, 5, NRPN + 178, 293),
        integer("Gator Edge Slew", 0, 127, NRPN + 180, 295),
        integer("Gator Decay", 0, 127, NRPN + 181, 296),
        integer("Gator Delay", -64, 63, NRPN + 182, 297),
        flag("Vocoder On", NRPN + 122, 58, 298, 0),
        choice("Vocoder SibType", VOCODER_SIB_TYPE, 1, NRPN + 122, 298, midi_start=60,
               prog_start=1, prog_range=1),
        flag("Vocoder Freeze", NRPN + 122, 62, 298, 2),
        choice("Vocoder AllMax", VOCODER_ALL_MAX, 1, NRPN + 122, 298, midi_start=64,
               prog_start=3, prog_range=1),
        choice("Vocoder Input", VOCODER_INPUT, 1, NRPN + 122, 298, midi_start=66,
               prog_start=4, prog_range=1),
        choice("Vocoder Balance", VOCODER_BALANCE, 127, NRPN + 184, 299),
    ]
    for i, name in enumerate(["Width", "Sibilance", "Spectrum Shift", "Spectrum Magnify"]):
        rows.append(integer("Vocoder " + name, 0, 127, NRPN + 185 + i, 300 + i))
    for i, name in enumerate(["Level", "Carrier Level", "Mod Level", "Resonance", "Decay"]):
        rows.append(integer("Vocoder " + name, 0, 127, NRPN + 199 + i, 314 + i))
    rows += [
        integer("Vocoder Gate Threshold", 0, 96, NRPN + 204, 319),
        integer("Vocoder Gate Release", 0, 127, NRPN + 205, 320),
        flag("Arpeggiator On", NRPN + 122, 46, 304, 0),
        flag("Arpeggiator Latch", NRPN + 122, 50, 304, 2),
        integer("Arpeggiator Octaves", 1, 8, NRPN + 190, 305),
        choice("Arpeggiator Rate Sync", ARP_RATE_SYNC, 18, NRPN + 191, 306),
        integer("Arpeggiator Gate Time", 0, 127, NRPN + 192, 307),
        choice("Arpeggiator Mode", ARP_MODE, 6, NRPN + 193, 308),
        integer("Arpeggiator Pattern", 0, 32, NRPN + 194, 309),
        integer("Arpeggiator Swing", 1, 99, NRPN + 196, 311, midi_start=1),
        integer("Arpeggiator Length", 2, 8, NRPN + 7720, 312, midi_start=2, prog_start=1,
                prog_range=3),
        integer("Chord Transpose", -64, 63, NRPN + 206, 321),
        row("Chorder On", "bool", cc=NRPN + 207, offset=322),
    ]
    return rows


MOD_SLOT_MEMBERS = [("Source1", MOD_SOURCE, 18), ("Source2", MOD_SOURCE, 18),
                    ("Touch Enable", TOUCH_ENABLE, 8), ("Depth", None, None),
                    ("Destination", MOD_DESTINATION, 69)]


def modulation():
    rows = [
        integer("ModMatrix Velocity Slew Rate", 0, 127, NRPN + 1104, 666),
        integer("ModMatrix Touch Slew Rate", 0, 127, NRPN + 1105, 666),
        choice("ModMatrix Select", MOD_MATRIX_SELECT, 20, NRPN + 210, 325),
    ]
    for n in range(1, 21):
        for k, (member, names, hi) in enumerate(MOD_SLOT_MEMBERS):
            name = "ModMatrix%d %s" % (n, member)
            cc = NRPN + 211 + 5 * (n - 1) + k
            off = 326 + 5 * (n - 1) + k
            if names is None:
                rows.append(integer(name, -64, 63, cc, off))
            else:
                rows.append(choice(name, names, hi, cc, off))
    return rows


def tweak_gator_levels_motion_touch_and_pattern():
    rows = [choice("Tweak Select%d" % n, TWEAK_SELECT, 126, NRPN + 511 + n, 497 + 2 * (n - 1))
            for n in range(1, 9)]
    for side, nrpn, offset in (("L", 640, 437), ("R", 656, 445)):
        for n in range(1, 17):
            rows.append(integer("Gator Level %s%d" % (side, n), 0, 7, NRPN + nrpn + n - 1,
                                offset + (n + 1) // 2, prog_start=0 if n % 2 else 4,
                                prog_range=3))
    rows += [integer("Motion Weight%d" % n, -64, 63, NRPN + 767 + n, 453 + n)
             for n in range(1, 33)]
    rows += [integer("Touch%d" % n, 0, 127, NRPN + 7679 + n, 97, prog_start=n - 1, prog_range=1)
             for n in range(1, 8)]
    rows.append(integer("Touch8", 0, 127, NRPN + 7687, 98, prog_range=1))
    rows.append(integer("Arpeggiator Pattern Button1", 0, 127, NRPN + 7712, 312, prog_range=1))
    rows += [integer("Arpeggiator Pattern Button%d" % n, 0, 127, NRPN + 7711 + n, 313,
                     prog_start=n - 2, prog_range=1)
             for n in range(2, 9)]
    return rows


def last_rows():
    rows = [
        integer("Arpeggiator Tempo", 40, 249, NRPN + 319, 434, midi_start=40),
        # Both say bit 0 here; the reader of the patch dump knows where they really lie.
        choice("VocalTune Mode", VOCALTUNE_MODE, 3, NRPN + 123, 426, midi_start=16,
               prog_range=3),
        choice("VocalTune Insert", VOCALTUNE_INSERT, 2, NRPN + 123, 426, midi_start=20,
               prog_range=2),
        choice("VocalTune ScaleType", VOCALTUNE_SCALE_TYPE, 5, NRPN + 312, 427),
        integer("VocalTune ScaleKey", 0, 11, NRPN + 313, 428),
    ]
    for i, name in enumerate(["CorrectionTime", "Level", "Vibrato", "VibratoModWheel",
                              "VibratoRate"]):
        rows.append(integer("VocalTune " + name, 0, 127, NRPN + 314 + i, 429 + i))
    rows += [
        integer("VocalTune Shift", -24, 24, NRPN + 208, 323, midi_start=40),
        integer("VocalTune Bend", -24, 24, NRPN + 209, 324, midi_start=40),
        integer("Touch Hold", 0, 127, NRPN + 7696, None),
    ]
    return rows


def rows():
    families = [
        performance_and_global, oscillators, mixer_and_filter_routing,
        filters_amp_envelope_and_vibrato, pan_and_slot_levels, envelope_trigger_modes,
        envelopes, lfos, effects_routing_slots_and_equaliser, effect_blocks,
        gator_vocoder_arpeggiator_and_chorder, modulation,
        tweak_gator_levels_motion_touch_and_pattern, last_rows,
    ]
    result = []
    for family in families:
        result += family()
    return result
