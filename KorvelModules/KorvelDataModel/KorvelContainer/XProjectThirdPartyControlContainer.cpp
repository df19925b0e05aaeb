/*
 * Keeps a table in which a device parameter is the key: finding, removing and renaming an entry go
 * by the parameter, not by the name. XaddControlParameterOkay only judges whether a parameter may
 * join and adds nothing, so it has to be asked before an entry is added. Refused edits give false
 * and a message text. Compiling passes one device map through the entries in list order and fails
 * as a whole when one entry fails.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectThirdPartyControlContainer.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectEntryNaming.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XXMLUtility.h"

const String XProjectThirdPartyControlContainer::C_allowedXMLNode[1] = { "THIRD_PARTY_CONTROL_OBJECT" };
const String XProjectThirdPartyControlContainer::C_elementTag ("THIRD_PARTY_CONTROL");

namespace
{
    constexpr XLiteralID C_thirdPartyNotSupported = 270;
    constexpr XLiteralID C_thirdPartyAlreadyThere = 271;
    constexpr XLiteralID C_thirdPartyNotFoundForRemove = 272;
    constexpr XLiteralID C_thirdPartyNotFoundForRename = 273;
    constexpr XLiteralID C_thirdPartyNameTaken = 275;

    // Status values the device pushes by itself; outside controllers cannot set them.
    constexpr unsigned char C_thirdPartyStatusModuleType = 1;
}

XProjectThirdPartyControlContainer::XProjectThirdPartyControlContainer()
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
    treeType = (KorvelSelectionPanelTreeItems) 0;
}

XProjectThirdPartyControlContainer::~XProjectThirdPartyControlContainer() = default;

bool XProjectThirdPartyControlContainer::xacceptsChildObjectID (KorvelObjectID id) const
{
    return id == XProjectThirdPartyControlComponent::C_objectID || id == XProjectThirdPartyControlComponent::C_otherObjectID;
}

//==============================================================================
bool XProjectThirdPartyControlContainer::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType,
                                                              Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelSingle;

    auto* editor = XBaseObject::XcreateObject (C_editorObjectID, owner, static_cast<XBaseObject*> (this));
    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

bool XProjectThirdPartyControlContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XNamedContainer::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

//==============================================================================
XProjectThirdPartyControlComponent* XProjectThirdPartyControlContainer::xfindEntry (const XDSPParameterID* parameter)
{
    // A null parameter matches no entry, which the remove and rename methods then report as not
    // found. Otherwise XisTheSame decides on a match, not pointer equality, and the first matching
    // entry is returned.
    if (parameter == nullptr)
        return nullptr;

    for (auto* child : XgetAllChildrenArray())
        if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
            if (entry->XgetParameterIDObject()->XisTheSame (parameter))
                return entry;

    return nullptr;
}

bool XProjectThirdPartyControlContainer::XaddControlParameterOkay (const XDSPParameterID* parameter, String& message)
{
    // The null test has to come first, as the module type is read through the pointer. Null and a
    // status value share one message, and the search for a duplicate runs only for a parameter
    // that passed. On success the message is left as it was.
    if (parameter == nullptr || parameter->XgetDSPModType() == C_thirdPartyStatusModuleType)
    {
        message = XLiteral::XgetString (C_thirdPartyNotSupported);
        return false;
    }

    if (xfindEntry (parameter) != nullptr)
    {
        message = XLiteral::XgetString (C_thirdPartyAlreadyThere);
        return false;
    }

    return true;
}

bool XProjectThirdPartyControlContainer::XremoveControlParameter (const XDSPParameterID* parameter, String& message)
{
    auto* entry = xfindEntry (parameter);
    if (entry == nullptr)
    {
        message = XLiteral::XgetString (C_thirdPartyNotFoundForRemove);
        return false;
    }

    // If the caller passed in the entry's own parameter object, that object may be gone after this
    // call.
    XNamedContainer::XremoveChild (entry);
    return true;
}

bool XProjectThirdPartyControlContainer::XrenameControlObjectName (const XDSPParameterID* parameter, const String& newName,
                                                                   String& message)
{
    auto* entry = xfindEntry (parameter);
    if (entry == nullptr)
    {
        message = XLiteral::XgetString (C_thirdPartyNotFoundForRename);
        return false;
    }

    return XProjectEntryNaming::XrenameEntry (*this, *entry, newName, C_thirdPartyNameTaken, message);
}

// Stops at the first entry that fails. The entries before it have already been compiled and are
// not undone here, so after a false result the table may be only partly bound. An empty table
// gives true.
bool XProjectThirdPartyControlContainer::Xcompile3rdPartyControlContainer (XDeviceIDMap& deviceIDs)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
            if (! entry->XcompileComponent (deviceIDs))
                return false;

    return true;
}

// The list receives pointers to the children, not copies, so it must not be used for an entry that
// has since been removed. It has to be empty or already sorted by the same comparator when passed
// in, because addSorted relies on that order to find each place.
void XProjectThirdPartyControlContainer::Xfill3rdPartyControlList (Array<XProjectThirdPartyControlComponent*>& list, bool byName)
{
    X3rdPartyNameComparator byNameOrder;
    X3rdPartyDeviceComparator byDeviceOrder;

    for (auto* child : XgetAllChildrenArray())
        if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
        {
            if (byName)
                list.addSorted (byNameOrder, entry);
            else
                list.addSorted (byDeviceOrder, entry);
        }
}
