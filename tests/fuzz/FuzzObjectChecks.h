#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "FuzzCheck.h"

// What the fuzz targets of model objects check of every object they read, and how they write
// one back: its point lists stay within their bound and every point belongs to the component;
// its element is written through a file as the system writes it.

inline void xcheckPointLists (XConnectivityComponent& component)
{
    xcheck (component.XgetNumberOfInputConnection() <= XConnectivityComponent::C_maxPoints);
    xcheck (component.XgetNumberOfOutputConnection() <= XConnectivityComponent::C_maxPoints);
    for (int i = 0; i < component.XgetNumberOfInputConnection(); ++i)
        if (auto* point = component.XgetInputPoint (i))
            xcheck (point->XgetParent() == &component);
    for (int i = 0; i < component.XgetNumberOfOutputConnection(); ++i)
        if (auto* point = component.XgetOutputPoint (i))
            xcheck (point->XgetParent() == &component);
}

// The text XupdateXML writes (with the first option, modules add their values and presets);
// the write itself must succeed.
inline String xwriteObjectText (XBaseObject& object, const char* filePrefix, bool withValues = false)
{
    const File file = File::createTempFile (filePrefix);
    bool written = false;
    {
        FileOutputStream stream (file);
        written = stream.openedOk() && object.XupdateXML (&stream, withValues, false, false);
    }
    const String text = file.loadFileAsString();
    file.deleteFile();
    xcheck (written);
    return text;
}
