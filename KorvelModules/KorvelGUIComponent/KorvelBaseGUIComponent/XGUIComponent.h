#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponentListener.h"
#include <functional>

// How a view takes mouse input: editing (select, move, resize) or operating its control.
enum KorvelGUIOperatingMode : int
{
    KorvelGUIEditingMode = 0,
    KorvelGUIRunTimeMode = 1
};

// The kind of a handle (XGUIThumb) that reports to its view. 0-3 are the resize corners of the
// sizable view; 7-16 and 18-20 are the control views' dial and slider thumbs.
enum KorvelThumbType : int
{
    KorvelThumbTopLeft = 0,
    KorvelThumbTopRight = 1,
    KorvelThumbBottomLeft = 2,
    KorvelThumbBottomRight = 3,
    KorvelThumbHorizontal = 4,
    KorvelThumbVertical = 5,
    KorvelThumbMove = 6,        // bend points of link views
    KorvelThumbPointer = 17     // page-selection tiles
};

// What a thumb reports through XperformThumbAction.
enum KorvelThumbAction : int
{
    KorvelThumbActionPress = 0,
    KorvelThumbActionRelease = 1,
    KorvelThumbActionDrag = 2
};

// What the cover thumb of a control view passes back to its view (XperformControlThumbAction).
enum KorvelControlSelectThumbAction : int
{
    KorvelControlThumbActionRelease = 0,
    KorvelControlThumbActionPress = 1,
    KorvelControlThumbActionDoubleClick = 2,
    KorvelControlThumbActionDrag = 3
};

/*  The root of every view: the on-screen face of one model object. It binds the view to its
    model (as destroyed-listener and change listener), keeps the operating mode, the selection
    and highlight flags and an optional icon image, and holds the edit listeners through which the
    view asks its container to select, move or resize it. The model holds the truth; the view
    re-reads it on every (coalesced, asynchronous) change message.

    The object factory keeps views as this class. The sizable view implements the protocol for
    every rectangular view; a model destroyed before its view leaves the view alive and unbound.
    Message thread only. */
class XGUIComponent : public XBaseObject,
                      public Component,
                      public XComponentDestroyedListener,
                      public ChangeListener
{
public:
    ~XGUIComponent() override;

    //==============================================================================
    // Object protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;   // refused: a view is never cloned
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    //==============================================================================
    // The view protocol that containers use, in slot order.
    virtual void XtriggerContainerAutoSelectNewComponent (bool autoSelect) = 0;
    virtual void XtriggerContainerMultiObjectUndo (bool openGroup) = 0;
    virtual void XtriggerContainerSelect() = 0;
    virtual void XtriggerContainerToggleSelect() = 0;
    virtual void XtriggerContainerStartMultipleSelect() = 0;
    virtual void XtriggerContainerMulitpleSelect() = 0;
    virtual void XtriggerContainerEndMultipleSelect() = 0;
    virtual void XtriggerContainerDeSelect() = 0;
    virtual void XinstantiateGUIChildObject() = 0;
    virtual void XunInstantiateGUIChildObject() = 0;
    virtual void XrefreshGUIObject() = 0;
    virtual XComponent* XgetGUIContainerComponent();
    virtual void XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool supportsDragAndDrop);
    virtual void XsetSelectState (bool selected);
    virtual void XsetPresetHighlightState (bool highlighted);
    virtual void Xset3rdPartyControlHighlightState (bool highlighted);
    virtual void XcalculateBoundingBox (int& minX, int& minY, int& maxX, int& maxY,
                                        int& growWidth, int& growHeight, int& shrinkWidth, int& shrinkHeight);
    virtual bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool containedOnly);
    virtual void XstartMoveResize();
    virtual void XendMoveResize();
    virtual void XdragMoveResize (int dx, int dy, int dw, int dh, bool apply);
    virtual void XperformThumbAction (KorvelThumbType type, KorvelThumbAction action, double dx, double dy, int thumbData);
    virtual bool XpreparePopup (PopupMenu* menu);
    virtual void XperformPopupAction (int id);
    virtual void XupdateToDataModel();
    virtual void XobtainDataFromModel();
    virtual void XdisconnectGUIComponent();
    void XcomponentDestroyedHandler (XBaseObject* object) override;
    void changeListenerCallback (ChangeBroadcaster* source) override;

    //==============================================================================
    XComponent* XgetDataModel() const noexcept                     { return dataModel; }
    KorvelGUIOperatingMode XgetGUIOperatingMode() const noexcept   { return operatingMode; }
    bool XisSelected() const noexcept                              { return selected; }
    bool XisPresetHighlighted() const noexcept                     { return presetHighlighted; }
    bool Xis3rdPartyControlHighlighted() const noexcept            { return thirdPartyControlHighlighted; }
    bool XisSupportDragAndDrop() const noexcept                    { return supportsDragAndDrop; }

    // A listener already in the list is not added twice; null is ignored.
    void XaddGUIComponentEditListener (XGUIComponentListener* listener);
    void XremoveGUIComponentEditListener (XGUIComponentListener* listener);

protected:
    // Binds the model (null allowed): the view becomes its destroyed-listener and change listener.
    explicit XGUIComponent (XComponent* model);

    // Calls every edit listener (on a copy of the list, so a listener may remove itself).
    void xcallEditListeners (const std::function<void (XGUIComponentListener&)>& call);

    // Decodes the embedded resource of that name into the icon image and takes the image's width
    // and height from the decoded pixels; false, the image left as it was, when there is no such
    // resource or it does not decode.
    bool xloadNamedPicture (const String& resourceName);

    XComponent* guiContainer = nullptr;     // cached by XgetGUIContainerComponent of the subclasses
    bool showImage = true;                  // views that load an icon image test it first
    Image image;                            // the icon image; subclasses load it
    int imageWidth = 0;
    int imageHeight = 0;

private:
    void xunbindModel();

    XComponent* dataModel = nullptr;
    KorvelGUIOperatingMode operatingMode = KorvelGUIEditingMode;
    bool supportsDragAndDrop = true;
    bool selected = false;
    bool presetHighlighted = false;
    bool thirdPartyControlHighlighted = false;
    Array<XGUIComponentListener*> editListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIComponent)
};
