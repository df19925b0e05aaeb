#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"

class XDeviceGenericParameterID;

/*  The editor of one control-panel page (touch, PC, web, Lua-driver and controller pages): the
    editor base plus drops from the palette, from device control panels and of project presets,
    the page's placement rule for dropped and pasted objects, the page's background colour and
    image, the empty-page hint, running the page in place, and the Taldor value-update
    subscription of its controls while the page is shown and running. Message thread only. */
class XControlPanelEditor : public XBaseEditor
{
public:
    explicit XControlPanelEditor (XBaseContainer* container);
    ~XControlPanelEditor() override;

    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;
    void XsetGUIContainerMode (KorvelGUIOperatingMode mode) override;
    void XcontainerBackgroundChangedHandler (String& colourName, String& imageName) override;
    void paint (Graphics& g) override;
    void XsetEditingState (bool editing) override;
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    // Binds the page's controls to a device (0: back to their offline values).
    void XsetDisplayAssociatedDevice (int64 deviceID, XDeviceGenericParameterID* parameter);
    // Subscribes the running controls for Taldor value updates while the page is visible and running.
    void XcheckEditorTaldorSubscriptionState (bool visible, bool running);

protected:
    Image backgroundImage;
    int backgroundImageWidth = 0;
    int backgroundImageHeight = 0;
    bool taldorSubscribed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlPanelEditor)
};
