#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XComponentSelectionDisplay.h"
#include "KorvelPresentation/KorvelDisplayPanel/XSidePanelFrame.h"

/*  The designer's "Component Library" side panel: the component palette under a title row, with
    its right edge as a resizable border (100 to 350 pixels wide), a minimised strip and a notice
    over the palette while online. One panel per process, made on first use; it passes the
    palette's operations through and reports its resizes to its listeners as panel type 0.

    Message thread only. */
class XComponentSelectionPanel : public XSidePanelFrame
{
public:
    ~XComponentSelectionPanel() override;

    // The panel, made (with the palette and all its trees) when there is none.
    static XComponentSelectionPanel* XgetInstance();
    // The panel when one exists; never makes one.
    static XComponentSelectionPanel* XgetExistingInstance() noexcept    { return C_Singleton; }
    // Saves the palette's open branches into the settings and deletes the panel, if any.
    static void XclearInstance();

    void XsetProjectPreset (XProjectPresetContainer* container)           { display.XsetProjectPreset (container); }
    void XsetProjectType (KorvelProjectType type)                         { display.XsetProjectType (type); }
    void XsetSelectionTree (KorvelSelectionPanelTreeItems tree)           { display.XsetSelectionTree (tree); }
    void XreConstructDeviceTree (bool saveOpenStateFirst)                 { display.XreConstructDeviceTree (saveOpenStateFirst); }
    // The notice and the palette follow the mode.
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode);

    XComponentSelectionDisplay& XgetSelectionDisplay() noexcept    { return display; }

private:
    XComponentSelectionPanel();

    void xlayoutContent (int width, int height) override;

    static XSidePanelFrame::XLook xlook();

    XComponentSelectionDisplay display;

    static XComponentSelectionPanel* C_Singleton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XComponentSelectionPanel)
};
