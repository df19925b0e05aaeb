#pragma once

#include "KorvelJuceCoreHeader.h"

/*  What the script editor of a Lua driver asks of its host: run the script the user applied,
    and clear the console of the script processor that runs it. */
class XLuaDriverScriptEditorListener
{
public:
    virtual ~XLuaDriverScriptEditorListener() = default;

    // False when the script could not be run (the host has told the user why): the editor then
    // keeps it unapplied. The host may show a box, whose nested loop may delete the editor.
    virtual bool XscriptApplied (String& script) = 0;
    virtual void XconsoleLogClear() = 0;
};
