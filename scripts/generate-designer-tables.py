#!/usr/bin/env python3
"""Writes the designer's own definition tables and the control-page templates of other makers'
devices into JuceLibraryCode/Resources.

Run by hand after changing scripts/resourcegen/designer.py or consoles.py; the output is committed. The script
reads the committed tables it must agree with and writes nothing when a check fails: IDs unique
across every table, names unique within each table, every processor a device or DSP module row
names present, every page template a device row names written here or embedded already, and every
picture a template shows embedded. "--out FOLDER" writes into that folder; the checks still read
the committed tables."""

import glob
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from resourcegen import consoles, designer  # noqa: E402
from resourcegen.output import output_folder  # noqa: E402
from resourcegen.xmlgen import TABLE_TIME, table_document  # noqa: E402

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "JuceLibraryCode", "Resources"))

# file name, comment, rows, expected count
TABLES = [
    ("KorvelIOConf.xml", "IO points: one row for each IO point object the model makes",
     designer.io_table(), 25),
    ("KorvelLinkConf.xml", "Links: one row for each wire and cable object the model makes",
     designer.link_table(), 22),
    ("KorvelEditorConf.xml", "Editors: one row for each editor the model opens",
     designer.editor_table(), 21),
    ("KorvelDeviceProcessorConf.xml", "DSP processors: the processors the device rows name",
     designer.processor_table(), 6),
    ("KorvelMiniPanelConf.xml", "Wall mini panels: the wall-panel pages of the mini devices",
     designer.mini_panel_table(), 6),
    ("KorvelAWDSPComponentConf.xml", "AW modules: the modules of the AW processors' designs",
     designer.aw_table(), 3),
    ("KorvelGenericProtocolConf.xml", "Generic protocols: none built in; the user's custom protocol file holds them",
     designer.generic_protocol_table(), 0),
    ("KorvelCabrelonDeviceComponentConf.xml",
     "The console device models: one class of device takes the shape its compile type names",
     consoles.console_table(), 239),
]

# The modification time a table's header carries, where it is not the common one.
TABLE_TIMES = {"KorvelCabrelonDeviceComponentConf.xml": consoles.CONSOLE_TABLE_TIME}

# Names the device rows may give as CHILD although no resource carries them: the hidden Bellaforte
# models' schematic and the empty name.
ABSENT_CHILDREN = {"Bellaforte_1_Schematic_xml", ""}


def fail(message):
    sys.stderr.write("generate-designer-tables: %s\n" % message)
    sys.exit(1)


def resource_name(file_name):
    return re.sub(r"[^A-Za-z0-9_]", "", file_name.replace(".", "_").replace("-", "_"))


def committed_rows():
    """file name -> DEFINITION elements of every committed table not written here."""
    ours = {name for name, _, _, _ in TABLES}
    rows = {}
    for path in sorted(glob.glob(os.path.join(OUT, "Korvel*Conf.xml"))):
        name = os.path.basename(path)
        if name in ours:
            continue
        root = ElementTree.parse(path).getroot()
        rows[name] = [d for library in root.findall("LIBRARY") for d in library.findall("DEFINITION")]
    return rows


def check(documents):
    existing = committed_rows()
    ids = {}
    for name, rows in existing.items():
        for row in rows:
            ids.setdefault(int(row.get("ID")), name)
    for file_name, _, rows, expected in TABLES:
        if len(rows) != expected:
            fail("%s has %d definitions, expected %d" % (file_name, len(rows), expected))
        names = set()
        for row in rows:
            ident = int(row.get("ID"))
            if ident == 0:
                fail("%s: a row without ID" % file_name)
            if ident in ids:
                fail("ID %d stands in %s and %s" % (ident, file_name, ids[ident]))
            ids[ident] = file_name
            if row.get("NAME") in names:
                fail("%s: name %s repeats" % (file_name, row.get("NAME")))
            names.add(row.get("NAME"))

    processors = {row.get("NAME") for row in designer.processor_table()}
    named = set()
    for rows in list(existing.values()) + [consoles.console_table()]:
        for row in rows:
            if row.get("PROCESSOR"):
                named.add(row.get("PROCESSOR"))
            named.update(re.findall(r"\(([^)]+)\)", row.get("SUPPORTED_PROCESSOR") or ""))
    if named != processors:
        fail("processors named by the tables %s, written %s" % (sorted(named), sorted(processors)))

    for module in designer.aw_table():
        params = [p for p in module.children if p.tag == "AW_DSP_PARAMETER"]
        param_ids = [int(p.get("ID")) for p in params]
        handles = [p.get("HANDLE") for p in params]
        if len(set(param_ids)) != len(param_ids) or any(i > 127 for i in param_ids) or len(set(handles)) != len(handles):
            fail("AW module %s repeats a parameter ID or handle" % module.get("NAME"))

    resources = {os.path.basename(p) for p in glob.glob(os.path.join(OUT, "*"))} | set(documents)
    resource_names = {resource_name(f) for f in resources}
    for rows in list(existing.values()) + [consoles.console_table()]:
        for row in rows:
            child = row.get("CHILD") or ""
            if child not in ABSENT_CHILDREN and resource_name(child) not in resource_names:
                fail("%s names the template %s, which is not embedded" % (row.get("NAME"), child))
    for file_name, text in documents.items():
        for picture in re.findall(r'(?:IMAGE|IMG_NAME)="([^"]+)"', text):
            if picture not in resource_names:
                fail("%s shows %s, which is not embedded" % (file_name, picture))


def main(argv):
    out, _ = output_folder(argv, OUT)
    documents = {}
    for file_name, comment, rows, _ in TABLES:
        documents[file_name] = table_document(comment, rows, TABLE_TIMES.get(file_name, TABLE_TIME))
    for file_name, make in designer.PAGE_TEMPLATES.items():
        documents[file_name] = make()
    check(documents)
    os.makedirs(out, exist_ok=True)
    for file_name, text in sorted(documents.items()):
        ElementTree.fromstring(text.encode("utf-8"))  # every document must parse
        with open(os.path.join(out, file_name), "w", encoding="utf-8", newline="\n") as stream:
            stream.write(text)
    print("wrote %d XML documents to %s" % (len(documents), out))


if __name__ == "__main__":
    main(sys.argv[1:])
