#include "support/OfficeReadBack.h"

namespace officereadback
{
namespace
{
    constexpr int C_runTimeoutMs = 60000;

    // Runs the command; the program's own output goes to files, so a large one never fills a pipe.
    // Empty when it ended with 0, else what it said.
    String xrun (const StringArray& command)
    {
        ChildProcess process;
        if (! process.start (command, ChildProcess::wantStdOut | ChildProcess::wantStdErr))
            return "cannot start " + command[0];
        if (! process.waitForProcessToFinish (C_runTimeoutMs))
        {
            process.kill();
            return command[0] + " did not end within a minute";
        }
        const String said = process.readAllProcessOutput();
        return process.getExitCode() == 0 ? String() : command.joinIntoString (" ") + ": " + said;
    }

    // Runs a Python reader script on the file: the script writes what it read as JSON to the file
    // named by its second argument. Gives that JSON; `error` is empty when the script ended with 0.
    // The script and its output have names of their own for each run, so that test programs
    // running side by side never share one.
    var xrunReader (const String& name, const char* scriptText, const File& file, String& error)
    {
        const File script = File::getSpecialLocation (File::tempDirectory)
                                .getNonexistentChildFile ("palvet_" + name + "_" + String::toHexString (Random::getSystemRandom().nextInt64()),
                                                          ".py", false);
        const File json = script.withFileExtension ("json");
        script.replaceWithText (scriptText);
        error = xrun ({ "/usr/bin/python3", script.getFullPathName(), file.getFullPathName(), json.getFullPathName() });
        const var parsed = JSON::parse (json.loadFileAsString());
        script.deleteFile();
        json.deleteFile();
        return parsed;
    }

    StringArray xtexts (const var& list)
    {
        StringArray texts;
        if (auto* values = list.getArray())
            for (const auto& value : *values)
                texts.add (value.toString());
        return texts;
    }

    const char* const C_openpyxlScript = R"(import json, sys
try:
    import openpyxl
except ImportError:
    sys.exit("python3-openpyxl is missing: run scripts/install-deps")
book = openpyxl.load_workbook(sys.argv[1])
out = []
for sheet in book.worksheets:
    rows = []
    for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=sheet.max_column):
        cells = []
        for cell in row:
            value = cell.value
            if value is None:
                value = ""
            elif isinstance(value, float) and value.is_integer():
                value = str(int(value))
            else:
                value = str(value)
            cells.append(value)
        rows.append(cells)
    out.append({"name": sheet.title, "dimension": sheet.calculate_dimension(), "rows": rows})
with open(sys.argv[2], "w", encoding="utf-8") as f:
    json.dump(out, f)
)";

    const char* const C_ezdxfScript = R"(import collections, json, sys
try:
    import ezdxf
except ImportError:
    sys.exit("python3-ezdxf is missing: run scripts/install-deps")
doc = ezdxf.readfile(sys.argv[1])
lines = ["version " + doc.dxfversion]
msp = doc.modelspace()
counts = collections.Counter(e.dxftype() for e in msp)
for kind in sorted(counts):
    lines.append("count %s %d" % (kind, counts[kind]))
for image in msp.query("IMAGE"):
    d = image.image_def
    if d is None:
        lines.append("image none")
    else:
        lines.append("image %s %d %d %s" % (d.dxf.handle, int(d.dxf.image_size[0]), int(d.dxf.image_size[1]), d.dxf.filename))
for text in msp.query("TEXT MTEXT"):
    lines.append("text " + ezdxf.decode_dxf_unicode(text.text if text.dxftype() == "MTEXT" else text.dxf.text))
lines.append("audit %d" % len(doc.audit().errors))
with open(sys.argv[2], "w", encoding="utf-8") as f:
    json.dump(lines, f)
)";

    const char* const C_lxmlScript = R"(import json, sys
try:
    from lxml import etree
except ImportError:
    sys.exit("python3-lxml is missing: run scripts/install-deps")
tree = etree.parse(sys.argv[1])
ns = {"w": "http://schemas.microsoft.com/office/word/2003/wordml"}
texts = [t.text or "" for t in tree.iterfind(".//w:t", ns)]
with open(sys.argv[2], "w", encoding="utf-8") as f:
    json.dump(texts, f)
)";
}

Workbook readWorkbook (const File& file)
{
    Workbook book;
    const var parsed = xrunReader ("openpyxl", C_openpyxlScript, file, book.error);
    if (book.error.isNotEmpty())
        return book;

    if (auto* sheets = parsed.getArray())
        for (const auto& each : *sheets)
        {
            Sheet sheet;
            sheet.name = each["name"].toString();
            sheet.dimension = each["dimension"].toString();
            if (auto* rows = each["rows"].getArray())
                for (const auto& row : *rows)
                {
                    StringArray cells;
                    if (auto* values = row.getArray())
                        for (const auto& value : *values)
                            cells.add (value.toString());
                    sheet.rows.push_back (cells);
                }
            book.sheets.push_back (sheet);
        }
    book.ok = ! book.sheets.empty();
    if (! book.ok)
        book.error = "openpyxl found no sheet";
    return book;
}

std::vector<StringArray> readSheetWithXlsx2csv (const File& file, int sheet, String& error)
{
    std::vector<StringArray> rows;
    const File csv = File::getSpecialLocation (File::tempDirectory).getChildFile ("palvet_xlsx2csv_" + String (Time::currentTimeMillis())
                                                                                   + ".csv");
    if (File ("/usr/bin/xlsx2csv").existsAsFile())
        error = xrun ({ "/usr/bin/xlsx2csv", "-s", String (sheet), file.getFullPathName(), csv.getFullPathName() });
    else
        error = "xlsx2csv is missing: run scripts/install-deps";
    if (error.isEmpty())
    {
        // Every cell text of these tests is plain: commas and quotes are read as the CSV writer
        // puts them.
        StringArray lines;
        lines.addLines (csv.loadFileAsString());
        for (const auto& line : lines)
        {
            // The file ends in a line break: no line follows it.
            if (line.isEmpty())
                continue;
            StringArray cells;
            String cell;
            bool quoted = false;
            for (int i = 0; i < line.length(); ++i)
            {
                const juce_wchar c = line[i];
                if (quoted && c == '"' && line[i + 1] == '"')
                {
                    cell << '"';
                    ++i;
                }
                else if (c == '"')
                    quoted = ! quoted;
                else if (c == ',' && ! quoted)
                {
                    cells.add (cell);
                    cell.clear();
                }
                else
                    cell << String::charToString (c);
            }
            cells.add (cell);
            rows.push_back (cells);
        }
    }
    csv.deleteFile();
    return rows;
}

StringArray readWordTexts (const File& file, String& error)
{
    return xtexts (xrunReader ("lxml", C_lxmlScript, file, error));
}

StringArray Drawing::texts() const
{
    StringArray found;
    for (const auto& line : lines)
        if (line.startsWith ("text "))
            found.add (line.substring (5));
    return found;
}

Drawing readDrawing (const File& file)
{
    Drawing drawing;
    const var parsed = xrunReader ("ezdxf", C_ezdxfScript, file, drawing.error);
    if (drawing.error.isNotEmpty())
        return drawing;
    drawing.lines = xtexts (parsed);
    drawing.ok = drawing.lines.size() >= 2;
    if (! drawing.ok)
        drawing.error = "ezdxf gave no reading";
    return drawing;
}

String xmllint (const File& file)
{
    if (! File ("/usr/bin/xmllint").existsAsFile())
        return "xmllint is missing: run scripts/install-deps";
    return xrun ({ "/usr/bin/xmllint", "--noout", file.getFullPathName() });
}
}
