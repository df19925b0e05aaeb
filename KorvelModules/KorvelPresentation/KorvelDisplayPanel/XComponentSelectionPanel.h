#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSelectableDisplay.h"
#include "KorvelUtility/KorvelGUIUtility/XClickableLabel.h"

class XProjectPresetContainer;

/*  The designer's "Component Library" side panel around the component palette: one per process,
    made on first use. It can be minimised to a strip, resized at its right border, covers the
    palette while the project is online, and passes the palette's operations through.
    Message thread only. */
class XComponentSelectionPanel : public XClickableLabelListener,
                                 public Component,
                                 public Button::Listener
{
public:
    ~XComponentSelectionPanel() override;

    static XComponentSelectionPanel* XgetInstance();
    // The panel when one exists, else null; never makes one (for destructors).
    static XComponentSelectionPanel* XgetExistingInstance() noexcept;
    // Saves the palette's open branches, then deletes the panel; nothing when there is none.
    static void XclearInstance();

    void XaddPanelResizeListener (XTopLevelPanelResizeListener* listener);
    void XremovePanelResizeListener (XTopLevelPanelResizeListener* listener);
    void XsetProjectPreset (XProjectPresetContainer* container);
    void XsetProjectType (KorvelProjectType type);
    void XsetSelectionTree (KorvelSelectionPanelTreeItems tree);
    void XreConstructDeviceTree (bool saveOpenStateFirst);
    void XsetMinimizedState (bool minimise);
    bool XgetMinimizedState() const noexcept;
    void XsetPanelOperatingMode (KorvelGUIOperatingMode mode);

    void XclickableLabelMouseUp (const MouseEvent& event) override;
    void resized() override;
    void buttonClicked (Button* button) override;

private:
    XComponentSelectionPanel();

    static XComponentSelectionPanel* C_Singleton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XComponentSelectionPanel)
};
