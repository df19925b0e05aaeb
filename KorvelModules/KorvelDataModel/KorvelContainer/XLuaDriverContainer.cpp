/*
 * Keeps a Lua driver as one document: a definition object with the script and its describing data,
 * and the control pages as children. Loading goes from the file through the library element to the
 * definition and then the pages, and saving writes them in the same order through a temporary
 * file. The editing setters change the definition and mark the parents modified only on a real
 * change, while a completed load or save clears the modified state of the children. Pages get the
 * driver ID when the driver is saved, not at the moment the ID is set.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelLuaContainer.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XXMLUtility.h"
#include <memory>

// The constructor hands this array to the container base together with a count of its own, so a
// tag added here needs the count raised as well.
const String XLuaDriverContainer::C_allowedXMLNode[1] = { "LUA_PANEL" };

namespace
{
    const String C_libraryTag ("LIBRARY");
    const String C_driverTag ("DRIVER_DEF");
    const String C_definitionTag ("DEFINITION");
    const String C_interfaceTag ("LUA_INTERFACE_DEF");
    const String C_rootTag ("KORVEL");

    String xstartTag (const String& tag)    { return "\n<" + tag + ">\n"; }
    String xendTag (const String& tag)      { return "\n</" + tag + ">\n"; }
}

// The definition is created with the container, and the methods here use it without a null check.
XLuaDriverContainer::XLuaDriverContainer()
    : definition (new XLuaDeviceDriverDefinition())
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
}

XLuaDriverContainer::~XLuaDriverContainer() = default;

//==============================================================================
void XLuaDriverContainer::XcontainerClone (XBaseContainer* target)
{
    // The base part is copied first, then the definition's content into the target's own
    // definition object, so the two containers never share one. A target of another class gets the
    // base part only, and cloning onto itself leaves the definition alone.
    XNamedContainer::XcontainerClone (target);

    if (auto* other = dynamic_cast<XLuaDriverContainer*> (target); other != nullptr && other != this)
        definition->XcloneObject (other->definition.get());
}

bool XLuaDriverContainer::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelMultiPage;
    editors.clear();

    // An editor that cannot be created is left out and the rest still follow, so the list may be
    // shorter than expected although the method returns true.
    auto add = [&editors, owner] (KorvelObjectID id, const void* data)
    {
        if (auto* editor = XBaseObject::XcreateObject (id, owner, data))
            editors.add (editor);
    };

    // The factory reads its creation data as the object root, which need not share this address.
    add (C_definitionEditorObjectID, static_cast<XBaseObject*> (this));
    // The order of the calls is the order of the editors: definition, script, then one per page in
    // child order.
    add (C_scriptEditorObjectID, static_cast<XBaseObject*> (this));
    for (auto* child : XgetAllChildrenArray())
        if (dynamic_cast<XControlPanelContainer*> (child) != nullptr)
            add (C_pageEditorObjectID, child);

    return true;
}

XBaseObject* XLuaDriverContainer::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    // Both tests are needed: the object must be a child of this very container and also a Lua
    // page. A page of another driver is turned down with the log line below.
    if (child != nullptr && XgetAllChildrenArray().contains (child) && dynamic_cast<XControlPanelLuaContainer*> (child) != nullptr)
        return XBaseObject::XcreateObject (C_pageEditorObjectID, owner, child);

    XLogger::Xlog (XLogLevelError, "XLuaDriverContainer::XcreateObjectEditorForChild: Child not found!");
    return nullptr;
}

XBaseObject* XLuaDriverContainer::XcreateDefaultChild()
{
    // Held by a smart pointer until the cast has proved the type, so an object of the wrong class
    // is deleted on the early return.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (defaultPageObjectID, this, nullptr));
    auto* page = dynamic_cast<XControlPanelLuaContainer*> (made.get());

    if (page == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XLuaDriverContainer::XcreateDefaultChild: Error creating child panel");
        return nullptr;
    }

    page->XsetName ("Page 1");
    // Ownership goes to the container here. The returned pointer refers to the page the container
    // now holds, so the caller must not delete it.
    XaddChild (made.release());
    return page;
}

//==============================================================================
bool XLuaDriverContainer::XloadXML (XmlElement* library)
{
    if (library == nullptr)
        return false;

    // A break leaves only the inner loop, so this flag also ends the walk over the driver
    // elements. The first definition that loads is used; one that fails is passed over for the
    // next.
    bool definitionRead = false;
    for (auto* driver : library->getChildWithTagNameIterator (C_driverTag))
    {
        for (auto* element : driver->getChildWithTagNameIterator (C_definitionTag))
            if (definition->XloadXML (element) != 0)
            {
                definitionRead = true;
                break;
            }

        if (definitionRead)
            break;
    }

    if (! definitionRead)
    {
        XLogger::Xlog (XLogLevelError, "XLuaDriverContainer::XloadXML: Driver tag not found!");
        return false;
    }

    // Reached only with a definition in place. If no interface element loads after that, the
    // method returns false but the definition read above stays in the container.
    bool interfaceRead = false;
    for (auto* element : library->getChildWithTagNameIterator (C_interfaceTag))
        if (XSizableComponent::XloadXML (element))
        {
            // The qualified base call reads the element as a container. An unqualified call would
            // enter this method again with the wrong element.
            interfaceRead = true;
            break;
        }

    if (! interfaceRead)
    {
        XLogger::Xlog (XLogLevelError, "XLuaDriverContainer::XloadXML: Interface tag not found!");
        return false;
    }

    // Filling the container while reading is not an edit, so the children start out unmodified.
    XpropagateChildModifiedState (false);
    return true;
}

bool XLuaDriverContainer::xacceptsChildObjectID (KorvelObjectID id) const
{
    return id == C_luaPageObjectID;
}

bool XLuaDriverContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The chain stops at the first failed write and returns false. The interface tag is opened
    // without its closing bracket, so the base writer has to carry on inside that tag; only the
    // end tag is written here.
    return XXMLUtility::XappendText (stream, xstartTag (C_driverTag))
        && definition->XupdateXML (stream)
        && XXMLUtility::XappendText (stream, xendTag (C_driverTag))
        && XXMLUtility::XappendText (stream, "\n<" + C_interfaceTag)
        && XSizableComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, xendTag (C_interfaceTag));
}

bool XLuaDriverContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XNamedComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    // Shows the text last built by XupdateAllUIObjectsNameList, which therefore has to run first
    // for the list to be current.
    list.XaddPropertyData (C_propertyAvailableUINames, true, uiObjectNameList);

    // Removed after the base has filled the list, since there would be nothing to take out before.
    for (auto id : { KorvelPropertyName, KorvelPropertyX, KorvelPropertyY, KorvelPropertyWidth, KorvelPropertyHeight,
                     KorvelPropertyObjectColor, KorvelPropertyBorderColor, KorvelPropertyTextColor, KorvelPropertyFontSize })
        list.XremovePropertyData (id);

    return true;
}

//==============================================================================
bool XLuaDriverContainer::XloadDriverXML (const String& path)
{
    // A relative path becomes an empty File, which does not exist and so ends in the error below,
    // instead of being resolved against the working directory.
    const File file (File::isAbsolutePath (path) ? File (path) : File());
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, "XLuaDriverContainer::XloadDriverXML: Driver file does not exists :" + path);
        return false;
    }

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XLuaDriverContainer::XloadDriverXML: Cannot Parse XML from file:" + file.getFileName()
                                           + " *** Error : " + error);
        return false;
    }

    // A wrong root and a root without a library both end up as null here and share one message.
    // The library belongs to the parsed tree, which stays alive until XloadXML has returned.
    auto* library = root->hasTagName (C_rootTag) ? root->getChildByName (C_libraryTag) : nullptr;
    if (library == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XLuaDriverContainer::XloadDriverXML: No driver library in file:" + file.getFileName());
        return false;
    }

    return XloadXML (library);
}

bool XLuaDriverContainer::XsaveDriverXML (const String& path)
{
    const File target (File::isAbsolutePath (path) ? File (path) : File());

    // Written beside the target and renamed over it only once every byte is on the disk, so a
    // failed save leaves the old file as it was and nothing of the script behind. Without a
    // temporary file the save fails as a failed replacement does.
    const char* failure = "Error copying temp file";
    // The empty File made from a relative path stops the save before the helper is called, so no
    // temporary file is created for it.
    const bool saved = target != File() && XUtility::XwriteFileThroughTemp (target, [&] (FileOutputStream& stream)
    {
        // All three run before XupdateXML writes, so the file carries the new signature, date and
        // driver ID. They change the objects in memory as well, and those changes remain if the
        // save fails afterwards.
        definition->XgenerateDriverSignature();
        XupdateDriverModifiedDate();
        XupdateAllIntefaceObjectLuaDriverID();

        // Each failed step replaces the preset text, so the log names the step. The preset one
        // remains for failures outside this function, such as the rename.
        if (! XXMLUtility::XwriteXMLHeader (&stream, C_fileType) || ! XXMLUtility::XappendText (&stream, xstartTag (C_libraryTag)))
            failure = "Error writing header";
        else if (! XupdateXML (&stream, false, false, false))
            failure = "Error writing container data";
        else if (! XXMLUtility::XappendText (&stream, xendTag (C_libraryTag)) || ! XXMLUtility::XwriteXMLFooter (&stream))
            failure = "Error writing end tag and footer";
        else
            return true;    // what is left may fail only in the size check or the rename
        return false;
    });

    if (! saved)
    {
        XLogger::Xlog (XLogLevelError, String ("XLuaDriverContainer::XsaveDriverXML: ") + failure);
        return false;
    }

    // Cleared only after the file is in place; after a failed save the children keep their
    // modified state.
    XpropagateChildModifiedState (false);
    return true;
}

//==============================================================================
void XLuaDriverContainer::XupdateAllUIObjectsNameList()
{
    // Emptied first, so repeated calls do not pile up names. Each name ends with a line feed: Gain
    // and Mute give two lines, and no names give an empty text.
    uiObjectNameList.clear();

    StringArray names;
    for (auto* child : XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XControlPanelLuaContainer*> (child))
            page->XgetAllNamedUIObjects (names);

    for (const auto& name : names)
        uiObjectNameList << name << "\n";
}

// Brings the pages in line with the definition's ID. XsetDriverID changes the definition alone, so
// the pages keep the former ID until this runs, as it does in each save before the writing.
void XLuaDriverContainer::XupdateAllIntefaceObjectLuaDriverID()
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            page->XupdateUIObjectLuaDriverID ((KorvelObjectID) XgetDriverID());
}

void XLuaDriverContainer::XupdateDriverModifiedDate()
{
    definition->XsetDriverModifyDate (XUtility::XgetCurrentTimeStampUpToSecond());
}

//==============================================================================
template <typename Value, typename Set>
void XLuaDriverContainer::xsetIfChanged (const Value& current, const Value& value, Set&& set)
{
    // String's comparison is case-sensitive: a change of case is an edit.
    if (current == value)
        return;

    // The value is stored before the parents are told, so whoever reacts to the modified state
    // already finds the new one. An equal value never gets this far and leaves the document
    // unmodified.
    set (value);
    XpropagateParentModifiedState (true);
}

// The pattern of the setters below: the definition's present value, the new one, and the call that
// stores it. The text is kept in the definition only, so there is no second copy to hold in step.
void XLuaDriverContainer::XsetDriverName (const String& text)
{
    xsetIfChanged (definition->XgetDefinitionName(), text, [this] (const String& v) { definition->XsetDefinitionName (v); });
}

void XLuaDriverContainer::XsetDriverDescription (const String& text)
{
    xsetIfChanged (definition->XgetDefinitionDescription(), text, [this] (const String& v) { definition->XsetDefinitionDescription (v); });
}

void XLuaDriverContainer::XsetDriverManufacturer (const String& text)
{
    xsetIfChanged (definition->XgetManufacturer(), text, [this] (const String& v) { definition->XsetManufacturer (v); });
}

void XLuaDriverContainer::XsetDriverVersion (const String& text)
{
    xsetIfChanged (definition->XgetDriverVersion(), text, [this] (const String& v) { definition->XsetDriverVersion (v); });
}

void XLuaDriverContainer::XsetDriverCat1 (const String& text)
{
    xsetIfChanged (definition->XgetDefinitionCategory1(), text, [this] (const String& v) { definition->XsetDefinitionCategory1 (v); });
}

void XLuaDriverContainer::XsetDriverCat2 (const String& text)
{
    xsetIfChanged (definition->XgetDefinitionCategory2(), text, [this] (const String& v) { definition->XsetDefinitionCategory2 (v); });
}

void XLuaDriverContainer::XsetDriverAuthor (const String& text)
{
    xsetIfChanged (definition->XgetDriverAuthor(), text, [this] (const String& v) { definition->XsetDriverAuthor (v); });
}

// Compares the whole script, so handing back an unedited text does not mark the driver modified.
void XLuaDriverContainer::XsetScriptBody (const String& text)
{
    xsetIfChanged (definition->XgetLuaScript(), text, [this] (const String& v) { definition->XsetLuaScript (v); });
}

// Both the present and the new count decide the template's value type, so the definition's getter
// has to return uint16 too; with another integer type the call would not compile. The same holds
// for the three counts below.
void XLuaDriverContainer::XsetNumInput (uint16 count)
{
    xsetIfChanged (definition->XgetNumIn(), count, [this] (uint16 v) { definition->XsetNumIn (v); });
}

void XLuaDriverContainer::XsetNumOutput (uint16 count)
{
    xsetIfChanged (definition->XgetNumOut(), count, [this] (uint16 v) { definition->XsetNumOut (v); });
}

void XLuaDriverContainer::XsetNumNetInput (uint16 count)
{
    xsetIfChanged (definition->XgetNumNetworkIn(), count, [this] (uint16 v) { definition->XsetNumNetworkIn (v); });
}

void XLuaDriverContainer::XsetNumNetOutput (uint16 count)
{
    xsetIfChanged (definition->XgetNumNetworkOut(), count, [this] (uint16 v) { definition->XsetNumNetworkOut (v); });
}

// Writes the one number as both definition ID and control protocol ID, so the two stay equal. It
// does not go through xsetIfChanged, so the parents are not marked modified by it.
void XLuaDriverContainer::XsetDriverID (unsigned int id)
{
    definition->XsetDefinitionID (id);
    definition->XsetControlProtocolID ((KorvelObjectID) id);
}
