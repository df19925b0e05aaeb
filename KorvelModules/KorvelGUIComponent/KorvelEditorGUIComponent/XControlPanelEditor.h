#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include <functional>

class XControlBaseComponent;
class XControlPanelContainer;
class XDeviceGenericParameterID;
class XGUIControlComponent;
class XObjectDefinition;
class XProjectPreset;

/*  The editor of one control-panel page (touch, PC, web, Lua-driver and controller pages): the
    editor base plus drops from the palette, from device control panels and of project presets,
    the page's placement rule for dropped and pasted objects, the page's background colour and
    image, the empty-page hint, running the page in place, and the Taldor value-update
    subscription of its controls while the page is shown and running. A page whose parent gives
    it no Taldor support refuses Taldor-only and Taldor-bound objects. A background picture that
    cannot be had or decoded shows none (and is logged): the page never keeps showing a picture
    it no longer names. Message thread only; the page must outlive the editor. */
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

    // The page's background picture (invalid when none) and its pixel size; the subscription.
    const Image& XgetBackgroundImage() const noexcept    { return backgroundImage; }
    int XgetBackgroundImageWidth() const noexcept        { return backgroundImageWidth; }
    int XgetBackgroundImageHeight() const noexcept       { return backgroundImageHeight; }
    bool XisTaldorSubscribed() const noexcept            { return taldorSubscribed; }

    // Messages of the refusals and the empty-page hint.
    static constexpr int C_unsupportedObjectMessage = 226;
    static constexpr int C_objectsNotAddedMessage = 227;
    static constexpr int C_taldorControlRefusedMessage = 340;
    static constexpr int C_emptyPageHintMessage = 349;
    // The hint's place and its most lines.
    static constexpr int C_hintX = 10;
    static constexpr int C_hintY = 10;
    static constexpr int C_hintMaximumLines = 10;
    // A control bound to a Taldor processor (XControlBaseComponent::XgetDSPDeviceType).
    static constexpr int C_taldorDeviceType = 1;
    // The preset button and the address of a processor's own preset recall.
    static constexpr KorvelObjectID C_presetButtonID = 112012;
    static constexpr const char* C_presetModuleName = "CPU____0";
    static constexpr unsigned char C_presetModuleType = 7;
    static constexpr unsigned char C_presetChannel = 255;

protected:
    Image backgroundImage;
    int backgroundImageWidth = 0;
    int backgroundImageHeight = 0;
    bool taldorSubscribed = false;

private:
    XControlPanelContainer* xgetPage() const noexcept;
    bool xpageRefusesTaldorElements() const;
    void xforEachControlView (const std::function<void (XGUIControlComponent&, XControlBaseComponent&)>& call);
    void xupdateControlComponentSubscriptionState();
    void xprepareBackgroundImage();
    void xclearBackgroundImage();

    // The start and end of a drop: this display selected with nothing selected and new views
    // selected; at the end the property panel and the keyboard focus.
    void xbeginDrop();
    void xendDrop();
    // Positions an object made for a drop and places it; deletes it when it is refused.
    bool xplaceNew (XBaseObject* made, Point<int> position);
    static String xrefusalLine (const String& description);
    void xdropDefinition (XDragAndDropType type, XObjectDefinition* definition, Point<int> drop);
    void xdropPlacedComponents (const Array<XBaseObject*>& dragged, Point<int> drop);
    void xdropPreset (XProjectPreset& preset, Point<int> drop);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XControlPanelEditor)
};
