#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUICardConnectivityComponent.h"

class XBaseDevice;
class XPhysicalDevice;
class XTaldorDSPDevice;

/*  The card of one project device on the system view: a card connectivity view over the model
    device that shows, below its IO columns, the device's mapping state - the MAC address of the
    unit the device is mapped to and the IP address it is controlled under - and offers the four
    edit items every block has (copy, delete, move to top, move to back).

    The family cards derive from it. They fill the lists below when they prepare their context
    menu and resolve a chosen item against the lists of that same menu: candidate i is menu item
    C_itemFirstCandidate + i, DSP device i is item C_itemFirstDSPDevice + i. The card owns none
    of the objects the lists name, nor its model. A model that is not a device (or none) shows
    no mapping state and no picture; the card then paints as a card connectivity view.

    Message thread only. */
class XDeviceGUIComponent : public XGUICardConnectivityComponent
{
public:
    explicit XDeviceGUIComponent (XComponent* model);
    ~XDeviceGUIComponent() override;

    void XobjectInitialize() override;
    bool XpreparePopup (PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void XobtainDataFromModel() override;
    void paint (Graphics& g) override;

    // The ID of the unit the model device is mapped to; 0 when unmapped, and 0 (logged) when the
    // model is no device.
    int64 XgetDeviceID();

    //==============================================================================
    // What the last prepared menu offered (read by tests and by the family cards).
    bool XisMappingStateShown() const noexcept                             { return mappingStateShown; }
    const Array<XTaldorDSPDevice*>& XgetDSPDeviceList() const noexcept     { return dspDeviceList; }
    const Array<int64>& XgetCandidateDeviceList() const noexcept           { return candidateDeviceList; }
    const Array<bool>& XgetCandidateFlagList() const noexcept              { return candidateFlagList; }
    const Array<int64>& XgetImportCandidateList() const noexcept           { return importCandidateList; }
    int XgetExtraBottomSpace() const noexcept                              { return extraBottomSpace; }

    // The text of a unit in a mapping submenu: its name, " <", its MAC address, ">", and
    // " [OFF]" while the unit is offline.
    static String XcandidateItemText (const XPhysicalDevice& unit);

    //==============================================================================
    // Menu items of the device cards. The base card's are the four edit items; the family cards
    // use the mapping numbers.
    static constexpr int C_itemDelete = 40;
    static constexpr int C_itemCopy = 41;
    static constexpr int C_itemMoveToTop = 42;
    static constexpr int C_itemMoveToBack = 43;
    static constexpr int C_itemNoDevice = 1000;
    static constexpr int C_itemFirstCandidate = 1000001;
    static constexpr int C_itemFirstDSPDevice = 2000001;

    // Labels of the mapping submenu.
    static constexpr int C_labelMapDevice = 246;        // "Map Physical Device ..."
    static constexpr int C_labelNoDevice = 255;         // "No Device Available."

    // Size limits.
    static constexpr int C_minimumWidth = 100;
    static constexpr int C_minimumHeight = 70;
    static constexpr int C_maximumWidth = 300;
    static constexpr int C_maximumHeight = 800;

    // The mapping lines: the MAC line in the bottom 15 pixels, the control-IP line 10 pixels
    // above it when both are shown (the card is then 10 pixels taller).
    static constexpr int C_mappingLineHeight = 15;
    static constexpr int C_mappingLineStep = 10;
    // How transparent the card is while its device can be mapped but is not.
    static constexpr float C_mappableAlpha = 0.6f;

    static const Colour C_mappedLineColour;     // grey, 0xFF808080
    static const Colour C_unmappedLineColour;   // brown, 0xFFA52A2A

protected:
    // The model as a device, or null.
    XBaseDevice* xgetDevice() const;

    // Whether the mapping state is shown; a derived view may clear it after initialisation.
    void xsetMappingStateShown (bool shown) noexcept    { mappingStateShown = shown; }
    // Pixels reserved below the IO columns for a family card's own controls; takes effect at the
    // next model read (or initialisation).
    void xsetExtraBottomSpace (int space) noexcept      { extraBottomSpace = space; }
    // The extra height below the IO columns from the reserved space and the mapping lines.
    void xupdateExtraHeight();

    // Maps the device to candidate `itemID - C_itemFirstCandidate`, or unmaps it when that
    // candidate is the unit it is mapped to (and, with `unmapOnlyWhenConnected`, the unit is
    // still there). A position outside the candidate list - and outside the flag list too, with
    // `checkFlags` - logs "<owner>->XperformPopupAction Unable to map device : " at level 4 and
    // changes nothing. Repaints the card after a change. Returns whether the position was valid.
    bool xmapOrUnmapCandidate (int itemID, const String& owner, bool unmapOnlyWhenConnected, bool checkFlags);
    // Fills the candidate list (flags cleared) with the registry's units of the device's model
    // series - or of its own model when it has no series - and adds one item per unit to `units`:
    // "name (model description) <MAC>", " [OFF]" when offline, ticked when it is the mapped unit.
    // Returns whether any model found units.
    bool xaddSeriesUnitItems (XBaseDevice& device, PopupMenu& units);

    bool mappingStateShown = false;
    Array<XTaldorDSPDevice*> dspDeviceList;
    Array<int64> candidateDeviceList;
    Array<bool> candidateFlagList;
    Array<int64> importCandidateList;
    int extraBottomSpace = 0;

private:
    // The device's picture from the embedded resources, when there is one.
    void xloadDevicePicture();
    void xpaintMappingLines (Graphics& g, XBaseDevice& device);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDeviceGUIComponent)
};
