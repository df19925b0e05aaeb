#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDeviceGUIComponent.h"

class XBaseDevice;
class XProjectContainer;
class XTaldorControlDevice;

/*  The system-view card of a Palvet controller of the project. Beside the device card's items
    its context menu maps the controller to a unit of its model series found on the network,
    associates it with the project's Taldor DSP processors (the processors keep the association)
    and, for a super user, exports the controller's panel design to a file.

    The unit and processor items are resolved against the candidate and processor lists built for
    the menu they came from; a processor that has left the project since is not touched. Message
    thread only. */
class XTaldorControlDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    explicit XTaldorControlDeviceGUIComponent (XComponent* model);
    ~XTaldorControlDeviceGUIComponent() override;

    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;

    static constexpr int C_itemExportPanel = 61;
    static constexpr int C_itemLastCandidate = 1999999;
    static constexpr int C_labelPhysicalDevices = 827;
    static constexpr int C_labelAssociateProcessors = 828;
    static constexpr int C_messageSelectSaveFile = 135;
    static constexpr int C_messageSaveFailed = 136;
    static constexpr int C_messageSaveSucceeded = 137;

private:
    static constexpr const char* C_logOwner = "XTaldorControlDeviceGUIComponent";

    // The project the controller belongs to, or null.
    XProjectContainer* xgetProject() const;
    // Fills the candidate list with the registered units of the controller's model series and
    // adds their items; true when units were found.
    // Fills the processor list from the project and adds their items; true when any was found.
    bool xaddProcessorItems (XBaseDevice& device, PopupMenu& processors);
    void xtoggleProcessorAssociation (XBaseDevice& device, int index);
    void xexportPanelDesign (XTaldorControlDevice& device);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTaldorControlDeviceGUIComponent)
};
