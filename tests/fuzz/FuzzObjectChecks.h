#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "FuzzCheck.h"
#include <memory>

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

// The page kind the owner of a panel file creates for a page element of this tag (a Palvet,
// Vawen, mini or CAN page); 0 for any other tag.
inline KorvelObjectID xpageKindOf (const XmlElement& element)
{
    if (element.hasTagName ("TALDOR_PANEL"))  return 130020;
    if (element.hasTagName ("VAWEN_PANEL"))   return 130023;
    if (element.hasTagName ("MINI_PANEL"))    return 130004;
    if (element.hasTagName ("CAN_PANEL"))     return 130024;
    return 0;
}

// The page a panel file's owner makes of a page element and reads from it with its children;
// null for an element of no page tag or one the page refuses.
inline std::unique_ptr<XBaseObject> xreadPage (XmlElement& element)
{
    const KorvelObjectID kind = xpageKindOf (element);
    if (kind == 0)
        return {};

    std::unique_ptr<XBaseObject> page (XBaseObject::XcreateObject (kind, nullptr, nullptr));
    if (page == nullptr || ! page->XloadXML (&element))
        return {};
    return page;
}
