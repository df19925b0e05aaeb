#pragma once

#include "KorvelJuceCoreHeader.h"

/*  The pieces of a web page that every button-like control writes the same way: the head of its
    entry in the page's object list and the lines of its HTML block. The element names of a
    control are "X_" and its component ID. */
namespace XControlWebEntry
{
    // "G_objectList[<index>] =\n{\n" and the type and name members; every text in it is the
    // program's own or a number.
    inline String XgetEntryHead (int objectIndex, const String& objectType, int componentID)
    {
        return "G_objectList[" + String (objectIndex) + "] =\n{\n" + "objType:\"" + objectType + "\", "
             + "objName:\"X_" + String (componentID) + "\", \n";
    }

    // One element of the block: `<div class="<cssClass>" id="X_<id><suffix>`, then `closing`.
    inline String XgetDivLine (const char* cssClass, int componentID, const char* suffix, const char* closing)
    {
        return "   <div class=\"" + String (cssClass) + "\" id=\"X_" + String (componentID) + suffix + closing;
    }
}
