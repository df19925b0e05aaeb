/*
 * Gives components their shared behaviour: load, save, copy, property edits, the modified mark and
 * requests passed up the parent chain. The definition is looked up from the object ID at
 * initialisation and again on a re-map, and the name, description and property rows read that
 * cached pointer. An edit that changes a field marks the component, sends a change message and
 * climbs through the parents until one already carries the mark. Requests a component can't answer
 * go to its parent by virtual call, so the nearest ancestor that overrides them replies. Two
 * upward links exist side by side: the object parent, used for requests and marks, and a
 * separately set container, used for the device project ID.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelID/XBOMData.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"

const String XComponent::C_blackColourName ("black");
const String XComponent::C_whiteColourName ("white");
const String XComponent::C_darkGreyColourName ("darkslategrey");
const String XComponent::C_limeColourName ("lime");
const String XComponent::C_transparentBlackName ("transparentBlack");
const String XComponent::C_transparentWhiteName ("transparentWhite");
const String XComponent::C_transparentName ("transparent");

// Each tag carries its leading space and opening quote, so a writer adds only the value and the
// closing quote. XloadXMLAttribute reads the same attributes by their bare names, so a renamed tag
// must be changed there too.
const String XComponent::C_componentIDTag (" COMP_ID=\"");
const String XComponent::C_displayOrderTag (" DISPLAY_ORDER=\"");
const String XComponent::C_nonEditTag (" NON_EDITABLE=\"");
const String XComponent::C_overrideModelTag (" O_MODEL=\"");
const String XComponent::C_overrideManufacturerTag (" O_MANUFACTURER=\"");

namespace
{
    XObjectDefinition::Ptr xlookUpDefinition (KorvelObjectID id)
    {
        return XDefinitionLibraryManager::XgetInstance()->XgetDefinition (static_cast<unsigned int> (id));
    }

    // Null both when there is no parent and when the parent is not a component; callers treat
    // either case as the top of the chain.
    XComponent* xparentComponent (const XBaseObject& object)
    {
        return dynamic_cast<XComponent*> (object.XgetParent());
    }
}

int XComponentIDOrderComparator::compareElements (XComponent* first, XComponent* second)
{
    // A null entry compares as equal to everything, which avoids reading an ID through it but
    // gives it no defined place in the order.
    if (first == nullptr || second == nullptr)
        return 0;

    const unsigned short a = first->XgetComponentID();
    const unsigned short b = second->XgetComponentID();
    return a < b ? -1 : (a > b ? 1 : 0);
}

XComponent::XComponent()
{
    xsetComponent (this);
}

// A listener may remove itself from inside this call; JUCE's ListenerList allows for that while
// iterating.
XComponent::~XComponent()
{
    // Runs after the subclasses' destructors: listeners may recognise the pointer, nothing more.
    destroyedListeners.call ([this] (XComponentDestroyedListener& listener) { listener.XcomponentDestroyedHandler (this); });
}

//==============================================================================
void XComponent::XobjectInitialize()
{
    // The definition follows the object ID, so the ID has to be set before this runs.
    definition = xlookUpDefinition (XgetObjectID());
    // Virtual, and null unless a subclass overrides it. This overwrites a container set earlier,
    // so XupdateParentContainer has to be called after initialisation to last.
    containerComponent = XgetContainerComponent();
    nonEditable = false;
    modified = false;
    modelOverride = XUtility::C_stringEmpty;
    manufacturerOverride = XUtility::C_stringEmpty;
    XBaseObject::XobjectInitialize();
}

// The base part is copied before the target's type is checked, so a target of the wrong kind keeps
// that part and gets nothing more. The definition is shared rather than duplicated. The container
// pointer, the modified mark and the destroyed listeners are not copied here.
void XComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XBaseObject::XobjectClone (target, flag);

    auto* component = dynamic_cast<XComponent*> (target);
    if (component == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XComponent::XobjectClone: Invalid object type!");
        return;
    }

    component->definition = definition;
    component->nonEditable = nonEditable;
    component->modelOverride = modelOverride;
    component->manufacturerOverride = manufacturerOverride;
}

// The cached definition must change together with the ID, otherwise names and descriptions would
// still come from the old kind. The user's model and manufacturer texts are kept.
void XComponent::XreMapObjectID (KorvelObjectID id)
{
    XBaseObject::XreMapObjectID (id);
    definition = xlookUpDefinition (id);
}

const String& XComponent::XgetObjectDefinitionName() const
{
    // The fallback is a static string, so the returned reference stays valid without a definition.
    // Otherwise the text belongs to the definition, so don't hold the reference across
    // XreMapObjectID.
    return definition != nullptr ? definition->XgetDefinitionName() : XUtility::C_stringEmpty;
}

const String& XComponent::XgetObjectDefinitionDescription() const
{
    return definition != nullptr ? definition->XgetDefinitionDescription() : XUtility::C_stringEmpty;
}

//==============================================================================
bool XComponent::XloadXML (XmlElement* element)
{
    return XBaseObject::XloadXML (element);
}

bool XComponent::XloadXMLAttribute (XmlElement* element)
{
    // On failure the fields of this class keep their previous values.
    if (! XBaseObject::XloadXMLAttribute (element) || element == nullptr)
        return false;

    // A component ID outside 1..65535 is treated as missing, so that the container hands out a
    // fresh one; wrapping it would silently collide with another child's ID.
    const int storedID = element->getIntAttribute ("COMP_ID", 0);
    // For example, 65537 cast to unsigned short would become 1. Zero passes this test and is
    // stored as it is, meaning no ID yet.
    if (storedID < 0 || storedID > 65535)
    {
        XLogger::Xlog (XLogLevelError, "XComponent::XloadXMLAttribute: COMP_ID out of range, a new ID is given :" + String (storedID));
        XsetComponentID (0);
    }
    else
    {
        XsetComponentID (static_cast<unsigned short> (storedID));
    }

    XsetDisplayOrder (XDisplayOrder::XreadDisplayOrder (*element));
    // Only the exact text TRUE locks the component; a missing attribute reads as an empty string
    // and leaves it editable. The two override texts likewise become empty when absent, so loading
    // replaces earlier values.
    nonEditable = element->getStringAttribute ("NON_EDITABLE") == "TRUE";
    modelOverride = element->getStringAttribute ("O_MODEL");
    manufacturerOverride = element->getStringAttribute ("O_MANUFACTURER");
    return true;
}

bool XComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XBaseObject::XupdateXML (stream, first, second, third);
}

bool XComponent::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    // Every component of a file passes here: its attributes are gathered and go out in one write.
    XXMLPieces pieces;
    // The write happens only once everything has been gathered, so a failed gather puts none of
    // these attributes into the stream.
    return xgatherComponentAttributes (pieces) && pieces.writeTo (stream);
}

bool XComponent::xgatherComponentAttributes (XXMLPieces& pieces) const
{
    // The object's own attribute first, as XBaseObject::XupdateXMLAttribute writes it. Every
    // point, wire, module and control passes here with one to three numbers: each is put in
    // place from its kept opener, which costs less than gathering them in a run of their own.
    // The openers are kept in one object, made sure of once a call.
    struct XOpeners
    {
        const XXMLOpener objectID { C_objectIDTag }, componentID { C_componentIDTag }, displayOrder { C_displayOrderTag };
    };
    static const XOpeners openers;
    // A component ID of 0 and a negative display order are left out. On loading, a missing COMP_ID
    // defaults to 0, so the first omission survives a round trip.
    if (! (pieces.appendTaggedNumber (openers.objectID, XgetObjectID())
           && (XgetComponentID() == 0 || pieces.appendTaggedNumber (openers.componentID, XgetComponentID()))
           && (XgetDisplayOrder() < 0 || pieces.appendTaggedNumber (openers.displayOrder, XgetDisplayOrder()))))
        return false;

    const auto close = [&pieces] { return pieces.append ("\"", 1); };
    // Empty text counts as success and writes nothing. User text goes through the escaping append
    // because a quote or ampersand in it would otherwise break the XML.
    const auto appendEscaped = [&] (const String& tag, const String& text)
    {
        return text.isEmpty() || (pieces.append (tag) && pieces.appendEscaped (text) && close());
    };

    // The length 5 covers the four letters and the closing quote; change it together with the
    // literal.
    return (! nonEditable || (pieces.append (C_nonEditTag) && pieces.append ("TRUE\"", 5)))
        && appendEscaped (C_overrideModelTag, modelOverride)
        && appendEscaped (C_overrideManufacturerTag, manufacturerOverride);
}

//==============================================================================
bool XComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XBaseObject::XloadPropertyAttributes (list, editing, movable))
        return false;

    list.XaddPropertyData (KorvelPropertyType, true, definition != nullptr ? definition->XgetDefinitionDescription() : String ("Unknown"));
    return true;
}

bool XComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // True from the base means the property was handled there, so the fields below are not tried.
    if (XBaseObject::XupdatePropertyAttributes (id, value))
        return true;

    String* field = nullptr;
    if (id == KorvelPropertyManufacturer)
        field = &manufacturerOverride;
    else if (id == KorvelPropertyModel)
        field = &modelOverride;

    if (field == nullptr)
        return false;

    const String text = value.toString();
    // Unchanged text returns false without marking anything, so false covers both an unknown
    // property and an edit with no effect.
    if (text == *field)
        return false;

    *field = text;
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XComponent::XsetModifiedState (bool newState)
{
    // Clearing a clear mark (a save passes every object) leaves the object's memory untouched.
    if (! newState && ! modified)
        return false;

    // Compared before the flag is overwritten. Setting true on a component already marked still
    // sends the message below but returns false, which is what stops the climb in
    // XpropagateParentModifiedState.
    const bool changed = modified != newState;
    modified = newState;

    if (modified)
        XinvokeDataModelUpdatedCallback();

    return changed;
}

void XComponent::XinvokeDataModelUpdatedCallback()
{
    // JUCE delivers this asynchronously and merges calls made before delivery, so a burst of edits
    // can reach the listeners as one message. They should read the current state, not count
    // messages.
    sendChangeMessage();
}

// Climbs only while the flag really changes. With a component inside two unmarked parents, the
// first edit marks all three; a second edit refreshes the component's own views and stops there.
// False climbs in the same way and clears parents' marks.
void XComponent::XpropagateParentModifiedState (bool newState)
{
    if (! XsetModifiedState (newState))
        return;

    if (auto* parentComponent = xparentComponent (*this))
        parentComponent->XpropagateParentModifiedState (newState);
}

// Touches this object alone. A kind that holds children has to override it to reach their marks,
// and must then not call xsetOnlyOwnMark.
bool XComponent::XpropagateChildModifiedState (bool newState)
{
    return XsetModifiedState (newState);
}

// Sets the mark directly and notifies on every call, even when already marked; the mark does not
// climb to the parents from here.
void XComponent::changeListenerCallback (ChangeBroadcaster*)
{
    modified = true;
    XinvokeDataModelUpdatedCallback();
}

void XComponent::actionListenerCallback (const String& message)
{
    XLogger::Xlog (XLogLevelError, "XComponent::actionListenerCallback: Unhandled Action:" + message);
}

//==============================================================================
bool XComponent::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceComponentID, String& configName)
{
    auto* parentComponent = xparentComponent (*this);
    return parentComponent != nullptr
        && parentComponent->XpropagateParentCheck3rdPartyControlConfigNameRequest (deviceComponentID, configName);
}

int XComponent::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceComponentID)
{
    auto* parentComponent = xparentComponent (*this);
    return parentComponent != nullptr ? parentComponent->XpropagateParentCheck3rdPartyControlConfigCountRequest (deviceComponentID) : 0;
}

bool XComponent::XpropagateParentSet3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                                  unsigned short moduleComponentID, String& configName)
{
    auto* parentComponent = xparentComponent (*this);
    return parentComponent != nullptr
        && parentComponent->XpropagateParentSet3rdPartyControlConfigRequest (parameter, deviceComponentID, moduleComponentID, configName);
}

bool XComponent::XpropagateParentRemove3rdPartyControlConfigRequest (int parameter, unsigned short deviceComponentID,
                                                                     unsigned short moduleComponentID)
{
    auto* parentComponent = xparentComponent (*this);
    return parentComponent != nullptr
        && parentComponent->XpropagateParentRemove3rdPartyControlConfigRequest (parameter, deviceComponentID, moduleComponentID);
}

bool XComponent::XpropagateParentCheckConfigIPUsedRequest (String& ipAddress, String& message)
{
    auto* parentComponent = xparentComponent (*this);
    return parentComponent != nullptr && parentComponent->XpropagateParentCheckConfigIPUsedRequest (ipAddress, message);
}

void XComponent::XtriggerSizableComponentDataModelUpdatedCallback()
{
    if (auto* parentComponent = xparentComponent (*this))
        parentComponent->XtriggerSizableComponentDataModelUpdatedCallback();
}

bool XComponent::XtriggerConnectivityComponentCheckLabelName (bool flag, XComponent* first, XComponent* second,
                                                              String& label, String& message)
{
    auto* parentComponent = xparentComponent (*this);
    return parentComponent != nullptr
        && parentComponent->XtriggerConnectivityComponentCheckLabelName (flag, first, second, label, message);
}

bool XComponent::XtriggerConnectivityComponentLabelChange (bool flag, XComponent* first, XComponent* second,
                                                           bool propagate, String& label)
{
    auto* parentComponent = xparentComponent (*this);
    return parentComponent != nullptr
        && parentComponent->XtriggerConnectivityComponentLabelChange (flag, first, second, propagate, label);
}

bool XComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool flag, XComponent* first, XComponent* second,
                                                                         String& label)
{
    auto* parentComponent = xparentComponent (*this);
    // Unlike the other requests, reaching the top without an answer counts as success here, so a
    // component without a parent does not fail the label change.
    return parentComponent == nullptr
        || parentComponent->XtriggerConnectivityComponentPostLabelChangeProcessing (flag, first, second, label);
}

//==============================================================================
XComponent* XComponent::XgetContainerComponent()
{
    return nullptr;
}

void XComponent::XupdateParentContainer (XComponent* container)
{
    // A plain pointer, not owned; whoever sets it must replace or clear it before the container
    // goes away.
    containerComponent = container;
}

unsigned short XComponent::XgetAssociatedDeviceProjectID()
{
    // Follows the container links rather than the object parents, until an override supplies the
    // ID; 0 means no container did.
    return containerComponent != nullptr ? containerComponent->XgetAssociatedDeviceProjectID() : 0;
}

void XComponent::XdisconnectComponent()
{
}

bool XComponent::XallowDelete()
{
    return true;
}

bool XComponent::XallowCopy()
{
    return true;
}

XComponent* XComponent::XgetContainerProject()
{
    // A project returns itself, so nested lookups stop at the nearest project.
    if (dynamic_cast<XProjectContainer*> (this) != nullptr)
        return this;

    auto* parentComponent = xparentComponent (*this);
    if (parentComponent == nullptr)
        return nullptr;

    if (dynamic_cast<XProjectContainer*> (parentComponent) != nullptr)
        return parentComponent;

    return parentComponent->XgetContainerProject();
}

//==============================================================================
void XComponent::XaddComponentDestroyedListener (XComponentDestroyedListener* listener)
{
    if (listener != nullptr)
        destroyedListeners.add (listener);
}

void XComponent::XremoveComponentDestroyedListener (XComponentDestroyedListener* listener)
{
    destroyedListeners.remove (listener);
}

// Numbers the entry even when it is not listed. A main item raises mainCount, any other raises
// subCount, and the entry takes both: from 2 and 5, a sub item gets 2 and 6, while a main item
// gets 3 and 5, since subCount is not reset here.
void XComponent::XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list,
                               bool mainItem, int& mainCount, int& subCount)
{
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XComponent::XfillBOMList: null bomData");
        added = false;
        return;
    }

    if (mainItem)
        ++mainCount;
    else
        ++subCount;

    entry->equipmentNumber = mainCount;
    entry->cableNumber = subCount;

    // When the entry is not listed, added keeps the caller's value, so set it beforehand. The list
    // receives the pointer itself, not a copy, so the entry must outlive its use there.
    if (addToList)
    {
        added = true;
        list.add (entry);
    }
}

void XComponent::xshowWarningMessage (const String& text)
{
    XMessageBox::XshowWarningMessage (text);
}

bool XComponent::xshowOkCancelMessage (const String& text)
{
    return XMessageBox::XshowOkCancelMessage (text);
}

bool XComponent::xshowYesNoMessage (const String& text)
{
    return XMessageBox::XshowYesNoMessage (text);
}
