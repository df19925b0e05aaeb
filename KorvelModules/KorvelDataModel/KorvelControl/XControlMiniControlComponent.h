#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

class XCabrelonMiniPanelConfig;

/*  A key or knob of a Cabrelon mini panel: it names the panel's physical control it stands for
    (its controller ID), carries a short label and a reverse flag, and is compiled into the
    64-byte records of the panel's configuration. The base is never made alone: the mini button
    and the mini dial are. */
class XControlMiniControlComponent : public XControlBaseComponent
{
public:
    ~XControlMiniControlComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    const String& XgetMiniLabel() const noexcept        { return miniLabel; }
    unsigned char XgetControllerID() const noexcept     { return controllerID; }
    bool XhasData() const noexcept                      { return ! parameterList.isEmpty(); }

    // Writes the item's records at the configuration's write position: one per address, for an
    // item bound to all devices one per device of `deviceIDs` and address (devices outside), a
    // blank record for an item without addresses. Records met when the configuration is full
    // are left out and counted (XgetRecordsLeftOut). False when a write or commit failed.
    virtual bool XfillMiniPanelConfigBuffer (const Array<int64>& deviceIDs, XCabrelonMiniPanelConfig& config);

    // The records the last XfillMiniPanelConfigBuffer left out because the configuration was full.
    int XgetRecordsLeftOut() const noexcept             { return recordsLeftOut; }

    static const String C_miniControlIDTag;
    static const String C_miniLabelTag;

protected:
    XControlMiniControlComponent() = default;

    unsigned char reverse = 0;
    unsigned char controllerID = 0;
    String miniLabel;
    int recordsLeftOut = 0;

private:
    JUCE_LEAK_DETECTOR (XControlMiniControlComponent)
};

/*  A key of the mini panel: a toggle between two values, or an action key that sends its target
    value. Only the button stores its reverse flag. */
class XControlMiniButtonComponent : public XControlMiniControlComponent
{
public:
    XControlMiniButtonComponent() = default;
    ~XControlMiniButtonComponent() override = default;

    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    bool XisActAsAction() const noexcept                { return actAsAction; }
    // Sets the flag only.
    void XsetActAsAction (bool flag) noexcept           { actAsAction = flag; }

    static const String C_miniInvertTag;
    static const String C_miniAsActionTag;

private:
    // Set at construction only: initialisation leaves it as it is.
    bool actAsAction = false;

    JUCE_LEAK_DETECTOR (XControlMiniButtonComponent)
};

// The knob of the mini panel.
class XControlMiniDialComponent : public XControlMiniControlComponent
{
public:
    XControlMiniDialComponent() = default;
    ~XControlMiniDialComponent() override = default;

private:
    JUCE_LEAK_DETECTOR (XControlMiniDialComponent)
};
