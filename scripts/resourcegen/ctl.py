"""The control-logic block catalogue (IDs 800000 to 800800 and the hidden hardware row 850000)."""

from .xmlgen import E
from .dsp import TALDOR_HW_NAME

LOGIC, NUMERIC, STREAM = 17, 18, 19


def p(pid, name, vt, modtype, policy="MODULE", default=None, dmin=None, dmax=None, step=None, unit=None,
      precision=None, strings=None, no_preset=True):
    attrs = [("ID", pid), ("NAME", name), ("VT", vt)]
    if dmin is not None:
        attrs.append(("D_MIN", dmin))
    if dmax is not None:
        attrs.append(("D_MAX", dmax))
    if step is not None:
        attrs.append(("D_STEP", step))
    if default is not None:
        attrs.append(("DEFAULT", default))
    if unit is not None:
        attrs.append(("UNIT", unit))
    if precision is not None:
        attrs.append(("PRECISION", precision))
    attrs.append(("MODTYPE", modtype))
    if strings:
        attrs.append(("MAP_STR", "TRUE"))
        attrs += [("STR_%d" % n, text) for n, text in enumerate(strings)]
    if policy:
        attrs.append(("DUPLICATE_POLICY", policy))
    if no_preset:
        attrs.append(("NO_PRESET", "TRUE"))
    return attrs


def logic(pid, name, modtype, policy="MODULE", strings=None):
    return p(pid, name, 1, modtype, policy, default="0", dmin=0, dmax=1, step=1, strings=strings)


def number(pid, name, modtype, policy="MODULE", default="0.0"):
    return p(pid, name, 2, modtype, policy, default=default)


def stream(pid, name, modtype, policy="MODULE", default=""):
    return p(pid, name, 4, modtype, policy, default=default)


def duration(pid, name, dmin, dmax, default):
    return p(pid, name, 0, 0, "MODULE", default=str(default), dmin=dmin, dmax=dmax, step=200, unit="s",
             precision=3)


def dim(group, io_type, direction, count, labels=()):
    key = "G_%d_T_%d_%s" % (group, io_type, direction)
    return [(key, count)] + [("%s_%d" % (key, i), text) for i, text in enumerate(labels)]


TRIGGER_MODE = ["Rising Edge Trigger", "Level Trigger"]
OPERATORS = ["Equal", "Not Equal", "Great Than", "Great Than or Equal", "Less Than", "Less Than or Equal"]
PASS_THROUGH = ["Input Pass to Output", "Input update UI only"]
SWAP = ["Do Not Swap", "Swap byte Order"]
TYPES_LOWER = ["8bit integer", "16bit integer", "32 bit integer", "32 bit float", "64bit double"]
TYPES_UPPER = ["8bit Integer", "16bit Integer", "32 bitInteger", "32 bit float", "64bit double"]


def terminate_texts():
    texts = []
    names = {0: "0x00 (null)", 10: "0x0a (<LF>)", 13: "0x0d (<CR>)", 32: "0x20 ( )"}
    for n in range(256):
        if n in names:
            texts.append(names[n])
        elif 33 <= n <= 126 and n not in (34, 38, 39, 40, 41):
            texts.append("0x%02x (%s)" % (n, chr(n)))
        else:
            texts.append("0x%02x" % n)
    return texts


LUA_TEMPLATE = "\n".join([
    "-- This script is called when any of the input pins has been updated.",
    "-- The input values come in the table InTable, one entry per input pin, keyed by the pin",
    "-- number and its data type (1_Logic, 2_Numeric, 3_Binary ...).",
    "-- Results go back in the table OutTable under the same naming rule.",
    "-- The return statement passes back the output table and a debug message.",
    "-- A key that does not match the pin number and data type yields nil.",
    "local InTable = ...  -- the input table is the argument of the chunk",
    "local OutTable = {}  -- the output table",
    "local DebugMessage = ''  -- text shown in the debug log",
    "LogicValue = InTable['1_Logic']  -- a logic input is a boolean",
    "NumericValue = InTable['2_Numeric']  -- a numeric input is a number",
    "BinaryValue = InTable['3_Binary']  -- a byte stream input is a string of bytes",
    "-- Your processing code start here --",
    "-- Return value back to contoller using the following code --",
    "OutTable['1_Logic'] = LogicValue;",
    "OutTable['2_Numeric'] = NumericValue;",
    "OutTable['3_Binary'] = BinaryValue;",
    "return OutTable, DebugMessage;",
])

# ID, NAME, DESC, CAT1, DISPLAY_ORDER, extra attributes, IO attributes, parameters
BLOCKS = [
    (800000, "LIN____C", "Logic Input/Output", "HIDDEN", 100, [],
     dim(1, LOGIC, "IN", 1, ["Control"]) + dim(1, LOGIC, "OUT", 1, ["Read"]) + [("IN_1", "TRUE")],
     [logic(0, "State", 9)]),
    (800001, "NIN____C", "Numeric Input/Output", "HIDDEN", 101, [],
     dim(1, NUMERIC, "IN", 1, ["Control"]) + dim(1, NUMERIC, "OUT", 1, ["Read"]) + [("IN_1", "TRUE")],
     [number(0, "Numeric Value", 9)]),
    (800002, "BTCPIN_C", "TCP Server (Binary Input)", "CTL_NETWORKIO", 104, [],
     dim(1, STREAM, "IN", 1, ["Tx"]) + dim(1, STREAM, "OUT", 1, ["Rx"]) + [("IN_1", "TRUE")],
     [stream(0, "Tx Byte Stream Value", 9), stream(1, "Rx Byte Stream Value", 9),
      p(2, "TCP Port", 0, 0, default="0", dmin=1024, dmax=49151, step=1),
      p(3, "Tx Dest.", 0, 0, default="0", dmin=0, dmax=1, step=1,
        strings=["To all connected client", "To last received client"]),
      p(4, "Connection Timeout", 0, 0, default="0", dmin=0, dmax=3, step=1,
        strings=["10 sec", "1 min", "5 min", "Never"])]),
    (800003, "BUDPIN_C", "UDP Server (Binary Input)", "CTL_NETWORKIO", 124, [("IS_SIGNAL_SOURCE", "TRUE")],
     [("G_1_T_19_IN", 0), ("G_1_T_19_OUT", 1), ("G_1_T_19_OUT_0", ""), ("IN_1", "TRUE")],
     [stream(0, "Byte Stream Value", 9), p(1, "UDP Port", 2, 0, default="")]),
    (800004, "BTCPOUTC", "TCP Client Connection (Input/Output)", "CTL_NETWORKIO", 105, [],
     dim(0, STREAM, "IN", 1, ["Tx"]) + dim(0, STREAM, "OUT", 1, ["Rx"])
     + dim(1, LOGIC, "OUT", 2, ["Connecting", "Connected"]) + [("IN_1", "TRUE")],
     [stream(0, "Tx Stream Value", 9), stream(1, "Rx Stream Value", 9),
      logic(2, "Connecting", 9), logic(3, "Connected", 9),
      p(4, "IP Address", 3, 0, default=""), p(5, "TCP Port", 2, 0, default=""),
      p(6, "Keep Connected", 1, 0, default="1", dmin=0, dmax=1,
        strings=["Disconnect when idle", "Keep Connected"])]),
    (800005, "BUDPOUTC", "UDP Client (Binary Output)", "CTL_NETWORKIO", 126, [("IS_SIGNAL_OUTPUT", "TRUE")],
     [("G_1_T_19_IN", 1), ("G_1_T_19_OUT", 0), ("G_1_T_19_IN_0", ""), ("IN_1", "TRUE")],
     [stream(0, "Byte Stream Value", 9), p(1, "IP Address", 3, 0, default=""),
      p(2, "UDP Remote Port", 2, 0, default=""), p(3, "UDP Local Port", 2, 0, default="")]),
    (800006, "BIN____C", "Binary Input/Output", "HIDDEN", 100, [],
     dim(1, STREAM, "IN", 1, ["Control"]) + dim(1, STREAM, "OUT", 1, ["Read"]) + [("IN_1", "TRUE")],
     [p(0, "Byte Stream", 4, 9, default="0", step=1)]),
    (800007, "BUDPIO_C", "UDP Server + Client (Input/Output)", "CTL_NETWORKIO", 125, [],
     dim(1, STREAM, "IN", 1, ["Tx"]) + dim(1, STREAM, "OUT", 1, ["Rx"]) + [("IN_1", "TRUE")],
     [stream(0, "Tx Byte Stream Value", 9), stream(1, "Rx Byte Stream Value", 9),
      p(2, "Remote IP Address", 3, 0, default=""), p(3, "UDP Remote Port", 2, 0, default=""),
      p(4, "UDP Local/Server Port", 2, 0, default="")]),
]

GATE_IO = dim(1, LOGIC, "IN", 1, [""]) + dim(2, LOGIC, "OUT", 1, [""]) + [("IN_2_TO_64", "TRUE"), ("OUT_1", "TRUE")]
for ident, name, desc, order in ((800100, "AND____C", "Logic AND", 1000), (800101, "OR_____C", "Logic OR", 1001),
                                 (800103, "XOR____C", "Logic Exclusive OR", 1003)):
    BLOCKS.append((ident, name, desc, "CTL_LOGICS", order, [], GATE_IO,
                   [logic(0, "In State", 9, "CHANNEL"), logic(1, "Out State", 9, "MODULE")]))
CHANNEL_LOGIC_IO = dim(1, LOGIC, "IN", 1, [""]) + dim(1, LOGIC, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")]
BLOCKS += [
    (800102, "NOT____C", "Logic NOT", "CTL_LOGICS", 1002, [], CHANNEL_LOGIC_IO + [("OUT_1", "TRUE")],
     [logic(0, "In State", 9, "CHANNEL"), logic(1, "Out State", 9, "CHANNEL")]),
    (800104, "LDELAY_C", "Logic Delay", "CTL_LOGICS", 1004, [], CHANNEL_LOGIC_IO,
     [logic(0, "In State", 9, "CHANNEL"), logic(1, "Out State", 9, "CHANNEL"),
      duration(2, "On Time", 200, 600000, 200), duration(3, "Off Time", 200, 600000, 200)]),
    (800105, "LTIMER_C", "Logic Timer", "CTL_LOGICS", 1005, [],
     dim(1, LOGIC, "OUT", 1, ["Timer Out"]) + [("IN_1", "TRUE")],
     [logic(0, "Out State", 9), logic(1, "Start Timer", 0), duration(2, "Trigger Time", 200, 600000, 200)]),
    (800106, "LTRIG__C", "Logic Trigger Queue", "CTL_LOGICS", 1006, [],
     dim(1, LOGIC, "IN", 1, [""]) + dim(2, LOGIC, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE"), ("OUT_1", "TRUE")],
     [logic(0, "In State", 9, "CHANNEL"), logic(1, "Out State", 9), duration(2, "Pulse Width", 200, 60000, 200)]),
    (800107, "LFLICK_C", "Logic Flickering Filter", "CTL_LOGICS", 1007, [], CHANNEL_LOGIC_IO,
     [logic(0, "In State", 9, "CHANNEL"), logic(1, "Out State", 9, "CHANNEL"),
      duration(2, "Filter Delay Time (s)", 200, 30000, 200)]),
    (800108, "LFLIPF_C", "Logic SR-FlipFlop (Persistent)", "CTL_LOGICS", 1008, [],
     dim(1, LOGIC, "IN", 3, ["Set", "Reset", "Trigger"]) + dim(1, LOGIC, "OUT", 1, [""]) + [("IN_1", "TRUE")],
     [logic(0, "Set State", 9), logic(1, "Reset State", 9), logic(2, "Trigger State", 9), logic(4, "State", 5)]),
    (800300, "NCONST_C", "Numeric Constant", "CTL_NUMERICS", 1300, [("IS_SIGNAL_SOURCE", "TRUE")],
     dim(1, NUMERIC, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [number(0, "Numeric Constant Value", 9, "CHANNEL")]),
    (800301, "NRCONV_C", "Numeric Value Range Convertor", "CTL_NUMERICS", 1301, [],
     dim(1, NUMERIC, "IN", 1, [""]) + dim(1, NUMERIC, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [number(0, "In Value", 9, "CHANNEL"), number(1, "Out Value", 9, "CHANNEL"),
      number(2, "Input Range High Value", 0, default=None), number(3, "Input Range Low Value", 0, default=None),
      number(4, "Output Range High Value", 0, default=None), number(5, "Output Range Low Value", 0, default=None)]),
    (800302, "NIF____C", "Numeric Value If Statement", "CTL_NUMERICS", 1302, [],
     dim(0, NUMERIC, "IN", 1, ["In Value"]) + dim(0, NUMERIC, "OUT", 1, ["Condition #"])
     + dim(1, LOGIC, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [number(0, "In Value", 9), number(1, "Matched Condition #", 9), logic(2, "Out State", 9, "CHANNEL"),
      p(3, "Operator", 0, 0, "CHANNEL", default="0", dmin=0, dmax=5, step=1, strings=OPERATORS),
      number(4, "Constant Value", 0, "CHANNEL")]),
    (800303, "NDELAY_C", "Numeric Value Delay", "CTL_NUMERICS", 1303, [],
     dim(1, NUMERIC, "IN", 1, [""]) + dim(1, NUMERIC, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [number(0, "In Value", 9, "CHANNEL"), number(1, "Out Value", 9, "CHANNEL"),
      duration(2, "Delay", 200, 600000, 200)]),
    (800304, "NADD___C", "Numeric Value Add", "CTL_NUMERICS", 1304, [],
     dim(0, NUMERIC, "OUT", 1, ["Result"]) + dim(1, NUMERIC, "IN", 1, ["Value"]) + [("IN_1_TO_64", "TRUE")],
     [number(0, "Value", 9, "CHANNEL"), number(1, "Result", 9)]),
    (800305, "NSUB___C", "Numeric Value Subtract", "CTL_NUMERICS", 1305, [],
     dim(0, NUMERIC, "IN", 1, ["Value"]) + dim(0, NUMERIC, "OUT", 1, ["Result"])
     + dim(1, NUMERIC, "IN", 1, ["Subtract"]) + [("IN_1_TO_64", "TRUE")],
     [number(0, "Value", 9), number(1, "Subtract", 9, "CHANNEL"), number(2, "Result", 9)]),
    (800306, "NMULT__C", "Numeric Value Multiply", "CTL_NUMERICS", 1306, [],
     dim(0, NUMERIC, "OUT", 1, ["Result"]) + dim(1, NUMERIC, "IN", 1, ["Value"]) + [("IN_1_TO_64", "TRUE")],
     [number(0, "Value", 9, "CHANNEL"), number(1, "Result", 9)]),
    (800307, "NDIV___C", "Numeric Value Division", "CTL_NUMERICS", 1307, [],
     dim(0, NUMERIC, "IN", 1, ["Dividend"]) + dim(0, NUMERIC, "OUT", 2, ["Result", "Remainder"])
     + dim(1, NUMERIC, "IN", 1, ["Divisor"]) + [("IN_1_TO_64", "TRUE")],
     [number(0, "Dividend", 9), number(1, "Divisor", 9, "CHANNEL"), number(2, "Result", 9),
      number(3, "Remainder", 9)]),
    (800309, "NINC___C", "Numeric Value Increment / Decrement", "CTL_NUMERICS", 1309, [],
     dim(0, LOGIC, "IN", 3, ["Reset", "Inc", "Dec"]) + dim(0, NUMERIC, "OUT", 1, ["Output"]) + [("IN_1", "TRUE")],
     [logic(0, "Reset Value State", 9), logic(1, "Increment State", 9), logic(2, "Decrement State", 9),
      number(3, "Result", 9), number(4, "Inc Step", 0), number(5, "Lower Limit", 0),
      number(6, "Upper Limit", 0), number(7, "Init Value", 0)]),
    (800311, "NBUFFERC", "Numeric Value Holder", "CTL_NUMERICS", 1311, [],
     dim(0, LOGIC, "IN", 1, ["Enable Output"]) + dim(1, NUMERIC, "IN", 1, [""]) + dim(1, NUMERIC, "OUT", 1, [""])
     + [("IN_1_TO_64", "TRUE")],
     [logic(0, "Enable State", 9), number(1, "In Value", 9, "CHANNEL"), number(2, "Out Value", 9, "CHANNEL"),
      logic(3, "Trigger Mode", 0, strings=TRIGGER_MODE)]),
    (800312, "NINSEL_C", "Numeric Value Input Selector", "CTL_NUMERICS", 1313, [],
     dim(0, NUMERIC, "IN", 1, ["Select Input"]) + dim(0, NUMERIC, "OUT", 1, ["Output"])
     + dim(1, NUMERIC, "IN", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [number(0, "Select Input", 9), number(1, "In Value", 9, "CHANNEL"), number(2, "Out Value", 9)]),
    (800313, "NOUTSELC", "Numeric Value Output Selector", "CTL_NUMERICS", 1314, [],
     dim(0, NUMERIC, "IN", 2, ["Select Output", "Input"]) + dim(1, NUMERIC, "OUT", 1, [""])
     + [("IN_1_TO_64", "TRUE")],
     [number(0, "Select Input", 9), number(1, "In Value", 9), number(2, "Out Value", 9, "CHANNEL")]),
    (800314, "NQUEUE_C", "Numeric Value Queue", "CTL_NUMERICS", 1312, [],
     dim(0, NUMERIC, "OUT", 1, ["Output"]) + dim(1, NUMERIC, "IN", 1, ["Input"]) + [("IN_1_TO_64", "TRUE")],
     [number(0, "In Value", 9, "CHANNEL"), number(1, "Out Value", 9)]),
    (800400, "BCONST_C", "Binary Data Constant", "CTL_BINARYS", 1400, [("IS_SIGNAL_SOURCE", "TRUE")],
     dim(1, STREAM, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [stream(0, "Byte Constant Value", 9, "CHANNEL")]),
    (800401, "BEXTRA_C", "Binary Data Extractor (Fixed Length)", "CTL_BINARYS", 1401, [],
     dim(0, STREAM, "IN", 1, [""]) + dim(1, STREAM, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [stream(0, "Input Byte Stream", 9), stream(1, "Output Byte Stream", 9, "CHANNEL"),
      p(2, "From Byte", 0, 0, "CHANNEL", default="0", dmin=0, dmax=1024, step=1, unit="", precision=0),
      p(3, "To Byte", 0, 0, "CHANNEL", default="0", dmin=0, dmax=1024, step=1, unit="", precision=0)]),
    (800402, "BCOMB__C", "Binary Data Combiner", "CTL_BINARYS", 1403, [],
     dim(1, STREAM, "IN", 1, [""]) + dim(0, STREAM, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [stream(0, "Input Byte Stream", 9, "CHANNEL"), stream(1, "Output Byte Stream", 9)]),
    (800403, "BIF____C", "Binary Data If Statement", "CTL_BINARYS", 1404, [],
     dim(0, STREAM, "IN", 1, ["In Data"]) + dim(0, NUMERIC, "OUT", 1, ["Condition #"])
     + dim(1, LOGIC, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [stream(0, "Input Byte Stream", 9), number(1, "Matched Condition #", 9), logic(2, "Out State", 9, "CHANNEL"),
      stream(3, "Byte Constant Value", 0, "CHANNEL")]),
    (800404, "BDELAY_C", "Binary Data Delay", "CTL_BINARYS", 1405, [],
     dim(1, STREAM, "IN", 1, [""]) + dim(1, STREAM, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [stream(0, "Input Byte Stream", 9, "CHANNEL"), stream(1, "Output Byte Stream", 9, "CHANNEL"),
      duration(2, "Delay", 200, 600000, 200)]),
    (800405, "BBUFFERC", "Binary Data Holder", "CTL_BINARYS", 1406, [],
     dim(0, LOGIC, "IN", 1, ["Enable Output"]) + dim(1, STREAM, "IN", 1) + dim(1, STREAM, "OUT", 1)
     + [("IN_1_TO_64", "TRUE")],
     [logic(0, "Enable State", 9), stream(1, "Input Byte Stream", 9, "CHANNEL"),
      stream(2, "Output Byte Stream", 9, "CHANNEL"), logic(3, "Trigger Mode", 0, strings=TRIGGER_MODE)]),
    (800406, "BINSEL_C", "Binary Data Input Selector", "CTL_BINARYS", 1408, [],
     dim(0, NUMERIC, "IN", 1, ["Select Input"]) + dim(0, STREAM, "OUT", 1, ["Output"]) + dim(1, STREAM, "IN", 1)
     + [("IN_1_TO_64", "TRUE")],
     [number(0, "Select Input", 9), stream(1, "Input Byte Stream", 9, "CHANNEL"),
      stream(2, "Output Byte Stream", 9)]),
    (800407, "BOUTSELC", "Binary Data Output Selector", "CTL_BINARYS", 1409, [],
     dim(0, NUMERIC, "IN", 1, ["Select Output"]) + dim(0, STREAM, "IN", 1, ["Input"]) + dim(1, STREAM, "OUT", 1)
     + [("IN_1_TO_64", "TRUE")],
     [number(0, "Select Input", 9), stream(1, "Input Byte Stream", 9), stream(2, "Output Byte Stream", 9, "CHANNEL")]),
    (800408, "BEXVAR_C", "Binary Data Extractor (Variable Length)", "CTL_BINARYS", 1402, [],
     dim(0, STREAM, "IN", 1, [""]) + dim(1, STREAM, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")],
     [stream(0, "Input Byte Stream", 9), stream(1, "Output Byte Stream", 9, "CHANNEL"),
      p(2, "Fixed/Variable", 1, 0, "CHANNEL", default="0", dmin=0, dmax=1, step=1,
        strings=["Fixed Width", "Variable Length"]),
      p(3, "Data Width", 0, 0, "CHANNEL", default="1", dmin=1, dmax=100, step=1, unit="", precision=0),
      # The terminating byte has no duplication policy and is kept in presets: the netlist never
      # carries it.
      p(4, "Terminate Byte", 0, 0, None, default="0", dmin=0, dmax=255, step=1, unit="", precision=0,
        strings=terminate_texts(), no_preset=False)]),
    (800409, "BQUEUE_C", "Binary Data Queue", "CTL_BINARYS", 1407, [],
     dim(0, STREAM, "OUT", 1, ["Output"]) + dim(1, STREAM, "IN", 1, ["Input"]) + [("IN_1_TO_64", "TRUE")],
     [stream(0, "Input Byte Stream", 9, "CHANNEL"), stream(1, "Output Byte Stream", 9)]),
]

CONVERTORS = [
    (800501, "LTON___C", "Logic to Numeric Value Convertor", 1501, LOGIC, NUMERIC,
     [logic(0, "In State", 9, "CHANNEL"), number(1, "Out Value", 9, "CHANNEL"),
      number(2, "On Numeric Value", 0, default=None), number(3, "Off Numeric Value", 0, default=None)]),
    (800502, "LTOB___C", "Logic to Binary Data Convertor", 1502, LOGIC, STREAM,
     [logic(0, "In State", 9, "CHANNEL"), stream(1, "Output Byte Stream", 9, "CHANNEL"),
      stream(2, "On Byte Data", 0), stream(3, "Off Byte Data", 0)]),
    (800503, "NTOL___C", "Numeric Value to Logic Convertor", 1505, NUMERIC, LOGIC,
     [number(0, "In Value", 9, "CHANNEL"), logic(1, "Out State", 9, "CHANNEL"),
      p(2, "Operator", 0, 0, default="0", dmin=0, dmax=5, step=1, strings=OPERATORS),
      number(3, "Constant Value", 0)]),
    (800504, "NTOB___C", "Numeric Value to Binary Data Convertor", 1507, NUMERIC, STREAM,
     [number(0, "In Value", 9, "CHANNEL"), stream(1, "Output Byte Stream", 9, "CHANNEL"),
      p(2, "Input Data Type", 0, 0, dmin=0, dmax=4, step=1, precision=0, strings=TYPES_LOWER),
      p(3, "Output Swap Byte Order", 0, 0, dmin=0, dmax=1, step=1, precision=0, strings=SWAP)]),
    (800505, "NTOBS__C", "Numeric Value to Binary String Convertor", 1508, NUMERIC, STREAM,
     [number(0, "In Value", 9, "CHANNEL"), stream(1, "Output Byte Stream", 9, "CHANNEL"),
      p(2, "# of Decimal Points", 0, 0, dmin=0, dmax=10, step=1, precision=0),
      p(3, "Output # of Bytes", 0, 0, dmin=0, dmax=20, step=1, precision=0,
        strings=["Variable (value width)"] + [str(n) for n in range(1, 21)]),
      p(4, "Left Justification", 1, 0, default="0", dmin=0, dmax=1, step=1,
        strings=["Right Justify", "Left Justify"])]),
    (800506, "BTOL___C", "Binary Data to Logic Convertor", 1509, STREAM, LOGIC,
     [stream(0, "Input Byte Stream", 9, "CHANNEL"), logic(1, "Out State", 9, "CHANNEL"),
      stream(2, "Byte Constant Value", 0)]),
    (800507, "BTON___C", "Binary to Numeric Value Convertor", 1510, STREAM, NUMERIC,
     [stream(0, "Input Byte Stream", 9, "CHANNEL"), number(1, "Out Value", 9, "CHANNEL"),
      p(2, "Input Swap Byte Order", 0, 0, dmin=0, dmax=1, step=1, precision=0, strings=SWAP),
      p(3, "Input Data Type", 0, 0, dmin=0, dmax=4, step=1, precision=0, strings=TYPES_UPPER)]),
    (800508, "BSTON__C", "Binary String to Numeric Value Convertor", 1511, STREAM, NUMERIC,
     [stream(0, "Input Byte Stream", 9, "CHANNEL"), number(1, "Out Value", 9, "CHANNEL"),
      p(2, "Input Data Type", 0, 0, dmin=0, dmax=4, step=1, precision=0, strings=TYPES_UPPER)]),
]
for ident, name, desc, order, t_in, t_out, params in CONVERTORS:
    BLOCKS.append((ident, name, desc, "CTL_CONVERTORS", order, [],
                   dim(1, t_in, "IN", 1, [""]) + dim(1, t_out, "OUT", 1, [""]) + [("IN_1_TO_64", "TRUE")], params))

FEEDBACK = [(800600, "LFB____C", "Logic Data Feedback", 1600, LOGIC, True),
            (800601, "NFB____C", "Numeric Data Feedback", 1602, NUMERIC, True),
            (800602, "BFB____C", "Binary Data Feedback", 1604, STREAM, True),
            (800603, "LSTORE_C", "Logic Data Persistent Storage", 1601, LOGIC, False),
            (800604, "NSTORE_C", "Numeric Data Persistent Storage", 1603, NUMERIC, False),
            (800605, "BSTORE_C", "Binary Data Persistent Storage", 1605, STREAM, False)]
for ident, name, desc, order, io_type, is_feedback in FEEDBACK:
    extra = [("IS_SIGNAL_SOURCE", "TRUE"), ("IS_SIGNAL_OUTPUT", "TRUE")] if is_feedback else []
    second = 0 if is_feedback else 5
    if io_type == LOGIC:
        params = [logic(0, "In State", 9, "CHANNEL"),
                  logic(2, "Initial State" if is_feedback else "Stored State", second, "CHANNEL")]
    elif io_type == NUMERIC:
        params = [number(0, "In Value", 9, "CHANNEL"),
                  number(2, "Initial Value" if is_feedback else "Stored Value", second, "CHANNEL")]
    else:
        params = [stream(0, "Input Byte Stream", 9, "CHANNEL"),
                  stream(2, "Byte Initial Value" if is_feedback else "Stored Value", second, "CHANNEL")]
    BLOCKS.append((ident, name, desc, "CTL_FEEDBACK", order, extra,
                   [("G_1_T_%d_IN" % io_type, 1), ("G_1_T_%d_OUT" % io_type, 1), ("IN_1_TO_64", "TRUE")], params))

UI_LOGIC_IO = dim(1, LOGIC, "IN", 1, [""]) + dim(1, LOGIC, "OUT", 1, [""]) + [("IN_1", "TRUE")]
UI_NUMERIC_IO = dim(1, NUMERIC, "IN", 1, [""]) + dim(1, NUMERIC, "OUT", 1, [""]) + [("IN_1", "TRUE")]
SLIDER_PARAMS = [number(0, "In Value", 9), number(1, "Out Value", 9),
                 p(2, "Range High Value", 2, 0), p(3, "Range Low Value", 2, 0),
                 p(4, "Current Value", 0, 9, default="0", dmin=0, dmax=1000, step=1, unit="%", precision=1),
                 p(5, "Pass through", 1, 0, strings=PASS_THROUGH)]
BLOCKS += [
    (800700, "UIBTN__C", "Toggle ON/OFF Button", "CTL_UI", 1702, [], UI_LOGIC_IO,
     [logic(0, "In State", 9), logic(1, "Out State", 9),
      p(2, "Button Type", 0, 0, default="0", dmin=0, dmax=1, step=1, strings=["Toggle", "Action"]),
      logic(3, "Current State", 9), p(4, "Pass through", 1, 0, strings=PASS_THROUGH)]),
    (800701, "UISLID_C", "Slider", "CTL_UI", 1704, [], UI_NUMERIC_IO, SLIDER_PARAMS),
    (800702, "UIMBTN_C", "Momentary ON/OFF Button", "CTL_UI", 1700, [],
     dim(1, LOGIC, "OUT", 1, [""]) + [("IN_1", "TRUE")],
     [logic(0, "Out State", 9), logic(1, "Current State", 9)]),
    (800703, "UIRBTN_C", "Radio Button", "CTL_UI", 1703, [], UI_NUMERIC_IO, SLIDER_PARAMS),
    (800800, "ULUA___C", "Lua Script", "CTL_SCRIPT", 1800, [], [],
     [p(0, "Script Body", 3, 0, default=LUA_TEMPLATE), logic(1, "Script Error", 9),
      p(2, "Debug Log", 3, 9, default="")]),
]


def block_element(ident, name, desc, cat1, order, extra, io_attrs, params):
    el = E("DEFINITION", [("ID", ident), ("NAME", name), ("DESC", desc), ("CAT1", cat1),
                          ("MANUFACTURER", "Korvel"), ("IMAGE", "comp_korvel.png"), ("DRAG_CUR", "cursor_dsp.cur"),
                          ("DRAG_TYPE", "KorvelDSPTreeItem"), ("DISPLAY_ORDER", order)] + list(extra))
    el.add(E("IO", io_attrs))
    for attrs in params:
        el.add(E("CTL_PARAMETER", attrs))
    return el


def hardware_row():
    """The processor hardware component: known to the controller only for its serial parameters."""
    el = E("DEFINITION", [("ID", 850000), ("NAME", TALDOR_HW_NAME), ("DESC", "Taldor Hardware"),
                          ("CAT1", "HIDDEN"), ("HIDDEN", "TRUE"), ("MANUFACTURER", "Korvel"),
                          ("IMAGE", "comp_korvel.png"), ("DRAG_CUR", "cursor_dsp.cur"),
                          ("DRAG_TYPE", "KorvelDSPTreeItem"), ("DISPLAY_ORDER", 0)])
    for pid, text in ((3, "Serial Input"), (4, "Serial Input Compare"), (5, "Logic Triggered Serial Output"),
                      (6, "Serial Output")):
        el.add(E("CTL_PARAMETER", stream(pid, text, 0, "CHANNEL")))
    return el


def ctl_table():
    rows = [block_element(*block) for block in sorted(BLOCKS, key=lambda b: b[0])]
    return rows + [hardware_row()]
