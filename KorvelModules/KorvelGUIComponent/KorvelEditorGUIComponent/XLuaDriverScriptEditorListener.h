#pragma once

#include "KorvelJuceCoreHeader.h"

/*  What the script editor of a Lua driver asks of its host: run the script the user applied,
    and clear the console of the script processor that runs it. */
class XLuaDriverScriptEditorListener
{
public:
    virtual ~XLuaDriverScriptEditorListener() = default;

    virtual void XscriptApplied (String& script) = 0;
    virtual void XconsoleLogClear() = 0;
};
