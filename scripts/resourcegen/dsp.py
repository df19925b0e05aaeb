"""The DSP module catalogue (DSP module table, definition IDs 1 to 66000).

Raw values are the integers the processors store: a switch (mute, polarity, bypass, enable) is
the integer 0 or 1, for a processor's parameter target carries a number; only the block data of
a coefficient set is of another kind (binary, on a target of its own). A parameter's PRECISION gives the power of ten
between the raw and the shown value (gains in tenths of a dB, frequencies in tenths of a hertz,
times in hundredths of a millisecond)."""

from .xmlgen import E

CABRELON_PROCESSORS = "(CABRELON_469)(CABRELON_489)"
TALDOR_PROCESSORS = "(TALDOR_21489)(TALDOR_21569)"
ALL_PROCESSORS = CABRELON_PROCESSORS + TALDOR_PROCESSORS
# The modules of a wall plate's fixed schematic run on its processor too.
WALL_PLATE_PROCESSORS = TALDOR_PROCESSORS + "(TALDOR_WALLPLATE)"


# ---------------------------------------------------------------------------------------------
# Parameters

def param(pid, name, vt=0, default="0", dmin=0, dmax=1, step=1, unit="", precision=0, modtype=0,
          policy="CHANNEL", strings=None, no_preset=False, non_current=False, noread=False, mini=None,
          third=None, limit=False, mic_pre=False, logic_out=False, usb=False):
    attrs = [("ID", pid), ("NAME", name), ("VT", vt), ("DEFAULT", default), ("D_MAX", dmax),
             ("D_MIN", dmin), ("D_STEP", step)]
    if unit:
        attrs.append(("UNIT", unit))
    if precision:
        attrs.append(("PRECISION", precision))
    attrs.append(("MODTYPE", modtype))
    if strings:
        attrs.append(("MAP_STR", "TRUE"))
        attrs += [("STR_%d" % (dmin + i), text) for i, text in enumerate(strings)]
    attrs.append(("DUPLICATE_POLICY", policy))
    if no_preset:
        attrs.append(("NO_PRESET", "TRUE"))
    if non_current:
        attrs.append(("NON_CURRENT_VALUE_PARAM", "TRUE"))
    if noread:
        attrs.append(("NOREAD", "TRUE"))
    if mini:
        attrs.append(("MINI_CONTROL_TYPE", {"dial": "MINI_CONTROL_DIAL", "button": "MINI_CONTROL_BUTTON",
                                            "both": "MINI_CONTROL_DIAL_BUTTON"}[mini]))
    if third:
        data_type, string_type, toggle, inc = third
        attrs += [("THIRD_TYPE", data_type), ("THIRD_STRING_TYPE", string_type)]
        if toggle:
            attrs.append(("THIRD_TOGGLE", "TRUE"))
        if inc:
            attrs.append(("THIRD_INC", "TRUE"))
    if limit:
        attrs.append(("LIMIT", "TRUE"))
    if mic_pre:
        attrs.append(("MIC_PRE_PARAM", "TRUE"))
    if logic_out:
        attrs.append(("HW_LOGIC_OUT_PARAM", "TRUE"))
    if usb:
        attrs.append(("USB_CTL_PARAM", "TRUE"))
    return ("DSP_PARAMETER", attrs)


# 3rd-party control codes: data type 1 switch, 2 level, 3 choice; string type 0 number, 1 dB,
# 2 on/off, 3 Hz, 4 ms, 5 percent.
def gain(pid, name="Gain", policy="CHANNEL", dmin=-1000, dmax=120, default="0", modtype=0):
    return param(pid, name, default=default, dmin=dmin, dmax=dmax, unit="dB", precision=1,
                 modtype=modtype, policy=policy, mini="dial", third=(2, 1, False, True))


def mute(pid, name="Mute", policy="CHANNEL", default="0"):
    return param(pid, name, default=default, strings=["Unmute", "Mute"], policy=policy,
                 mini="button", third=(1, 2, True, False))


def onoff(pid, name, policy="CHANNEL", default="0", texts=("Off", "On"), modtype=0, **kw):
    return param(pid, name, default=default, strings=list(texts), policy=policy, modtype=modtype,
                 mini="button", third=(1, 2, True, False), **kw)


def polarity(pid, policy="CHANNEL"):
    return onoff(pid, "Polarity", policy, texts=("Normal", "Inverted"))


def bypass(pid, policy="MODULE", name="Bypass"):
    return onoff(pid, name, policy, texts=("Active", "Bypassed"))


# A reading (module type 1) is a live value of the processor: a control bound to it follows the
# processor through a proxy, so it is never marked as holding no current value.
def meter(pid, name="Level", policy="CHANNEL", dmin=-1000, dmax=200):
    return param(pid, name, default=str(dmin), dmin=dmin, dmax=dmax, unit="dB", precision=1, modtype=1,
                 policy=policy, no_preset=True)


def freq(pid, name="Frequency", policy="MODULE", default="10000", dmin=200, dmax=200000):
    return param(pid, name, default=default, dmin=dmin, dmax=dmax, unit="Hz", precision=1, policy=policy,
                 mini="dial", third=(2, 3, False, True))


def width(pid, name="Bandwidth", policy="MODULE", default="100"):
    return param(pid, name, default=default, dmin=2, dmax=400, unit="oct", precision=2, policy=policy,
                 mini="dial", third=(2, 0, False, True))


SLOPES = ["6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct", "36 dB/oct", "48 dB/oct"]
FILTER_TYPES = ["Butterworth", "Linkwitz-Riley", "Bessel"]


def slope(pid, policy="MODULE", default="1"):
    return param(pid, "Slope", default=default, dmax=len(SLOPES) - 1, strings=SLOPES, policy=policy,
                 third=(3, 0, False, True))


def filter_type(pid, policy="MODULE"):
    return param(pid, "Filter Type", default="0", dmax=len(FILTER_TYPES) - 1, strings=FILTER_TYPES,
                 policy=policy, third=(3, 0, False, True))


def msec(pid, name, dmax, default="0", policy="MODULE", dmin=0, precision=1, step=1):
    return param(pid, name, default=default, dmin=dmin, dmax=dmax, step=step, unit="ms",
                 precision=precision, policy=policy, mini="dial", third=(2, 4, False, True))


def level(pid, name, dmin, dmax, default, policy="CHANNEL"):
    return param(pid, name, default=default, dmin=dmin, dmax=dmax, unit="dB", precision=1, policy=policy,
                 mini="dial", third=(2, 1, False, True))


def ratio(pid, policy="CHANNEL", default="40"):
    return param(pid, "Ratio", default=default, dmin=10, dmax=1000, unit=":1", precision=1, policy=policy,
                 mini="dial", third=(2, 0, False, True))


def percent(pid, name, default="0", policy="CHANNEL", dmax=1000):
    return param(pid, name, default=default, dmax=dmax, unit="%", precision=1, policy=policy,
                 mini="dial", third=(2, 5, False, True))


def choice(pid, name, texts, default="0", policy="MODULE", modtype=0, **kw):
    return param(pid, name, default=default, dmax=len(texts) - 1, strings=list(texts), policy=policy,
                 modtype=modtype, third=(3, 0, False, True), **kw)


def count(pid, name, dmin, dmax, default, policy="MODULE", unit=""):
    return param(pid, name, default=str(default), dmin=dmin, dmax=dmax, unit=unit, policy=policy,
                 third=(2, 0, False, True))


# ---------------------------------------------------------------------------------------------
# Modules

class Module:
    def __init__(self, ident, name, desc, cat1, params=(), io=None, order=0, hidden=False,
                 flags=(), cost=None, frequencies=(), delays=(), supported=None, excluded=None,
                 excluded_rates=None, exclusive=None, limited=None, cat2=""):
        self.ident, self.name, self.desc, self.cat1, self.cat2 = ident, name, desc, cat1, cat2
        self.params, self.io, self.order, self.hidden = list(params), io, order, hidden
        self.flags, self.cost = list(flags), cost
        self.frequencies, self.delays = list(frequencies), list(delays)
        self.supported, self.excluded = supported, excluded
        self.excluded_rates, self.exclusive, self.limited = excluded_rates, exclusive, limited


MODULES = []


def module(*args, **kwargs):
    mod = Module(*args, **kwargs)
    MODULES.append(mod)
    return mod


def io(*dims, groups_in=None, groups_out=None, propagate=True, labels=None):
    """An IO element: dims are (group, type, behaviour, count); groups are IN_/OUT_ choices."""
    attrs = []
    if not propagate:
        attrs.append(("SUPPORT_PROPAGATE", "FALSE"))
    names = {0: "IN", 1: "OUT", 2: "INOUT"}
    for group, io_type, behaviour, number in dims:
        key = "G_%d_T_%d_%s" % (group, io_type, names[behaviour])
        attrs.append((key, number))
        for i, text in enumerate((labels or {}).get(key, [])):
            attrs.append(("%s_%d" % (key, i), text))
    attrs += group_attrs("IN", groups_in) + group_attrs("OUT", groups_out)
    return attrs


def group_attrs(prefix, groups):
    if groups is None:
        return []
    if groups == "1-64":
        return [("%s_1_TO_64" % prefix, "TRUE")]
    if groups == "2-64":
        return [("%s_2_TO_64" % prefix, "TRUE")]
    if isinstance(groups, str):
        first, last = (int(v) for v in groups.split("-"))
        groups = range(first, last + 1)
    return [("%s_%d" % (prefix, n), "TRUE") for n in groups]


def mono(groups="1-64"):
    """One local audio input and output per channel."""
    return io((1, 0, 0, 1), (1, 0, 1, 1), groups_in=groups)


def sink(groups="1-64"):
    return io((1, 0, 0, 1), groups_in=groups)


def source(groups="1-64"):
    return io((1, 0, 1, 1), groups_in=groups)


def mixer(propagate=False):
    return io((1, 0, 0, 1), (2, 0, 1, 1), groups_in="2-64", groups_out="1-64", propagate=propagate)


def steps(first, last, step):
    return list(range(first, last + 1, step))


class Cost:
    """MIPS and memory of one instance, for the Cabrelon and the Taldor processors."""

    def __init__(self, base, first, add, mem_base=(0,) * 7, mem_first=(0,) * 7, mem_add=(0,) * 7,
                 per_core=0, channel_only=False, single=None, taldor_scale=0.6):
        self.base, self.first, self.add = base, first, add
        self.mem_base, self.mem_first, self.mem_add = mem_base, mem_first, mem_add
        self.per_core, self.channel_only, self.single = per_core, channel_only, single
        self.taldor_scale = taldor_scale

    def elements(self):
        out = []
        for tag, scale in (("DSP_CABRELON_MIPS", 1.0), ("DSP_TALDOR_MIPS", self.taldor_scale)):
            attrs = [("PER_CORE_LIMIT", self.per_core)]
            if self.channel_only:
                attrs.append(("CH_ONLY", "TRUE"))
            if self.single:
                group, dm_base = self.single
                attrs += [("SINGLE_MIPS", "TRUE"), ("SINGLE_MIPS_GROUP", group),
                          ("SINGLE_DM_BASE", " ".join(str(v) for v in dm_base)), ("SINGLE_DM_GROUP", group)]
            attrs += [("MIPS_BASE", int(self.base * scale)), ("MIPS_1_CH", int(self.first * scale)),
                      ("MIPS_ADD_CH", int(self.add * scale)),
                      ("MEM_BASE", " ".join(str(v) for v in self.mem_base)),
                      ("MEM_1_CH", " ".join(str(v) for v in self.mem_first)),
                      ("MEM_ADD_CH", " ".join(str(v) for v in self.mem_add))]
            out.append(E(tag, attrs))
        return out


def cost(per_channel, base=400, dm=24, pm=40):
    """The usual shape: a fixed part and a part per channel, data memory growing per channel."""
    return Cost(base, per_channel, per_channel, mem_base=(dm, 0, pm, 0, 0, 0, 0),
                mem_first=(dm // 2, 0, 0, 0, 0, 0, 0), mem_add=(dm // 2, 0, 0, 0, 0, 0, 0))


# --- signals ---------------------------------------------------------------------------------
SIG = "SIGNALS"
module(5, "GAIN___0", "Gain", SIG, [gain(0), mute(1), polarity(2)], mono(), 10, cost=cost(120))
module(6, "INV____0", "Polarity Invert", SIG, [polarity(0)], mono(), 11, cost=cost(40))
module(7, "MUTE___0", "Mute", SIG, [mute(0)], mono(), 12, cost=cost(40))
module(30, "SRCSEL_0", "Source Selector", SIG,
       [count(0, "Selected Source", 0, 64, 1, unit=""), gain(1, "Output Gain", "MODULE"),
        mute(2, "Output Mute", "MODULE")],
       io((1, 0, 0, 1), (0, 0, 1, 1), groups_in="2-64"), 13, cost=cost(30, base=300))
module(31, "OUTSEL_0", "Output Router", SIG,
       [count(0, "Selected Output", 0, 64, 1), gain(1, "Input Gain", "MODULE")],
       io((0, 0, 0, 1), (1, 0, 1, 1), groups_in="2-64"), 14, cost=cost(30, base=300))
module(32, "SPLIT__0", "Signal Splitter", SIG, [gain(0, "Output Gain", "AUX"), mute(1, policy="AUX")],
       io((0, 0, 0, 1), (2, 0, 1, 1), groups_out="2-64"), 15, flags=["IS_USE_AUX"], cost=cost(20))
module(33, "SUM____0", "Signal Combiner", SIG, [gain(0, "Input Gain"), mute(1)],
       io((1, 0, 0, 1), (0, 0, 1, 1), groups_in="2-64"), 16, cost=cost(35))
module(99, "STGAIN_0", "Stereo Gain", SIG, [gain(0, "Gain", "MODULE"), mute(1, policy="MODULE"),
                                              param(2, "Balance", default="0", dmin=-100, dmax=100,
                                                    unit="%", policy="MODULE", mini="dial",
                                                    third=(2, 5, False, True))],
       io((0, 0, 0, 2), (0, 0, 1, 2), labels={"G_0_T_0_IN": ["Left", "Right"],
                                             "G_0_T_0_OUT": ["Left", "Right"]}), 17, cost=cost(200))
module(107, "ROUTE__0", "Matrix Router", SIG,
       [onoff(0, "Route", "CHANNEL_AUX"), gain(1, "Output Gain", "AUX")],
       io((1, 0, 0, 1), (2, 0, 1, 1), groups_in="2-64", groups_out="2-64", propagate=False), 18,
       flags=["IS_USE_AUX"], cost=cost(60, base=500))
module(108, "XFADE__0", "Crossfader", SIG,
       [percent(0, "Position", "500", "MODULE"), msec(1, "Fade Time", 100000, "10000", precision=1)],
       io((0, 0, 0, 2), (0, 0, 1, 1), labels={"G_0_T_0_IN": ["A", "B"]}), 19, cost=cost(150))
module(109, "PANNER_0", "Panner", SIG,
       [param(0, "Pan", default="0", dmin=-100, dmax=100, unit="%", policy="CHANNEL", mini="dial",
              third=(2, 5, False, True))],
       io((1, 0, 0, 1), (1, 0, 1, 2), groups_in="1-64",
          labels={"G_1_T_0_OUT": ["Left", "Right"]}), 20, cost=cost(90))
module(110, "BALANCE0", "Stereo Balance", SIG,
       [param(0, "Balance", default="0", dmin=-100, dmax=100, unit="%", policy="MODULE", mini="dial",
              third=(2, 5, False, True))],
       io((0, 0, 0, 2), (0, 0, 1, 2)), 21, cost=cost(80))
module(124, "PAGE___0", "Paging Mixer", "MIXERS",
       [gain(0, "Page Gain"), onoff(1, "Page Active", modtype=8, no_preset=True),
        level(2, "Background Duck Depth", -600, 0, "-200", "MODULE"), msec(3, "Release Time", 500000, "50000")],
       io((1, 0, 0, 1), (0, 0, 0, 1), (0, 0, 1, 1), groups_in="1-64",
          labels={"G_0_T_0_IN": ["Background"]}), 22, cost=cost(180))

# --- mixers ----------------------------------------------------------------------------------
MIX = "MIXERS"
MIX_PARAMS = [gain(0, "Input Gain"), mute(1, "Input Mute"),
              gain(2, "Crosspoint Level", "CHANNEL_AUX", default="-1000"),
              mute(3, "Crosspoint Mute", "CHANNEL_AUX", default="1"),
              gain(4, "Output Gain", "AUX"), mute(5, "Output Mute", "AUX")]
module(1, "SMIX___0", "Standard Mixer", MIX, MIX_PARAMS, mixer(), 100, flags=["IS_USE_AUX"],
       cost=Cost(600, 90, 90, (64, 0, 80, 0, 0, 0, 0), (8, 0, 0, 0, 0, 0, 0), (8, 0, 0, 0, 0, 0, 0)))
module(2, "MMIX___0", "Matrix Mixer", MIX, MIX_PARAMS, mixer(), 101, flags=["IS_USE_AUX"],
       cost=Cost(800, 150, 150, (96, 0, 120, 0, 0, 0, 0), (16, 0, 0, 0, 0, 0, 0), (16, 0, 0, 0, 0, 0, 0)))
AUTOMIX = [gain(0, "Input Gain"), mute(1, "Input Mute"), onoff(2, "Auto On", default="1"),
           percent(3, "Gain Share Weight", "500"), meter(4, "Gain Reduction", dmin=-600, dmax=0),
           gain(5, "Output Gain", "MODULE"), mute(6, "Output Mute", "MODULE"),
           msec(7, "Response Time", 100000, "2000")]
module(34, "AMIX___0", "Gain Sharing Auto Mixer", MIX, AUTOMIX,
       io((1, 0, 0, 1), (1, 0, 1, 1), (0, 0, 1, 1), groups_in="2-64", labels={"G_0_T_0_OUT": ["Mix"]}),
       102, cost=cost(260, base=900))
module(35, "GMIX___0", "Gated Auto Mixer", MIX,
       AUTOMIX[:4] + [level(4, "Gate Threshold", -800, 0, "-400"), msec(5, "Hold Time", 500000, "50000"),
                      count(6, "Maximum Open Channels", 1, 64, 4), gain(7, "Output Gain", "MODULE")],
       io((1, 0, 0, 1), (1, 0, 1, 1), (0, 0, 1, 1), groups_in="2-64", labels={"G_0_T_0_OUT": ["Mix"]}),
       103, cost=cost(280, base=900))
module(100, "STMIX__0", "Stereo Mixer", MIX,
       [gain(0, "Input Gain"), mute(1, "Input Mute"),
        param(2, "Pan", default="0", dmin=-100, dmax=100, unit="%", mini="dial", third=(2, 5, False, True)),
        gain(3, "Output Gain", "MODULE"), mute(4, "Output Mute", "MODULE")],
       io((1, 0, 0, 1), (0, 0, 1, 2), groups_in="2-64", propagate=False,
          labels={"G_0_T_0_OUT": ["Left", "Right"]}), 104, cost=cost(140, base=500))

# --- equalizers ------------------------------------------------------------------------------
EQ = "EQUALIZERS"
module(8, "PEQ____0", "Parametric Equalizer", EQ,
       [gain(0, "Band Gain", "AUX", dmin=-300, dmax=150), freq(1, "Band Frequency", "AUX"),
        width(2, "Band Width", "AUX"), bypass(3, "AUX", "Band Bypass"), bypass(4),
        gain(5, "Master Gain", "MODULE", dmin=-300, dmax=150)],
       mono(), 200, flags=["IS_USE_AUX", "IS_MULTI_FREQUENCY", "SUPPORT_EXPORT_CONFIG"], frequencies=steps(1, 8, 1),
       cost=Cost(300, 60, 60, (16, 0, 40, 0, 0, 0, 0), (8, 0, 0, 0, 0, 0, 0), (8, 0, 0, 0, 0, 0, 0)))
module(9, "GEQ____0", "Graphic Equalizer", EQ,
       [gain(0, "Band Gain", "AUX", dmin=-150, dmax=150), bypass(1), gain(2, "Master Gain", "MODULE",
                                                                         dmin=-300, dmax=150)],
       mono(), 201, flags=["IS_USE_AUX", "IS_MULTI_FREQUENCY", "SUPPORT_EXPORT_CONFIG"], frequencies=[10, 15, 31],
       cost=Cost(400, 50, 50, (32, 0, 60, 0, 0, 0, 0), (8, 0, 0, 0, 0, 0, 0), (8, 0, 0, 0, 0, 0, 0)))
module(62, "LOUD___0", "Loudness Compensation", EQ,
       [level(0, "Reference Level", -600, 0, "-200", "MODULE"), percent(1, "Amount", "500", "MODULE"),
        bypass(2)], mono(), 202, cost=cost(160))
module(103, "DYNEQ__0", "Dynamic Equalizer", EQ,
       [gain(0, "Band Gain", "AUX", dmin=-300, dmax=150), freq(1, "Band Frequency", "AUX"),
        width(2, "Band Width", "AUX"), level(3, "Band Threshold", -800, 0, "-200", "AUX"),
        ratio(4, "AUX"), bypass(5)],
       mono(), 203, flags=["IS_USE_AUX", "IS_MULTI_FREQUENCY", "SUPPORT_EXPORT_CONFIG"], frequencies=steps(1, 4, 1),
       cost=cost(220, base=600))
module(120, "TONE___0", "Tone Control", EQ,
       [gain(0, "Bass", "MODULE", dmin=-120, dmax=120), gain(1, "Middle", "MODULE", dmin=-120, dmax=120),
        gain(2, "Treble", "MODULE", dmin=-120, dmax=120), bypass(3)], mono(), 204, cost=cost(110))

# --- filters ---------------------------------------------------------------------------------
FLT = "FILTERS"
module(10, "HPF____0", "High Pass Filter", FLT,
       [freq(0, default="800", dmax=200000), slope(1), bypass(2), filter_type(3)], mono(), 300,
       cost=cost(70))
module(11, "LPF____0", "Low Pass Filter", FLT,
       [freq(0, default="200000"), slope(1), bypass(2), filter_type(3)], mono(), 301, cost=cost(70))
module(12, "BPF____0", "Band Pass Filter", FLT, [freq(0, default="10000"), width(1), bypass(2)], mono(),
       302, cost=cost(70))
module(36, "LSHELF_0", "Low Shelf Filter", FLT,
       [gain(0, "Gain", "MODULE", dmin=-300, dmax=150), freq(1, default="1000"),
        width(2, "Slope", default="100"), bypass(3)], mono(), 303, cost=cost(60))
module(39, "HSHELF_0", "High Shelf Filter", FLT,
       [gain(0, "Gain", "MODULE", dmin=-300, dmax=150), freq(1, default="80000"),
        width(2, "Slope", default="100"), bypass(3)], mono(), 304, cost=cost(60))
module(41, "APF____0", "All Pass Filter", FLT,
       [freq(0, default="10000"), param(1, "Phase Angle", default="900", dmin=0, dmax=1800, unit="deg",
                                        precision=1, policy="MODULE", mini="dial",
                                        third=(2, 0, False, True)), bypass(2)], mono(), 305, cost=cost(60))
module(42, "NOTCH__0", "Notch Filter", FLT, [freq(0, default="10000"), width(1, default="10"), bypass(2)],
       mono(), 306, cost=cost(60))


def crossover(ident, name, desc, ways, order):
    params = []
    for way in range(ways - 1):
        params += [freq(3 * way, "Crossover %d Frequency" % (way + 1), default=str(1000 * 10 ** way)),
                   slope(3 * way + 1, default="3"), filter_type(3 * way + 2)]
    base = 3 * (ways - 1)
    params += [gain(base, "Band Gain", "AUX"), mute(base + 1, "Band Mute", "AUX"),
               polarity(base + 2, "AUX"), msec(base + 3, "Band Delay", 10000, precision=2, policy="AUX")]
    module(ident, name, desc, FLT, params,
           io((0, 0, 0, 1), (0, 0, 1, ways),
              labels={"G_0_T_0_OUT": (["Low", "High"] if ways == 2 else
                                      ["Low", "Mid", "High"] if ways == 3 else
                                      ["Low", "Low Mid", "High Mid", "High"])}),
           order, flags=["IS_USE_AUX"], cost=cost(180 * ways, base=300))


crossover(13, "XO2W___0", "2-Way Crossover", 2, 310)
crossover(14, "XO3W___0", "3-Way Crossover", 3, 311)
crossover(15, "XO4W___0", "4-Way Crossover", 4, 312)
FIR_TYPES = ["Low Pass", "High Pass", "Band Pass", "Band Stop"]
FIR_WINDOWS = ["Rectangular", "Hann", "Hamming", "Blackman", "Kaiser"]
module(65, "FIR____0", "FIR Filter", FLT,
       [choice(0, "FIR Filter Type", FIR_TYPES), freq(1, "Cutoff Frequency", default="10000"), bypass(2),
        choice(3, "Window", FIR_WINDOWS, default="2"), freq(4, "Upper Frequency", default="40000"),
        gain(5, "Gain", "MODULE")],
       mono(), 320, flags=["IS_MULTI_FREQUENCY", "SUPPORT_EXPORT_CONFIG"], frequencies=[1, 2, 4, 8, 16, 32],
       cost=Cost(500, 400, 400, (64, 0, 80, 0, 0, 0, 512), (32, 0, 0, 0, 0, 0, 256), (32, 0, 0, 0, 0, 0, 256),
                 channel_only=True))
module(66, "FIRCUST0", "Custom FIR Filter", FLT,
       [bypass(0), gain(1, "Gain", "MODULE"),
        param(6, "Coefficients", vt=4, default="", dmin=0, dmax=1, policy="MODULE", no_preset=True)],
       mono(), 321, flags=["IS_MULTI_FREQUENCY", "SUPPORT_EXPORT_CONFIG"], frequencies=[1, 2, 4, 8, 16, 32],
       cost=Cost(500, 400, 400, (64, 0, 80, 0, 0, 0, 512), (32, 0, 0, 0, 0, 0, 256), (32, 0, 0, 0, 0, 0, 256),
                 channel_only=True))

# --- dynamics --------------------------------------------------------------------------------
DYN = "DYNAMICS"


def dynamics(ident, name, desc, order, extra=(), threshold="-200", ratio_default="40"):
    params = [level(0, "Threshold", -800, 200, threshold), ratio(1, default=ratio_default),
              msec(2, "Attack Time", 20000, "50", "CHANNEL", dmin=1),
              msec(3, "Release Time", 500000, "1000", "CHANNEL", dmin=10),
              level(4, "Knee", 0, 200, "0"), gain(5, "Makeup Gain", dmin=0, dmax=300),
              meter(6, "Gain Reduction", dmin=-600, dmax=0), bypass(7, "CHANNEL")]
    params += list(extra)
    module(ident, name, desc, DYN, params, mono(), order, cost=cost(240, base=300))


dynamics(16, "COMP___0", "Compressor", 400)
dynamics(17, "LIMIT__0", "Limiter", 401, threshold="0", ratio_default="1000")
dynamics(18, "GATE___0", "Noise Gate", 402, threshold="-600", ratio_default="1000",
         extra=[level(8, "Gate Range", -800, 0, "-800"), msec(9, "Hold Time", 500000, "5000", "CHANNEL")])
dynamics(19, "EXPAND_0", "Expander", 403, threshold="-500", ratio_default="20")
module(20, "DUCK___0", "Ducker", DYN,
       [level(0, "Threshold", -800, 0, "-300", "MODULE"), level(1, "Duck Depth", -800, 0, "-200", "MODULE"),
        msec(2, "Attack Time", 20000, "100", dmin=1), msec(3, "Release Time", 500000, "5000", dmin=10),
        msec(4, "Hold Time", 500000, "2000"), bypass(5)],
       io((1, 0, 0, 1), (1, 0, 1, 1), (0, 0, 0, 1), groups_in="1-64", labels={"G_0_T_0_IN": ["Sidechain"]}),
       404, cost=cost(160, base=400))
module(21, "AGC____0", "Automatic Gain Control", DYN,
       [level(0, "Target Level", -600, 0, "-200"), level(1, "Maximum Gain", 0, 300, "120"),
        level(2, "Noise Threshold", -900, -200, "-600"), msec(3, "Response Time", 500000, "10000"),
        meter(4, "Applied Gain", dmin=-300, dmax=300), bypass(5, "CHANNEL")], mono(), 405,
       cost=cost(280, base=300))
module(68, "DEESS__0", "De-esser", DYN,
       [level(0, "Threshold", -600, 0, "-200"), freq(1, "Detector Frequency", "CHANNEL", "60000"),
        level(2, "Depth", -200, 0, "-60"), bypass(3, "CHANNEL")], mono(), 406, cost=cost(200))
module(70, "ANC____0", "Ambient Noise Compensation", DYN,
       [level(0, "Maximum Boost", 0, 200, "60", "MODULE"), level(1, "Noise Threshold", -900, 0, "-500", "MODULE"),
        percent(2, "Ratio", "500", "MODULE"), msec(3, "Response Time", 1000000, "100000"),
        meter(4, "Ambient Level", "MODULE"), bypass(5)],
       io((1, 0, 0, 1), (1, 0, 1, 1), (0, 0, 0, 1), groups_in="1-64", labels={"G_0_T_0_IN": ["Sense Mic"]}),
       407, cost=cost(300, base=600))
module(71, "PRIO___0", "Priority Ducker", DYN,
       [level(0, "Threshold", -800, 0, "-350"), level(1, "Duck Depth", -800, 0, "-300"),
        msec(2, "Release Time", 500000, "10000"), bypass(3)],
       io((1, 0, 0, 1), (0, 0, 1, 1), groups_in="2-64"), 408, cost=cost(120, base=400))
module(104, "MBCOMP_0", "Multiband Compressor", DYN,
       [freq(0, "Crossover Frequency", "AUX", "10000"), level(1, "Threshold", -800, 200, "-200", "CHANNEL_AUX"),
        ratio(2, "CHANNEL_AUX"), msec(3, "Attack Time", 20000, "50", "AUX", dmin=1),
        msec(4, "Release Time", 500000, "1000", "AUX", dmin=10), bypass(5)],
       mono(), 409, flags=["IS_USE_AUX", "IS_MULTI_FREQUENCY"], frequencies=[2, 3, 4, 5],
       cost=cost(600, base=800))
module(113, "COMPST_0", "Stereo Compressor", DYN,
       [level(0, "Threshold", -800, 200, "-200", "MODULE"), ratio(1, "MODULE"),
        msec(2, "Attack Time", 20000, "50", dmin=1), msec(3, "Release Time", 500000, "1000", dmin=10),
        gain(4, "Makeup Gain", "MODULE", dmin=0, dmax=300), bypass(5)],
       io((0, 0, 0, 2), (0, 0, 1, 2), labels={"G_0_T_0_IN": ["Left", "Right"], "G_0_T_0_OUT": ["Left", "Right"]}),
       410, cost=cost(400))
module(114, "LIMPK__0", "Peak Limiter", DYN,
       [level(0, "Ceiling", -300, 0, "-10"), msec(1, "Release Time", 500000, "500"),
        meter(2, "Gain Reduction", dmin=-300, dmax=0), bypass(3, "CHANNEL")], mono(), 411, cost=cost(200))

# --- delays ----------------------------------------------------------------------------------
DLY = "DELAYS"
module(22, "DLY____0", "Delay", DLY,
       [msec(0, "Delay Time", 100000, "0", "AUX", precision=2), bypass(1)],
       io((1, 0, 0, 1), (1, 0, 1, 1), groups_in="1-64"), 500, flags=["IS_USE_AUX"], delays=steps(1, 8, 1),
       cost=Cost(200, 40, 40, (16, 0, 20, 0, 0, 0, 4800), (0, 0, 0, 0, 0, 0, 4800), (0, 0, 0, 0, 0, 0, 4800)))
module(23, "DLYL___0", "Long Delay", DLY,
       [msec(0, "Delay Time", 200000, "0", "CHANNEL", precision=1), bypass(1, "CHANNEL")],
       mono(), 501, cost=Cost(200, 40, 40, (16, 0, 20, 0, 0, 0, 96000), (0, 0, 0, 0, 0, 0, 96000),
                              (0, 0, 0, 0, 0, 0, 96000)))
module(149, "DLYCMP_0", "Delay Compensation", DLY,
       [count(0, "Compensation Samples", 0, 4800, 0, "CHANNEL", "smp")], mono(), 502,
       cost=Cost(100, 20, 20, (8, 0, 10, 0, 0, 0, 0), (0, 0, 0, 0, 0, 0, 4800), (0, 0, 0, 0, 0, 0, 4800)))

# --- meters ----------------------------------------------------------------------------------
MTR = "AUDIO_METERS"
module(24, "MTRPK__0", "Peak Meter", MTR, [meter(0, "Peak Level"), msec(1, "Peak Hold", 500000, "10000")],
       sink(), 600, flags=["IS_SIGNAL_OUTPUT", "NO_PRESET"], cost=cost(30))
module(25, "MTRRMS_0", "RMS Meter", MTR, [meter(0, "RMS Level"), msec(1, "Averaging Time", 100000, "3000")],
       sink(), 601, flags=["IS_SIGNAL_OUTPUT", "NO_PRESET"], cost=cost(40))
module(26, "SIGPRE_0", "Signal Present", MTR,
       [level(0, "Threshold", -900, 0, "-600"),
        param(1, "Signal Present", dmax=1, modtype=1, no_preset=True)],
       sink(), 602, flags=["IS_SIGNAL_OUTPUT"], cost=cost(20))
module(144, "SPECTR_0", "Spectrum Analyser", MTR,
       [meter(0, "Band Level", "AUX"), choice(1, "Bands", ["10 Bands", "15 Bands", "31 Bands"], default="2")],
       sink("1-8"), 603, flags=["IS_SIGNAL_OUTPUT", "IS_USE_AUX", "NO_PRESET"], cost=cost(500, base=800))

# --- generators ------------------------------------------------------------------------------
GEN = "GENERATORS"
module(27, "SINEGEN0", "Sine Generator", GEN,
       [freq(0, default="10000", dmax=200000), level(1, "Level", -1000, 0, "-200", "MODULE"),
        mute(2, policy="MODULE", default="1")], source(), 700, flags=["IS_SIGNAL_SOURCE"], cost=cost(50))
module(28, "PINKGEN0", "Pink Noise Generator", GEN,
       [level(0, "Level", -1000, 0, "-200", "MODULE"), mute(1, policy="MODULE", default="1")], source(), 701,
       flags=["IS_SIGNAL_SOURCE"], cost=cost(60))
module(29, "WHTGEN_0", "White Noise Generator", GEN,
       [level(0, "Level", -1000, 0, "-200", "MODULE"), mute(1, policy="MODULE", default="1")], source(), 702,
       flags=["IS_SIGNAL_SOURCE"], cost=cost(50))
module(157, "CHIME__0", "Chime Generator", GEN,
       [choice(0, "Chime", ["Two Tone", "Three Tone", "Four Tone", "Westminster"]),
        level(1, "Level", -1000, 0, "-120", "MODULE"), onoff(2, "Play", "MODULE", modtype=8, no_preset=True)],
       source("1-8"), 703, flags=["IS_SIGNAL_SOURCE"], cost=cost(120))

# --- conferencing ----------------------------------------------------------------------------
CONF = "CONFERENCING"
AEC_PARAMS = [onoff(0, "AEC Enable", default="1"), level(1, "Non-Linear Processing", 0, 300, "120"),
              onoff(2, "Noise Reduction", default="1"), level(3, "Noise Reduction Depth", 0, 300, "100"),
              onoff(4, "Comfort Noise"), meter(5, "ERLE", dmin=0, dmax=600), meter(6, "Reference Level"),
              onoff(7, "Reset Filter", modtype=8, no_preset=True), gain(8, "Output Gain", "MODULE")]
AEC_IO = io((1, 0, 0, 1), (1, 0, 1, 1), (0, 0, 0, 1), groups_in="1-64", labels={"G_0_T_0_IN": ["Reference"]})
module(53, "AEC48_20", "Acoustic Echo Canceller", CONF, AEC_PARAMS, AEC_IO, 800, flags=["IS_USE_AUX_FALSE"],
       supported=ALL_PROCESSORS, excluded_rates="1 2", exclusive="55", limited=(True, 0),
       cost=Cost(261556, 0, 0, (6186, 0, 1022, 0, 0, 0, 12200), per_core=4,
                 single=(55, (6186, 0, 0, 0, 0, 0, 0)), taldor_scale=0.5))
module(54, "AEC48_08", "Acoustic Echo Canceller (8 Channels)", CONF, AEC_PARAMS, AEC_IO, 801,
       supported=ALL_PROCESSORS, excluded_rates="1 2", limited=(True, 8),
       cost=Cost(131000, 0, 0, (3100, 0, 820, 0, 0, 0, 6100), per_core=2, taldor_scale=0.5))
module(55, "AEC16_20", "Wideband Acoustic Echo Canceller", CONF, AEC_PARAMS, AEC_IO, 802,
       supported=ALL_PROCESSORS, excluded_rates="1 2", exclusive="53", limited=(True, 0),
       cost=Cost(198000, 0, 0, (5120, 0, 1022, 0, 0, 0, 9800), per_core=4,
                 single=(55, (5120, 0, 0, 0, 0, 0, 0)), taldor_scale=0.5))
module(56, "NR_____0", "Noise Reduction", CONF,
       [level(0, "Reduction Depth", 0, 300, "120"), onoff(1, "Enable", default="1")], mono(), 803,
       excluded_rates="2", cost=cost(900, base=1200))
module(57, "ALC____0", "Automatic Level Control", CONF,
       [level(0, "Target Level", -600, 0, "-180"), level(1, "Maximum Gain", 0, 300, "150"),
        onoff(2, "Enable", default="1")], mono(), 804, cost=cost(300))
module(58, "MICMIX_0", "Conference Mic Mixer", CONF,
       AUTOMIX[:4] + [gain(4, "Output Gain", "MODULE"), onoff(5, "Last Mic On", "MODULE", default="1")],
       io((1, 0, 0, 1), (0, 0, 1, 1), groups_in="2-64"), 805, cost=cost(250, base=800))
module(59, "AECREF_0", "AEC Reference Mixer", CONF,
       [gain(0, "Input Gain"), mute(1)], io((1, 0, 0, 1), (0, 0, 1, 1), groups_in="1-16"), 806,
       cost=cost(40))
module(60, "DTALK__0", "Double Talk Detector", CONF,
       [level(0, "Sensitivity", -300, 0, "-100"),
        param(1, "Double Talk", dmax=1, modtype=1, no_preset=True)],
       io((0, 0, 0, 2), (0, 1, 1, 1), labels={"G_0_T_0_IN": ["Near End", "Far End"]}), 807, cost=cost(200))
module(51, "FBS____0", "Feedback Suppressor", CONF,
       [count(0, "Fixed Filters", 0, 12, 4, "CHANNEL"), count(1, "Dynamic Filters", 0, 12, 8, "CHANNEL"),
        level(2, "Maximum Depth", -300, 0, "-120"), onoff(3, "Reset Filters", modtype=8, no_preset=True),
        bypass(4, "CHANNEL")], mono("1-16"), 808, cost=cost(1200, base=800))
module(125, "ROOMCOMB", "Room Combiner", CONF,
       [count(0, "Room Group", 1, 32, 1, "CHANNEL"), gain(1, "Room Gain"), mute(2, "Room Mute"),
        gain(3, "Source Gain", "CHANNEL_AUX")],
       io((1, 0, 0, 1), (1, 0, 1, 1), groups_in="2-64"), 809, flags=["IS_USE_AUX", "IS_MULTI_FREQUENCY"],
       frequencies=[2, 4, 8, 16, 32], cost=cost(200, base=900))

# --- logic and control -----------------------------------------------------------------------
LOG = "LOGICS"
LOGIC_2 = io((1, 1, 0, 1), (0, 1, 1, 1), groups_in="2-64")
module(75, "LAND___0", "Logic AND", LOG, [], LOGIC_2, 900, cost=Cost(10, 2, 2))
module(76, "LOR____0", "Logic OR", LOG, [], LOGIC_2, 901, cost=Cost(10, 2, 2))
module(77, "LNOT___0", "Logic NOT", LOG, [], io((1, 1, 0, 1), (1, 1, 1, 1), groups_in="1-64"), 902,
       cost=Cost(10, 2, 2))
module(79, "LTOG___0", "Logic Toggle", LOG, [onoff(0, "State", modtype=5, no_preset=True)],
       io((1, 1, 0, 1), (1, 1, 1, 1), groups_in="1-64"), 903, cost=Cost(10, 4, 4))
module(86, "LGAIN__0", "Logic Gain Switch", LOG,
       [gain(0, "On Gain"), gain(1, "Off Gain", default="-1000"), msec(2, "Ramp Time", 100000, "500")],
       io((1, 0, 0, 1), (1, 0, 1, 1), (1, 1, 0, 1), groups_in="1-64"), 904, cost=cost(60))
module(87, "LSEL___0", "Logic Source Selector", LOG, [msec(0, "Crossfade Time", 100000, "500")],
       io((1, 0, 0, 1), (1, 1, 0, 1), (0, 0, 1, 1), groups_in="2-64"), 905, cost=cost(40))
module(89, "LDLY___0", "Logic Delay", LOG,
       [msec(0, "On Delay", 6000000, "0", "CHANNEL", precision=0, step=10),
        msec(1, "Off Delay", 6000000, "0", "CHANNEL", precision=0, step=10)],
       io((1, 1, 0, 1), (1, 1, 1, 1), groups_in="1-64"), 906, cost=Cost(20, 4, 4))
module(92, "CTLGAIN0", "Control Voltage Gain", LOG,
       [gain(0, "Minimum Gain", default="-1000"), gain(1, "Maximum Gain")],
       io((1, 0, 0, 1), (1, 0, 1, 1), (1, 6, 0, 1), groups_in="1-64"), 907, cost=cost(60))
module(93, "CTLSEL_0", "Control Voltage Selector", LOG, [count(0, "Steps", 2, 64, 8)],
       io((0, 6, 0, 1), (1, 1, 1, 1), groups_in="2-64"), 908, cost=Cost(20, 4, 4))
module(94, "CTLMUTE0", "Logic Mute", LOG, [onoff(0, "Invert Logic")],
       io((1, 0, 0, 1), (1, 0, 1, 1), (1, 1, 0, 1), groups_in="1-64"), 909, cost=cost(30))
module(95, "LMETER_0", "Logic Level Detector", LOG, [level(0, "Threshold", -900, 0, "-400")],
       io((1, 0, 0, 1), (1, 1, 1, 1), groups_in="1-64"), 910, flags=["IS_SIGNAL_OUTPUT"], cost=cost(30))
module(96, "PRESETL0", "Logic Preset Recall", LOG,
       [count(0, "Preset No.", -1, 199, -1, "CHANNEL")], io((1, 1, 0, 1), groups_in="1-64"), 911,
       flags=["IS_SIGNAL_OUTPUT", "NO_PRESET"], cost=Cost(10, 2, 2))
module(97, "LTRIGG_0", "Logic Pulse", LOG, [msec(0, "Pulse Width", 1000000, "10000", "CHANNEL", precision=0)],
       io((1, 1, 0, 1), (1, 1, 1, 1), groups_in="1-64"), 912, cost=Cost(10, 2, 2))

# --- others ----------------------------------------------------------------------------------
OTH = "OTHERS"
module(105, "SPKPROC0", "Loudspeaker Processor", OTH,
       [gain(0, "Input Gain", "MODULE"), freq(1, "High Pass Frequency", default="400"), slope(2),
        gain(3, "Band Gain", "AUX", dmin=-300, dmax=150), freq(4, "Band Frequency", "AUX"),
        width(5, "Band Width", "AUX"), msec(6, "Alignment Delay", 10000, precision=2),
        level(7, "Limiter Threshold", -300, 0, "0", "MODULE")],
       mono(), 1000, flags=["IS_USE_AUX", "IS_MULTI_FREQUENCY", "SUPPORT_EXPORT_CONFIG"], frequencies=steps(1, 8, 1),
       cost=cost(700, base=600))
module(111, "SUBHARM0", "Sub Harmonic Synthesiser", OTH,
       [percent(0, "Amount", "300"), freq(1, "Frequency", default="600"), bypass(2, "CHANNEL")], mono(), 1001,
       cost=cost(300))
module(112, "ENHANC_0", "Speech Enhancer", OTH,
       [percent(0, "Clarity", "300"), percent(1, "Presence", "200"), bypass(2, "CHANNEL")], mono(), 1002,
       cost=cost(350))

# --- the IO modules and the processor's system blocks (hidden) -------------------------------
HID = "HIDDEN"
IO_PARAMS = [gain(0), mute(1), polarity(2), meter(3)]
AUDIO_CHOICES = steps(2, 16, 2)
TALDOR_AUDIO_CHOICES = AUDIO_CHOICES + [24, 32, 48, 64, 80, 96, 128]
# Any count of Dante channels from 2 to 64, as the device model gives them.
NETWORK_CHOICES = steps(2, 64, 1)
module(3, "InAnlg_0", "Input", HID, IO_PARAMS, io((1, 0, 1, 1), groups_in=AUDIO_CHOICES), 1,
       hidden=True, flags=["IS_SIGNAL_SOURCE", "IS_PHYSICAL_IO"], supported=CABRELON_PROCESSORS,
       cost=cost(60))
module(4, "OutAnlg0", "Output", HID, IO_PARAMS, io((1, 0, 0, 1), groups_in=AUDIO_CHOICES), 2,
       hidden=True, flags=["IS_SIGNAL_OUTPUT", "IS_PHYSICAL_IO"], supported=CABRELON_PROCESSORS,
       cost=cost(60))
module(63, "InNet__0", "Network Input", HID, IO_PARAMS, io((1, 0, 1, 1), groups_in=NETWORK_CHOICES), 3,
       hidden=True, flags=["IS_SIGNAL_SOURCE", "IS_PHYSICAL_IO", "IS_NETWORK_IO"], limited=(True, 1),
       cost=cost(50))
module(64, "OutNet_0", "Network Output", HID, IO_PARAMS, io((1, 0, 0, 1), groups_in=NETWORK_CHOICES), 4,
       hidden=True, flags=["IS_SIGNAL_OUTPUT", "IS_PHYSICAL_IO", "IS_NETWORK_IO"], limited=(True, 1),
       cost=cost(50))
LOGIC_IO_PARAMS = [onoff(0, "Enable", default="1"), onoff(1, "Invert", texts=("Normal", "Inverted"))]
module(73, "InLog__0", "Logic Input", HID, LOGIC_IO_PARAMS, io((1, 1, 1, 1), groups_in="1-64"), 5,
       hidden=True, flags=["IS_SIGNAL_SOURCE", "IS_PHYSICAL_IO"], limited=(True, 1), cost=Cost(20, 2, 2))
module(74, "OutLog_0", "Logic Output", HID, LOGIC_IO_PARAMS, io((1, 1, 0, 1), groups_in="1-64"), 6,
       hidden=True, flags=["IS_SIGNAL_OUTPUT", "IS_PHYSICAL_IO"], limited=(True, 1), cost=Cost(20, 2, 2))
module(116, "InAVkr_0", "Taldor Input", HID, IO_PARAMS,
       io((1, 14, 0, 1), (1, 0, 1, 1), groups_in=TALDOR_AUDIO_CHOICES), 7, hidden=True,
       flags=["IS_SIGNAL_SOURCE", "IS_PHYSICAL_IO"], supported=WALL_PLATE_PROCESSORS, limited=(True, 1),
       cost=cost(40))
module(117, "OutAVkr0", "Taldor Output", HID, IO_PARAMS,
       io((1, 0, 0, 1), (1, 14, 1, 1), groups_in=TALDOR_AUDIO_CHOICES), 8, hidden=True,
       flags=["IS_SIGNAL_OUTPUT", "IS_PHYSICAL_IO"], supported=WALL_PLATE_PROCESSORS, limited=(True, 1),
       cost=cost(40))
module(118, "InLVkr_0", "Taldor Logic Input", HID, LOGIC_IO_PARAMS,
       io((1, 15, 0, 1), (1, 1, 1, 1), groups_in=steps(1, 96, 1)), 9, hidden=True,
       flags=["IS_SIGNAL_SOURCE", "IS_PHYSICAL_IO"], supported=TALDOR_PROCESSORS, limited=(True, 1),
       cost=Cost(20, 2, 2))
module(119, "OutLVkr0", "Taldor Logic Output", HID, LOGIC_IO_PARAMS,
       io((1, 1, 0, 1), (1, 15, 1, 1), groups_in=steps(1, 96, 1)), 10, hidden=True,
       flags=["IS_SIGNAL_OUTPUT", "IS_PHYSICAL_IO"], supported=TALDOR_PROCESSORS, limited=(True, 1),
       cost=Cost(20, 2, 2))
module(121, "VkrTrig0", "Taldor Action Trigger", HID, [onoff(0, "Enable", default="1")],
       io((1, 1, 0, 1), groups_in=steps(2, 64, 1)), 11, hidden=True,
       flags=["IS_SIGNAL_OUTPUT", "IS_PHYSICAL_IO"], supported=TALDOR_PROCESSORS, limited=(True, 1),
       cost=Cost(20, 2, 2))
CONTROL_IO_PARAMS = [param(0, "Control Level", default="0", dmax=1000, unit="%", precision=1, modtype=1,
                           no_preset=True),
                     onoff(1, "Invert", texts=("Normal", "Inverted"))]
module(122, "InCVkr_0", "Taldor Control Input", HID, CONTROL_IO_PARAMS,
       io((1, 16, 0, 1), (1, 6, 1, 1), groups_in=steps(2, 96, 1)), 12, hidden=True,
       flags=["IS_SIGNAL_SOURCE", "IS_PHYSICAL_IO"], supported=TALDOR_PROCESSORS, limited=(True, 1),
       cost=Cost(20, 2, 2))
module(123, "OutCVkr0", "Taldor Control Output", HID, CONTROL_IO_PARAMS[1:],
       io((1, 6, 0, 1), (1, 16, 1, 1), groups_in=steps(2, 96, 1)), 13, hidden=True,
       flags=["IS_SIGNAL_OUTPUT", "IS_PHYSICAL_IO"], supported=TALDOR_PROCESSORS, limited=(True, 1),
       cost=Cost(20, 2, 2))
module(137, "InXNet_0", "Expander Network Input", HID, IO_PARAMS, io((1, 0, 1, 1), groups_in=steps(2, 64, 2)),
       14, hidden=True, flags=["IS_SIGNAL_SOURCE", "IS_PHYSICAL_IO", "IS_XIO_NETWORK_IO"], limited=(True, 1),
       supported=TALDOR_PROCESSORS, cost=cost(50))
module(138, "OutXNet0", "Expander Network Output", HID, IO_PARAMS, io((1, 0, 0, 1), groups_in=steps(2, 64, 2)),
       15, hidden=True, flags=["IS_SIGNAL_OUTPUT", "IS_PHYSICAL_IO", "IS_XIO_NETWORK_IO"], limited=(True, 1),
       supported=TALDOR_PROCESSORS, cost=cost(50))
module(150, "LOOPBK_0", "Loop Back", HID, [], io((1, 0, 0, 1), (1, 0, 1, 1), groups_in="1-64"), 16,
       hidden=True, flags=["NO_PRESET"], cost=Cost(20, 4, 4))

# Earlier versions of common blocks, still read from old designs but no longer offered.
for ident, (base, desc) in zip(range(512, 522),
                               [(5, "Gain"), (8, "Parametric Equalizer"), (9, "Graphic Equalizer"),
                                (10, "High Pass Filter"), (11, "Low Pass Filter"), (16, "Compressor"),
                                (17, "Limiter"), (18, "Noise Gate"), (22, "Delay"), (1, "Standard Mixer")]):
    old = next(m for m in MODULES if m.ident == base)
    module(ident, old.name[:7] + "1", desc + " (Version 1)", old.cat1, old.params, old.io, old.order + 50,
           flags=old.flags + ["OBSOLETE"], cost=old.cost, frequencies=old.frequencies, delays=old.delays)

# High-channel blocks of the Taldor processors.
TAL = dict(supported=TALDOR_PROCESSORS)
module(1001, "AMIX64_0", "64 Channel Auto Mixer", MIX, AUTOMIX,
       io((1, 0, 0, 1), (1, 0, 1, 1), (0, 0, 1, 1), groups_in="2-64", labels={"G_0_T_0_OUT": ["Mix"]}),
       105, cost=cost(200, base=1200), **TAL)
module(1002, "MTX64__0", "64x64 Matrix Mixer", MIX, MIX_PARAMS, mixer(), 106, flags=["IS_USE_AUX"],
       cost=cost(120, base=1500), **TAL)
module(1003, "FIRLNG_0", "Long FIR Filter", FLT,
       [bypass(0), gain(1, "Gain", "MODULE"),
        param(6, "Coefficients", vt=4, default="", dmin=0, dmax=1, policy="MODULE", no_preset=True)],
       mono("1-16"), 322, flags=["IS_MULTI_FREQUENCY"], frequencies=[16, 32], excluded_rates="2",
       cost=cost(2400, base=800), **TAL)
module(1004, "AEC64_00", "High Density Echo Canceller", CONF, AEC_PARAMS, AEC_IO, 810,
       excluded_rates="1 2", limited=(True, 2), cost=cost(9000, base=20000), **TAL)
module(1005, "DLYMS__0", "Multi-tap Delay", DLY,
       [msec(0, "Tap Delay", 100000, "0", "AUX", precision=2), gain(1, "Tap Gain", "AUX")], mono(), 503,
       flags=["IS_USE_AUX"], delays=steps(1, 8, 1), cost=cost(80), **TAL)
module(1006, "SPKMGT_0", "Loudspeaker Management", OTH,
       [gain(0, "Input Gain", "MODULE"), freq(1, "Crossover Frequency", "AUX", "10000"), slope(2, "AUX"),
        gain(3, "Band Gain", "AUX"), msec(4, "Band Delay", 10000, precision=2, policy="AUX"),
        level(5, "Band Limiter", -300, 0, "0", "AUX")],
       io((0, 0, 0, 1), (2, 0, 1, 1), groups_out=steps(2, 6, 1)), 1003, flags=["IS_USE_AUX"],
       cost=cost(900, base=900), **TAL)

# Feedback between the two cores: one per schematic.
module(64000, "FEEDBK_0", "Core Feedback", OTH, [gain(0, "Gain")], mono(), 1010,
       flags=["IS_SIGNAL_SOURCE", "IS_SIGNAL_OUTPUT", "NO_PRESET"], limited=(True, 1),
       supported=TALDOR_PROCESSORS, cost=Cost(40, 10, 10))

# Fixed blocks of the processors: CPU, hardware and system modules.
PRESET_RECALL = param(0, "Preset Recall", default="0", dmin=0, dmax=199, modtype=7, policy="MODULE",
                      no_preset=True, mini="button", third=(2, 0, False, True))
MIC_GAIN = param(0, "Mic Pre Gain", default="0", dmin=0, dmax=60, step=6, unit="dB", modtype=3,
                 policy="CHANNEL", mic_pre=True, mini="dial", third=(2, 1, False, True))
PHANTOM = onoff(1, "Phantom Power", texts=("Off", "+48V"), modtype=4, mic_pre=True, no_preset=True)
LOGIC_OUT = param(2, "Logic Output Mode", default="0", dmax=2, modtype=2, policy="CHANNEL", logic_out=True,
                  strings=["Follow Logic", "Always Off", "Always On"], third=(3, 0, False, True))
SYSTEM_BLOCK = dict(hidden=True, flags=["NO_PRESET"], limited=(True, 1))
module(65499, "CPU____0", "Cabrelon CPU", HID,
       [PRESET_RECALL, onoff(1, "Front Panel Lock", "MODULE", modtype=6),
        mute(2, "Master Mute", "MODULE"), gain(3, "Master Volume", "MODULE")], io(), 20,
       supported=CABRELON_PROCESSORS, **SYSTEM_BLOCK)
module(65500, "HW8____0", "Cabrelon 8 Channel Hardware", HID, [MIC_GAIN, PHANTOM, LOGIC_OUT], io(), 21,
       supported=CABRELON_PROCESSORS, **SYSTEM_BLOCK)
module(65501, "HW16___0", "Cabrelon 16 Channel Hardware", HID, [MIC_GAIN, PHANTOM, LOGIC_OUT], io(), 22,
       supported=CABRELON_PROCESSORS, **SYSTEM_BLOCK)
SYSTEM_PARAMS = [gain(0, "Output Trim", dmin=-200, dmax=0, modtype=2), mute(1, "Output Mute"),
                 meter(2, "Output Level"), choice(3, "Clock Source", ["Internal", "Network"], modtype=6)]
module(65502, "SYS____0", "Cabrelon System", HID, SYSTEM_PARAMS, io(), 23, supported=CABRELON_PROCESSORS,
       **SYSTEM_BLOCK)
module(65503, "SYSC2__0", "Cabrelon System Core 2", HID, SYSTEM_PARAMS[:3], io(), 24,
       supported=CABRELON_PROCESSORS, **SYSTEM_BLOCK)
module(65504, "VKRSYS_0", "Taldor System", HID, SYSTEM_PARAMS, io(), 25, supported=WALL_PLATE_PROCESSORS,
       **SYSTEM_BLOCK)
# The processor hardware block; the control-logic table carries a row of the same name, which alone
# types the block's serial parameters 3 to 6 (byte streams). They stay out of this row: the proxy
# manager's value-type cache reads both rows under the one name, and a parameter in both would be
# a duplicate there.
TALDOR_HW_NAME = "VKRHW__0"
# The hardware modules of the wall plates and the amplifier (Taldor hardware, USB audio, amplifier
# control) carry one hardware audio input per channel, so that their pages repeat their controls
# for every channel the model has.
HW_AUDIO_IN = io((1, 14, 0, 1), groups_in="1-64")
module(65516, TALDOR_HW_NAME, "Taldor Hardware", HID, [MIC_GAIN, PHANTOM, LOGIC_OUT], HW_AUDIO_IN, 26,
       supported=WALL_PLATE_PROCESSORS, **SYSTEM_BLOCK)
module(65517, "VKRCPU_0", "Taldor CPU", HID,
       [PRESET_RECALL, onoff(1, "Front Panel Lock", "MODULE", modtype=6),
        param(7, "Trigger Type", default="0", dmax=1, modtype=7, policy="CHANNEL", no_preset=True,
              non_current=True, strings=["None", "Recall Preset"]),
        param(8, "Preset No.", default="-1", dmin=-1, dmax=199, modtype=7, policy="CHANNEL", no_preset=True,
              non_current=True)],
       io((1, 1, 0, 1), groups_in="1-64"), 27, supported=WALL_PLATE_PROCESSORS, **SYSTEM_BLOCK)
module(65518, "VKRSYSC2", "Taldor System Core 2", HID, SYSTEM_PARAMS[:3], io(), 28,
       supported=TALDOR_PROCESSORS, **SYSTEM_BLOCK)
module(65519, "USBCTL_0", "USB Audio Control", HID,
       [choice(0, "USB Connection Type", ["Speakerphone: Disable Computer AEC",
                                          "Speakerphone: Enabled Computer AEC", "Line In/Out"],
               policy="CHANNEL", usb=True),
        gain(1, "USB Playback Gain", dmin=-600, dmax=0), mute(2, "USB Record Mute")], HW_AUDIO_IN, 29,
       supported=WALL_PLATE_PROCESSORS, **SYSTEM_BLOCK)
module(65528, "BTCTL__0", "Bluetooth Control", HID,
       [choice(0, "Bluetooth Profile", ["HFP", "A2DP + AVRCP", "HFP + A2DP + AVRCP"], default="2"),
        onoff(1, "Pairing", "MODULE", modtype=8, no_preset=True), gain(2, "Bluetooth Gain", "MODULE")], io(), 30,
       supported=WALL_PLATE_PROCESSORS, **SYSTEM_BLOCK)
module(65529, "AMPCTL_0", "Amplifier Control", HID,
       [onoff(0, "Amplifier Standby", modtype=6), level(1, "Amplifier Gain", 0, 320, "260"),
        meter(2, "Output Level"), param(3, "Temperature", default="250", dmax=1500, unit="C", precision=1,
                                        modtype=1, no_preset=True)], HW_AUDIO_IN, 31,
       supported=WALL_PLATE_PROCESSORS, **SYSTEM_BLOCK)
module(65530, "LOUTHW_0", "Logic Output Hardware", HID, [LOGIC_OUT], io(), 32, supported=TALDOR_PROCESSORS,
       **SYSTEM_BLOCK)
module(65531, "DANTEHW0", "Dante Hardware", HID,
       [choice(0, "Dante Latency", ["0.25 ms", "0.5 ms", "1 ms", "2 ms", "5 ms"], default="2", modtype=6),
        choice(1, "Dante Encoding", ["PCM 16", "PCM 24", "PCM 32"], default="1", modtype=6)], io(), 33,
       supported=TALDOR_PROCESSORS, **SYSTEM_BLOCK)

# The option cards of the Taldor processors, one module each (card ID -> name, description,
# IO type of the points, input card).
CARDS = [(65505, "RCardOu0", "Relay Output Card", 15, False), (65506, "SerOut_0", "Serial Output Card", 15, False),
         (65507, "SerIn__0", "Serial Input Card", 15, True),
         (65508, "NC_CdOu0", "Network Control Output Card", 16, False),
         (65509, "NC_CdIn0", "Network Control Input Card", 16, True),
         (65510, "NL_CdOu0", "Network Logic Output Card", 15, False),
         (65511, "NL_CdIn0", "Network Logic Input Card", 15, True),
         (65512, "USB_COu0", "USB Audio Output Card", 14, False), (65513, "USB_CIn0", "USB Audio Input Card", 14, True),
         (65514, "AES_COu0", "AES/EBU Output Card", 14, False), (65515, "AES_CIn0", "AES/EBU Input Card", 14, True),
         (65520, "LTCardO0", "Logic Trigger Output Card", 15, False),
         (65521, "CCardIn0", "Control Input Card", 16, True),
         (65522, "LCardOu0", "Logic Output Card", 15, False), (65523, "LCardIn0", "Logic Input Card", 15, True),
         (65524, "DCardOu0", "Dante Output Card", 14, False), (65525, "DCardIn0", "Dante Input Card", 14, True),
         (65526, "ACardOu0", "Analog Output Card", 14, False), (65527, "ACardIn0", "Analog Input Card", 14, True)]
for ident, name, desc, io_type, is_input in CARDS:
    params = []
    if name == "ACardIn0":
        params = [param(0, "Gain", default="0", dmin=0, dmax=60, step=6, unit="dB", modtype=3, mic_pre=True,
                        mini="dial", third=(2, 1, False, True)),
                  onoff(1, "Phantom Power", texts=("Off", "+48V"), modtype=4, mic_pre=True, no_preset=True)]
    elif name == "LCardOu0":
        params = [param(0, "Logic Output Mode", default="0", dmax=2, modtype=2, logic_out=True,
                        strings=["Follow Logic", "Always Off", "Always On"], third=(3, 0, False, True))]
    groups = steps(2, 64, 1) if name == "LTCardO0" else steps(1, 64, 1) if io_type == 14 else steps(1, 16, 1)
    module(ident, name, desc, HID, params, io((1, io_type, 1 if is_input else 0, 1), groups_in=groups),
           40 + ident - 65505, hidden=True, supported=TALDOR_PROCESSORS,
           flags=["IS_PHYSICAL_IO", "NO_PRESET", "IS_SIGNAL_SOURCE" if is_input else "IS_SIGNAL_OUTPUT"])

# User-defined and generic components at the top of the range.
for ident, name, desc in ((65532, "USERIN_0", "User Defined Input"), (65533, "USEROUT0", "User Defined Output"),
                          (65534, "USERIO_0", "User Defined Input/Output")):
    module(ident, name, desc, OTH, [], io(), 60 + ident - 65532, hidden=True)
module(66000, "GENERIC0", "Generic DSP Component 1", OTH, [], None, 0, hidden=True)


def module_element(mod):
    el = E("DEFINITION", [("ID", mod.ident), ("NAME", mod.name), ("DESC", mod.desc), ("CAT1", mod.cat1)])
    if mod.cat2:
        el.set("CAT2", mod.cat2)
    if mod.hidden:
        el.set("HIDDEN", "TRUE")
    if mod.ident == 66000:
        return el
    el.set("MANUFACTURER", "Korvel")
    el.set("IMAGE", "comp_korvel.png")
    el.set("DRAG_CUR", "cursor_dsp.cur")
    el.set("DRAG_TYPE", "KorvelDSPTreeItem")
    el.set("DISPLAY_ORDER", mod.order)
    if mod.limited:
        el.set("LIMITED_OBJ", "TRUE")
        if mod.limited[1]:
            el.set("TOTAL_LIMIT", mod.limited[1])
    if mod.supported:
        el.set("SUPPORTED_PROCESSOR", mod.supported)
    if mod.excluded:
        el.set("EXCLUDED_PROCESSOR", mod.excluded)
    if mod.excluded_rates:
        el.set("EXCLUDED_SAMPLING_RATE", mod.excluded_rates)
    if mod.exclusive:
        el.set("EXCLUSIVE_MOD_ID", mod.exclusive)
    for flag in mod.flags:
        if flag == "IS_USE_AUX_FALSE":
            el.set("IS_USE_AUX", "FALSE")
        else:
            el.set(flag, "TRUE")
    if mod.cost:
        for child in mod.cost.elements():
            el.add(child)
    if mod.frequencies:
        el.add(E("DSP_FREQUENCY", [("FRQ_%d" % n, "TRUE") for n in mod.frequencies]))
    if mod.delays:
        el.add(E("DSP_DELAY", [("DELAY_%d" % n, "TRUE") for n in mod.delays]))
    if mod.io is not None:
        el.add(E("IO", mod.io))
    for tag, attrs in mod.params:
        el.add(E(tag, attrs))
    return el


def dsp_table():
    return [module_element(mod) for mod in sorted(MODULES, key=lambda m: m.ident)]
