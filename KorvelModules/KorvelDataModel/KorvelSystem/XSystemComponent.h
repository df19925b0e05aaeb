#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XModuleConnectivityComponent.h"

/*  A piece of outside equipment on the system view: a loudspeaker, an amplifier, a source, a Dante
    virtual device, a switch or a partner's catalogue model. Its ports are built in groups from its
    definition; it adds the element COMPONENT, the system port names it reads, its place among the
    containers (the project's system view only), the manufacturer and model rows, its picture, its
    bill-of-materials row and its DXF picture. */
class XSystemComponent : public XModuleConnectivityComponent
{
public:
    XSystemComponent() = default;
    ~XSystemComponent() override = default;

    // Bit 0 of the allowed-container mask: the project container.
    static constexpr unsigned int C_projectContainerBit = 1u << 0;

    // The picture box of the DXF drawing, relative to the component's corner.
    static constexpr int C_pictureOffsetX = 3;
    static constexpr int C_pictureOffsetY = 19;
    static constexpr int C_pictureWidthMargin = 4;
    static constexpr int C_pictureHeight = 15;

    void XobjectInitialize() override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    void XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem, int& mainCount,
                       int& subCount) override;

    // The picture of a system component definition; empty for any other definition.
    String XgetComponentImageName() const;

private:
    JUCE_LEAK_DETECTOR (XSystemComponent)
};
