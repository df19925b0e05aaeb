#include "support/ScriptLiteral.h"
#include <gtest/gtest.h>

// The web export tests rely on this checker to tell a page's object entries from broken script:
// it must pass what a browser takes and refuse what it would not.
TEST (ScriptLiteral, TakesTheFormsTheExportWritesAndRefusesBrokenScript)
{
    struct Case
    {
        const char* text;
        bool literal;
    };

    const Case cases[] = {
        { "{\nobjType:\"XDial\", objName:\"X_12\",\nnumParam:1,\ndevice:[0x000000000001],\nuimax:-5, ratio:1.5e-3,\n}", true },
        { "{ a:'it\\'s', b:\"say \\\"hi\\\"\", c:[], d:{ e:null, }, f:true, g:false, \"h i\":[1, -2, 3,], }", true },
        { "{}", true },
        { "{ a:\"line\nend\" }", false },       // a raw line feed ends the script line
        { "{ a:\"open }", false },
        { "{ a:\"x\" b:1 }", false },           // missing comma
        { "{ a:#ff0000 }", false },             // a colour not in quotes
        { "{ a:1, }; extra", false },
        { "{ a:\"\\x4\" }", false },
        { "{ 1a:2 }", false },
        { "{ a:0x }", false },
        { "{ a:12px }", false },
    };

    for (const auto& c : cases)
    {
        String error;
        EXPECT_EQ (XScriptLiteral::XisObjectLiteral (c.text, error), c.literal) << c.text << " / " << error;
        if (! c.literal)
            EXPECT_TRUE (error.isNotEmpty()) << c.text;
    }
}

TEST (ScriptLiteral, SplitsAPageScriptIntoItsEntries)
{
    const String script = "var G_objectList = new Array(2);\nG_objectList[0] =\n{\nobjType:\"XLed\",\nx:1,\n};\n"
                          "G_objectList[1] =\n{\nobjType:\"XMeter\",\ncolor:\"a\\\"b\",\n};\n";
    const auto entries = XScriptLiteral::XobjectListEntries (script);
    ASSERT_EQ (entries.size(), 2);
    EXPECT_EQ (entries[0], "{\nobjType:\"XLed\",\nx:1,\n}");
    for (const auto& entry : entries)
    {
        String error;
        EXPECT_TRUE (XScriptLiteral::XisObjectLiteral (entry, error)) << error;
    }
}
