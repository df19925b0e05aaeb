#!/usr/bin/env python3
"""Writes the system target table of the Taldor protocol: the enumeration KorvelSystemTargetID
(KorvelModules/KorvelNetwork/KorvelTaldorProtocol/KorvelSystemTargetID.h) and the path table
XTaldorMessage::C_systemTarget (XTaldorTargetTable.cpp beside it).

Run by hand after changing ROWS; the output is committed, so a build never needs Python. The
numbering is fixed: devices and every caller name a target by its row number. Rows 62, 71 and 72
are reserved (no device path is known for them); they hold placeholder paths so that the count,
and with it the "unknown" number 713, stays as the devices expect. Nothing is written when a check
fails (count, gaps, path form, length, unique paths, unique 64-bit hashes). "--out FOLDER" writes
into that folder."""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from resourcegen.output import output_folder  # noqa: E402

OUT = os.path.join(HERE, "..", "KorvelModules", "KorvelNetwork", "KorvelTaldorProtocol")

ROW_COUNT = 713
MAX_PATH = 26

# (number, path) for one row; (first, last, stem) for a numbered family whose row `first` is
# stem + "1" and row `last` is stem + str(last - first + 1).
ROWS = [
    (0, "/Int/SrcMac"),
    (1, "/Int/DestMac"),
    (2, "/Int/Error"),
    (3, "/Int/TcpTest"),
    (4, "/Int/UdpTest"),
    (5, "/Int/UdpTestResp"),
    (6, "/Sys/Status"),
    (7, "/Sys/Ip"),
    (8, "/Sys/Gateway"),
    (9, "/Sys/Subnet"),
    (10, "/Sys/Dhcp"),
    (11, "/Sys/CtrlPort"),
    (12, "/Sys/UpdatePort"),
    (13, "/Sys/Mac"),
    (14, "/Sys/Version"),
    (15, "/Sys/NetworkConfig"),
    (16, "/Sys/Dante1/Mac"),
    (17, "/Sys/Dante1/Ip"),
    (18, "/Sys/Dante1/Gateway"),
    (19, "/Sys/Dante1/Subnet"),
    (20, "/Sys/Dante1/Dhcp"),
    (21, "/Sys/Dante2/Mac"),
    (22, "/Sys/Dante2/Ip"),
    (23, "/Sys/Dante2/Gateway"),
    (24, "/Sys/Dante2/Subnet"),
    (25, "/Sys/Dante2/Dhcp"),
    (26, "/Sys/Clock"),
    (27, "/Sys/TimeZone"),
    (28, "/Sys/NTPEnable"),
    (29, "/Sys/DNSIp"),
    (30, "/Dev/Model"),
    (31, "/Dev/Name"),
    (32, "/Dev/Flash"),
    (33, "/Dev/Mute"),
    (34, "/Dev/CurrentPreset"),
    (35, "/Dev/Password"),
    (36, "/Dev/Firmware"),
    (37, "/Dev/Netlist/Hash"),
    (38, "/Dev/Netlist/Size"),
    (39, "/Dev/Netlist"),
    (40, "/Dev/Schematic/Hash"),
    (41, "/Dev/Schematic/Size"),
    (42, "/Dev/Schematic"),
    (43, "/Dev/PresetMask"),
    (44, "/Dev/PresetInfo"),
    (45, "/Dev/3rdPartyConfig"),
    (46, "/Dev/CurrentValue"),
    (47, "/Dev/Initialize"),
    (48, "/Dev/ClearData"),
    (49, "/Dev/FirmwareRun"),
    (50, "/Dev/NetlistInit"),
    (51, "/Dev/NetlistRun"),
    (52, "/Dev/Reset"),
    (53, "/Dev/SamplingRate"),
    (54, "/Dev/PowerOnPreset"),
    (55, "/Dev/ProjectID"),
    (56, "/Dev/GroupID"),
    (57, "/Dev/PresetUpdate"),
    (58, "/Dev/PresetDelete"),
    (59, "/Dev/SerialNumber"),
    (60, "/Dev/Scheduler/Enable"),
    (61, "/Dev/Controller/Enable"),
    (63, "/Dev/SelectedPresetNum"),
    (64, "/Dev/SelectedPresetName"),
    (65, "/Dev/ActivePresetName"),
    (66, "/Dev/SlotInfo"),
    (67, "/Dev/TimeoutDisplay"),
    (68, "/Dev/TimeoutMainmenu"),
    (69, "/Dev/AutoLock"),
    (70, "/Dev/QvdSettings"),
    (73, "/Dev/GPIO/Logic"),
    (74, "/Dev/GPIO/Voltage"),
    (75, "/Dev/CardID/Dante"),
    (76, 99, "/Dev/CardID/"),
    (100, "/Dev/MainBoardVersion"),
    (101, 124, "/Dev/CardVersion/"),
    (125, 324, "/Dev/Preset/"),
    (325, "/Dev/PebarRecovery"),
    (326, 333, "/CPU/Logic/Input/"),
    (334, 341, "/CPU/Logic/Output/"),
    (342, 469, "/CPU/Logic/ControlIn/"),
    (470, 597, "/CPU/Logic/ControlOut/"),
    (598, 601, "/CPU/Logic/PresetTrigger/"),
    (602, 625, "/CPU/Serial/Input/"),
    (626, 649, "/CPU/Serial/Output/"),
    (650, "/CPU/ProjectGroupList"),
    (651, "/CPU/File/Upload"),
    (652, "/CPU/File/Download"),
    (653, "/CPU/File/Info"),
    (654, "/CPU/File/Delete"),
    (655, 658, "/CPU/Input/SP/"),
    (659, 662, "/CPU/Input/Clip/"),
    (663, 666, "/CPU/Output/SP/"),
    (667, 670, "/CPU/Output/Clip/"),
    (671, "/CPU/Mips/Overflow/1"),
    (672, "/CPU/Mips/Overflow/2"),
    (673, "/CPU/PMDA/Used/1"),
    (674, "/CPU/PMDA/Used/2"),
    (675, "/CPU/DMDA/Used/1"),
    (676, "/CPU/DMDA/Used/2"),
    (677, "/CPU/ExtMem/Used/1"),
    (678, "/CPU/ExtMem/Used/2"),
    (679, "/CPU/Temperature"),
    (680, "/CPU/DspErr/Write"),
    (681, "/CPU/BT/Enable"),
    (682, "/CPU/BT/BroadcastName"),
    (683, "/CPU/BT/Pairing"),
    (684, "/CPU/BT/ConnectionMode"),
    (685, "/CPU/BT/LED"),
    (686, "/CPU/BT/SupportedProfile"),
    (687, "/CPU/BT/PIN"),
    (688, "/CPU/BT/PinCode"),
    (689, "/CPU/BT/ClearPairing"),
    (690, "/CPU/BT/Disconnect"),
    (691, "/CPU/BT/ConfigApply"),
    (692, "/CPU/USB/Enable"),
    (693, "/CPU/USB/Name"),
    (694, "/CPU/USB/ID"),
    (695, "/CPU/USB/ConfigApply"),
    (696, "/CPU/DELFA-AMP/MicName"),
    (697, "/CPU/DELFA-AMP/Ch1Name"),
    (698, "/CPU/DELFA-AMP/Ch2Name"),
    (699, "/CPU/DELFA-AMP/Ch3Name"),
    (700, "/CPU/DELFA-AMP/Ch4Name"),
    (701, "/CPU/DELFA-AMP/InStatus"),
    (702, "/CPU/DELFA-AMP/Out1Status"),
    (703, "/CPU/DELFA-AMP/Out2Status"),
    (704, "/CPU/DELFA-AMP/Out3Status"),
    (705, "/CPU/DELFA-AMP/Out4Status"),
    (706, "/CPU/DELFA-AMP/Ch1Test"),
    (707, "/CPU/DELFA-AMP/Ch2Test"),
    (708, "/CPU/DELFA-AMP/Ch3Test"),
    (709, "/CPU/DELFA-AMP/Ch4Test"),
    (710, "/CPU/DELFA-AMP/TestTone"),
    (711, "/CPU/DELFA-AMP/TestVol"),
    (712, "/CPU/DELFA-AMP/StartTest"),
    (62, "/Dev/Reserved/62"),
    (71, "/Dev/Reserved/71"),
    (72, "/Dev/Reserved/72"),
]


def expand(rows):
    table = {}
    for row in rows:
        if len(row) == 2:
            entries = [row]
        else:
            first, last, stem = row
            entries = [(first + index, stem + str(index + 1)) for index in range(last - first + 1)]
        for number, path in entries:
            if number in table:
                sys.exit("row %d given twice" % number)
            table[number] = path
    return table


def hash64(text):
    # The string hash of the path texts: h = 101 * h + c, 64-bit wrap-around.
    value = 0
    for character in text:
        value = (101 * value + ord(character)) & 0xFFFFFFFFFFFFFFFF
    return value


def enum_name(path):
    return "KorvelSystemTarget" + re.sub(r"[^A-Za-z0-9]", "", path)


def check(table):
    if sorted(table) != list(range(ROW_COUNT)):
        sys.exit("the rows are not 0 to %d without gaps" % (ROW_COUNT - 1))
    paths = [table[number] for number in range(ROW_COUNT)]
    for path in paths:
        if not re.fullmatch(r"/[A-Za-z0-9/_-]+", path) or path.endswith("/") or len(path) > MAX_PATH:
            sys.exit("bad path %r" % path)
    if len(set(paths)) != ROW_COUNT:
        sys.exit("paths are not unique")
    if len({hash64(path) for path in paths}) != ROW_COUNT:
        sys.exit("path hashes are not unique")
    if len({enum_name(path) for path in paths}) != ROW_COUNT:
        sys.exit("enumerator names are not unique")
    return paths


def write(out, name, text):
    with open(os.path.join(out, name), "w", encoding="ascii", newline="\n") as stream:
        stream.write(text)


def main(argv):
    out, _ = output_folder(argv, OUT)
    paths = check(expand(ROWS))

    header = ["#pragma once", "",
              "// Generated by scripts/generate-taldor-targets.py; edit the script, not this file.",
              "//",
              "// The system targets of the Taldor protocol by their row number. Only the path text",
              "// (XTaldorMessage::XgetSystemTarget) travels on the wire; the number is fixed, devices and",
              "// callers name targets by it. KorvelSystemTargetUnknown (the row count) means no such target.",
              "enum KorvelSystemTargetID : int", "{"]
    for number, path in enumerate(paths):
        header.append("    %s = %d," % (enum_name(path), number))
    header += ["", "    KorvelSystemTargetCount = %d," % ROW_COUNT,
               "    KorvelSystemTargetUnknown = %d" % ROW_COUNT, "};", ""]

    source = ["// Generated by scripts/generate-taldor-targets.py; edit the script, not this file.",
              '#include "KorvelJuceCoreHeader.h"',
              '#include "KorvelNetwork/KorvelTaldorProtocol/XTaldorMessage.h"', "",
              "const char* const XTaldorMessage::C_systemTarget[KorvelSystemTargetCount] =", "{"]
    for number, path in enumerate(paths):
        source.append('    "%s",%s// %d' % (path, " " * (MAX_PATH + 2 - len(path)), number))
    source += ["};", ""]

    os.makedirs(out, exist_ok=True)
    write(out, "KorvelSystemTargetID.h", "\n".join(header))
    write(out, "XTaldorTargetTable.cpp", "\n".join(source))


if __name__ == "__main__":
    main(sys.argv[1:])
