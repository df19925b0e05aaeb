/*
 * Ties a view to one model through two listener registrations, made in the constructor and dropped
 * either in the destructor or when the model reports its end, whichever comes first. A change
 * message makes the view read the model again and then refresh itself, while property loads and
 * edits are passed on to the model. After unbinding, dataModel is null, and the methods here test
 * it before calling through it. The mouse, selection and popup methods are neutral defaults for
 * subclasses to override.
 */
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "BinaryData.h"

XGUIComponent::XGUIComponent (XComponent* model)
    : dataModel (model)
{
    if (dataModel != nullptr)
    {
        dataModel->XaddComponentDestroyedListener (this);
        dataModel->addChangeListener (this);
    }
}

XGUIComponent::~XGUIComponent()
{
    // Already null if the model went first and xunbindModel ran; the view then has nothing left to
    // unregister from.
    if (dataModel != nullptr)
    {
        dataModel->XremoveComponentDestroyedListener (this);
        dataModel->removeChangeListener (this);
        dataModel = nullptr;
    }
}

// The pointer is cleared before the registrations are dropped, so a repeated call finds null and
// does nothing.
void XGUIComponent::xunbindModel()
{
    // The model reports its end from its own destructor, where its listener lists still stand
    // (removing oneself during that call is allowed); dropping both registrations as well means a
    // report that comes early leaves no dangling listener behind for the model's real end.
    if (auto* model = std::exchange (dataModel, nullptr))
    {
        model->XremoveComponentDestroyedListener (this);
        model->removeChangeListener (this);
    }
}

//==============================================================================
void XGUIComponent::XobjectInitialize()
{
    // The flags are written directly instead of through the virtual setters, so no subclass
    // reaction runs during initialisation.
    selected = false;
    presetHighlighted = false;
    thirdPartyControlHighlighted = false;
    guiContainer = nullptr;
    operatingMode = KorvelGUIEditingMode;
    supportsDragAndDrop = true;

    // View and model carry the same component ID; without a model the ID is not touched here.
    if (dataModel != nullptr)
        XsetComponentID (dataModel->XgetComponentID());

    XBaseObject::XobjectInitialize();
}

void XGUIComponent::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLogLevelError, "XGUIComponent::XobjectClone: Does NOT support object clone for GUI Component!");
}

bool XGUIComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    // With no model there are no rows to add, and that counts as success.
    // XupdatePropertyAttributes returns false in the same state, because the edit could not be
    // applied.
    if (dataModel == nullptr)
        return true;

    return dataModel->XloadPropertyAttributes (list, editing, movable);
}

bool XGUIComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (dataModel == nullptr)
        return false;

    return dataModel->XupdatePropertyAttributes (id, value);
}

//==============================================================================
XComponent* XGUIComponent::XgetGUIContainerComponent()      { return nullptr; }

void XGUIComponent::XsetGUIOperatingMode (KorvelGUIOperatingMode mode, bool dragAndDrop)
{
    operatingMode = mode;
    supportsDragAndDrop = dragAndDrop;
}

void XGUIComponent::XsetSelectState (bool state)                    { selected = state; }
void XGUIComponent::XsetPresetHighlightState (bool state)           { presetHighlighted = state; }
void XGUIComponent::Xset3rdPartyControlHighlightState (bool state)  { thirdPartyControlHighlighted = state; }

// Leaves all eight references as they are, so the caller has to give them values beforehand.
void XGUIComponent::XcalculateBoundingBox (int&, int&, int&, int&, int&, int&, int&, int&) {}
bool XGUIComponent::XcheckMultipleSelect (int, int, int, int, bool)   { return false; }
void XGUIComponent::XstartMoveResize() {}
void XGUIComponent::XendMoveResize() {}
void XGUIComponent::XdragMoveResize (int, int, int, int, bool) {}
void XGUIComponent::XperformThumbAction (KorvelThumbType, KorvelThumbAction, double, double, int) {}
bool XGUIComponent::XpreparePopup (PopupMenu*)                      { return false; }

void XGUIComponent::XperformPopupAction (int id)
{
    if (id == 0)
        return;   // the menu was dismissed

    // The base offers no menu entries of its own, so an ID other than 0 is logged and has no
    // further effect.
    XLogger::Xlog (XLogLevelError, "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=" + String (id));
}

void XGUIComponent::XupdateToDataModel() {}
void XGUIComponent::XobtainDataFromModel() {}
void XGUIComponent::XdisconnectGUIComponent() {}

void XGUIComponent::XcomponentDestroyedHandler (XBaseObject* object)
{
    // The object is only compared by address, never called, since it may be in the middle of its
    // destruction. A report about any other object leaves the binding in place.
    if (object != nullptr && object == static_cast<XBaseObject*> (dataModel))
        xunbindModel();
}

void XGUIComponent::changeListenerCallback (ChangeBroadcaster*)
{
    // The read comes first so that the refresh shows the new values. Both calls are virtual and
    // reach the subclass versions.
    XobtainDataFromModel();
    XrefreshGUIObject();
}

//==============================================================================
void XGUIComponent::XaddGUIComponentEditListener (XGUIComponentListener* listener)
{
    if (listener != nullptr)
        editListeners.addIfNotAlreadyThere (listener);
}

void XGUIComponent::XremoveGUIComponentEditListener (XGUIComponentListener* listener)
{
    editListeners.removeAllInstancesOf (listener);
}

void XGUIComponent::xcallEditListeners (const std::function<void (XGUIComponentListener&)>& call)
{
    XUtility::XcallListenersOnCopy (editListeners, call);
}

bool XGUIComponent::xloadNamedPicture (const String& resourceName)
{
    if (resourceName.isEmpty())
        return false;

    int size = 0;
    const char* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
    if (data == nullptr || size <= 0)
        return false;

    // ImageCache hands out the same decoded image for the same data, so views with the same icon
    // share its pixels; drawing into the image would show in all of them.
    const auto decoded = ImageCache::getFromMemory (data, size);
    if (! decoded.isValid())
        return false;

    // Assigned only once every check has passed, so the image and its two size fields change
    // together or not at all.
    image = decoded;
    imageWidth = image.getWidth();
    imageHeight = image.getHeight();
    return true;
}
