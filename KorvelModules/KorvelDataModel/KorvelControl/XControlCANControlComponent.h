#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

/*  A key or knob of a panel on a CAN bus, numbered by the physical control it stands for (its
    control ID). The base is never made alone: the CAN button and the CAN dial are. */
class XControlCANControlComponent : public XControlBaseComponent
{
public:
    ~XControlCANControlComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;

    unsigned char XgetControlID() const noexcept    { return controlID; }
    bool XhasData() const noexcept                  { return ! parameterList.isEmpty(); }

    static const String C_canControlIDTag;

protected:
    XControlCANControlComponent() = default;

private:
    unsigned char controlID = 0;

    JUCE_LEAK_DETECTOR (XControlCANControlComponent)
};

class XControlCANButtonComponent : public XControlCANControlComponent
{
public:
    XControlCANButtonComponent() = default;
    ~XControlCANButtonComponent() override = default;

private:
    JUCE_LEAK_DETECTOR (XControlCANButtonComponent)
};

class XControlCANDialComponent : public XControlCANControlComponent
{
public:
    XControlCANDialComponent() = default;
    ~XControlCANDialComponent() override = default;

private:
    JUCE_LEAK_DETECTOR (XControlCANDialComponent)
};
