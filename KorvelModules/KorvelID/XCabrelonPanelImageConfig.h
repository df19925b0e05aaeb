#pragma once

#include "KorvelJuceCoreHeader.h"

// The pictures sent with the compiled configuration of a Cabrelon touch panel, PC panel or
// site manager. The pages, elements and controls of a compile hand over their picture bytes and
// get back the name the compiled panel uses for the picture ("PanelImage_1", "PanelImage_2",
// ...). The list keeps its own copy of every picture: the proxy sends the list on its worker
// while the user may go on editing or delete the page the picture came from.
class XCabrelonPanelImageConfig : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XCabrelonPanelImageConfig>;

    XCabrelonPanelImageConfig() = default;
    ~XCabrelonPanelImageConfig() override = default;

    void XsetDeviceID (uint64 deviceID)     { physicalDeviceID = deviceID; }
    uint64 XgetDeviceID() const             { return physicalDeviceID; }

    // Appends a copy of the bytes and returns the picture's name: "PanelImage_" and its number
    // in the list, counted from 1. The same bytes handed twice are listed twice.
    String XsetNextImage (const MemoryBlock& block);

    int XgetNumberOfImages() const                      { return images.size(); }

    // The copies, in the order they were handed over.
    const Array<MemoryBlock>& XgetMemoryBlockArray() const   { return images; }

    // Empties the list; numbering starts at 1 again.
    void XclearBuffer()                                 { images.clear(); }

    // Whether the name is one this list gives ("PanelImage_" and a number).
    static bool XisImageListName (const String& name);

    static const String C_imageNamePrefix;  // "PanelImage_"

private:
    uint64 physicalDeviceID = 0;
    Array<MemoryBlock> images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XCabrelonPanelImageConfig)
};
