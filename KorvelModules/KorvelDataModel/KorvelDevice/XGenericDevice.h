#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"

/*  A device of a project that the program does not drive as one of its own processor families:
    the user-defined device and a few simple models of the maker (serial and infrared adapters).
    It is a card-based device stored under its own element, GENERIC_DEVICE; it can take
    ready-made control pages from a template file when it is placed into a project, and gives
    the designer one control display per page. The network view always shows it as the plain
    device tile. Everything else (reading, mapping, properties, compile, push) is the card-based
    device's. The factory makes it with the physical device to map to at once, or none. */
class XGenericDevice : public XTaldorBaseDevice
{
public:
    explicit XGenericDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XGenericDevice() override;

    // A line feed and the start tag, the card-connectivity body, a line feed and the end tag;
    // false at the first step that fails.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    // The plain device tile, whatever the definition names.
    KorvelObjectID XgetNetworkViewGUIObjectID() override;

    // Loads the pages of the template file that the definition names, each added as a child in
    // file order, and returns the last one; null when the definition names no template, the
    // file is missing or of another kind, holds no page, or a page cannot be made or read (the
    // pages added before that one stay).
    XBaseObject* XcreateDefaultChild() override;
    // One control display per controller page, in display order, with the page's name; other
    // children are left out, as is a page the factory makes no display for. Always true.
    bool XcreateObjectControlPanel (XBaseObject* owner, Array<XBaseObject*>& displays, StringArray& names) override;

    // The page template of that name: "ThirdPartyControlScreen" in the system data folder.
    static File XgetPageTemplateFile (const String& templateName);

    static const String C_genericDeviceTag;          // "GENERIC_DEVICE"
    static const String C_pageTemplateFolderName;    // "ThirdPartyControlScreen"
    static const String C_templatePageTag;           // "TALDOR_PANEL"
    static constexpr KorvelObjectID C_controllerPageObjectID = 130020;
    static constexpr KorvelObjectID C_controlDisplayObjectID = 215000;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGenericDevice)
};
