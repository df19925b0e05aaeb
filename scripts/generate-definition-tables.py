#!/usr/bin/env python3
"""Writes the embedded definition tables and the fixed XML documents into JuceLibraryCode/Resources.

Run by hand after changing the catalogue in scripts/resourcegen; the output is committed, so a
build never needs Python. The script checks the catalogue (counts, ID ranges, unique IDs and names,
referenced images and templates) and writes nothing when a check fails. "--out FOLDER" writes
into that folder."""

import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from resourcegen import ctl, designer, devices, dsp, tables, templates  # noqa: E402
from resourcegen.icons import ALL_IMAGES  # noqa: E402
from resourcegen.output import output_folder  # noqa: E402
from resourcegen.xmlgen import SYSTEM_TABLE_TIME, table_document  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "JuceLibraryCode", "Resources")

# file name, comment, rows, expected count, ID ranges
TABLES = [
    ("KorvelDeviceModelComponentConf.xml", "Device model families", devices.device_model_table(), 90,
     [(240000, 240042), (243000, 243023), (245000, 245010), (320000, 320011)]),
    ("KorvelControlComponentConf.xml", "Panel controls and drawing elements", tables.control_table(), 39,
     [(112000, 114001), (120000, 120000)]),
    ("KorvelContainerConf.xml", "Containers", tables.container_table(), 42,
     [(78100, 78105), (130000, 130027), (215000, 215000), (230000, 231002)]),
    ("KorvelDSPComponentConf.xml", "DSP modules", dsp.dsp_table(), 154,
     [(1, 1006), (64000, 64000), (65499, 66000)]),
    ("KorvelCTLComponentConf.xml", "Control-logic blocks", ctl.ctl_table(), 60,
     [(800000, 800800), (850000, 850000)]),
    ("KorvelSystemComponentConf.xml", "System components", tables.system_table(), 72,
     [(70000, 70020), (75000, 78000)]),
    ("KorvelTaldorDeviceComponentConf.xml", "The maker's device models", devices.taldor_device_table(), 277,
     [(700000, 702103)]),
    ("Korvel3rdPartyDeviceConf.xml", "Devices of other makers", devices.third_party_device_table(), 246,
     [(900001, 900006), (950000, 950304), (1000001, 1001803), (1003100, 1004400)]),
    ("Korvel3rdPartyControlComponentConf.xml", "3rd-party controls", tables.third_party_control_table(), 4,
     [(115000, 115003)]),
    ("KorvelGenericControlComponentConf.xml", "Generic (Lua driver) controls", tables.generic_control_table(), 7,
     [(116000, 116006)]),
]

# Names that definitions may use although this script writes no resource for them: the page
# templates come from scripts/generate-designer-tables.py, the rest has no resource.
ABSENT_CHILDREN = {"Bellaforte_1_Schematic_xml", "Panel_Vawen_xml", ""} | set(designer.PAGE_TEMPLATES)


def fail(message):
    sys.stderr.write("generate-definition-tables: %s\n" % message)
    sys.exit(1)


def check(docs):
    names_by_library = {}
    all_ids = {}
    for file_name, _, rows, expected, ranges in TABLES:
        ids = [int(row.get("ID")) for row in rows]
        if len(ids) != expected:
            fail("%s has %d definitions, expected %d" % (file_name, len(ids), expected))
        for low, high in ranges:
            if low not in ids or high not in ids:
                fail("%s does not reach the ends of %d-%d" % (file_name, low, high))
        for ident in ids:
            if not any(low <= ident <= high for low, high in ranges):
                fail("%s: ID %d is outside its ranges" % (file_name, ident))
            if ident in all_ids:
                fail("ID %d stands in %s and %s" % (ident, file_name, all_ids[ident]))
            all_ids[ident] = file_name
        library = "taldor" if file_name in ("KorvelTaldorDeviceComponentConf.xml",
                                            "Korvel3rdPartyDeviceConf.xml") else file_name
        names = names_by_library.setdefault(library, set())
        for row in rows:
            if row.get("NAME") in names:
                fail("%s: name %s repeats in its library" % (file_name, row.get("NAME")))
            names.add(row.get("NAME"))
    shared = names_by_library["taldor"] & names_by_library["KorvelDeviceModelComponentConf.xml"]
    if len(shared) != 7 or "PALVET" not in shared:
        fail("device names shared by the device-model and device tables: %s" % sorted(shared))
    if dsp.TALDOR_HW_NAME not in names_by_library["KorvelDSPComponentConf.xml"] or \
            dsp.TALDOR_HW_NAME not in names_by_library["KorvelCTLComponentConf.xml"]:
        fail("the processor hardware module must stand in the DSP and the control-logic tables")

    images = set(ALL_IMAGES)
    boot_ids = {}
    for row in devices.device_model_table():
        boot = int(row.get("BOOT_ID"), 16)
        if boot in boot_ids:
            fail("boot ID 0x%04X repeats (%s, %s)" % (boot, row.get("NAME"), boot_ids[boot]))
        boot_ids[boot] = row.get("NAME")
    resources = set(name.replace(".", "_") for name in docs)
    for row in devices.taldor_device_table() + devices.third_party_device_table():
        if int(row.get("BOOT_ID"), 16) not in boot_ids:
            fail("%s names boot ID %s without a device model" % (row.get("NAME"), row.get("BOOT_ID")))
        if row.get("IMAGE") not in images:
            fail("%s shows the image %s, which is not drawn" % (row.get("NAME"), row.get("IMAGE")))
        child = row.get("CHILD") or ""
        if child not in resources and child not in ABSENT_CHILDREN:
            fail("%s names the template %s, which is not embedded" % (row.get("NAME"), child))
    for row in tables.system_table():
        if row.get("IMAGE") and row.get("IMAGE") not in images:
            fail("%s shows the image %s, which is not drawn" % (row.get("NAME"), row.get("IMAGE")))
    for resource, (_, _, _, picture) in devices.MINI_PANELS.items():
        if picture not in images:
            fail("%s shows the picture %s, which is not drawn" % (resource, picture))
    for row in dsp.dsp_table():
        ids = [int(p.get("ID")) for p in row.children if p.tag == "DSP_PARAMETER"]
        if len(ids) != len(set(ids)) or any(i > 127 for i in ids):
            fail("module %s has repeated or out-of-range parameter IDs" % row.get("NAME"))
        if row.get("DEFINED_PARAM") == "TRUE":
            fail("module %s takes predefined values from a resource that does not exist" % row.get("NAME"))
        for p in row.children:
            if p.tag == "DSP_PARAMETER" and str(p.get("MODTYPE")) == "1" and p.get("NON_CURRENT_VALUE_PARAM") == "TRUE":
                fail("module %s marks its reading %s as holding no current value" % (row.get("NAME"), p.get("ID")))

    # The proxy manager types parameters by module name and parameter ID across the control-logic
    # table and the DSP table's non-integer parameters: a pair in both would be a duplicate there.
    typed = set()
    for row in ctl.ctl_table():
        typed.update((row.get("NAME"), str(p.get("ID"))) for p in row.children if p.tag == "CTL_PARAMETER")
    for row in dsp.dsp_table():
        for p in row.children:
            if p.tag == "DSP_PARAMETER" and str(p.get("VT", 0)) != "0" and (row.get("NAME"), str(p.get("ID"))) in typed:
                fail("parameter %s of %s is typed by the control-logic table and the DSP table" % (p.get("ID"), row.get("NAME")))


def main(argv):
    out, _ = output_folder(argv, OUT)
    docs = templates.documents()
    check(docs)
    os.makedirs(out, exist_ok=True)
    written = {}
    for file_name, comment, rows, _, _ in TABLES:
        time = SYSTEM_TABLE_TIME if file_name == "KorvelSystemComponentConf.xml" else None
        text = table_document(comment, rows, time) if time else table_document(comment, rows)
        written[file_name] = text
    written.update(docs)
    for file_name, text in sorted(written.items()):
        ElementTree.fromstring(text.encode("utf-8"))  # every document must parse
        with open(os.path.join(out, file_name), "w", encoding="utf-8", newline="\n") as stream:
            stream.write(text)
    print("wrote %d XML documents to %s" % (len(written), out))


if __name__ == "__main__":
    main(sys.argv[1:])
