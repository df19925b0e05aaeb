#pragma once

#include "KorvelJuceHeader.h"
#include <vector>

/*  Reads the files of the office writers back with the outside readers that their users' tools
    stand for: openpyxl and xlsx2csv for workbooks, lxml and xmllint for Word 2003 XML, ezdxf for
    drawings. The
    readers are Debian packages that scripts/install-deps brings; a missing one is a failure
    with its name, never a skip. */
namespace officereadback
{
    // One worksheet: every row from 1 to the last, every cell from A to the last column, each
    // cell's text ("" for an empty cell; numbers as openpyxl gives them, integers without ".0").
    struct Sheet
    {
        String name;
        String dimension;                  // openpyxl's calculated dimension
        std::vector<StringArray> rows;
    };

    struct Workbook
    {
        bool ok = false;
        String error;
        std::vector<Sheet> sheets;
    };

    // The workbook as openpyxl reads it.
    Workbook readWorkbook (const File& file);
    // The sheet (1-based) as xlsx2csv converts it, one StringArray per line; `error` is set when
    // the conversion failed.
    std::vector<StringArray> readSheetWithXlsx2csv (const File& file, int sheet, String& error);

    // The text of every text node (w:t) of the document, in document order, as lxml reads it;
    // `error` is set when lxml refused the document.
    StringArray readWordTexts (const File& file, String& error);
    // xmllint --noout on the file: empty when it passes, else its complaint.
    String xmllint (const File& file);

    // A drawing as ezdxf reads it, one line a fact: "version <DXF version>"; "count <type> <n>"
    // for each entity type of the model space, by type name; "image <definition handle> <width>
    // <height> <file name>" ("image none" without a definition) for each IMAGE; "text <text>" for
    // each TEXT and MTEXT, its unicode escapes decoded; last "audit <the audit's error count>".
    struct Drawing
    {
        bool ok = false;
        String error;
        StringArray lines;

        // The texts of its "text" lines.
        StringArray texts() const;
    };

    Drawing readDrawing (const File& file);
}
