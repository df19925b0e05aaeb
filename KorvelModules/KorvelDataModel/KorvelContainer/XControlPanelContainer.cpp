#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XModifiedMarkSweep.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingImageComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageButtonComponent.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLReader.h"
#include "KorvelUtility/XUtility.h"
#include <algorithm>
#include <typeinfo>
#include <vector>

const String XControlPanelContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const String XControlPanelContainer::C_allowSizeNames[3] = { "800 x 600", "1000 x 750", "1200 x 900" };
const int XControlPanelContainer::C_allowWidthList[3] = { 800, 1000, 1200 };
const int XControlPanelContainer::C_allowHeightList[3] = { 600, 750, 900 };

const String XControlPanelContainer::C_passwordTag (" PASSWORD=\"");
const String XControlPanelContainer::C_autoLogoutTag (" AUTO_LOGOUT=\"");
const String XControlPanelContainer::C_timeoutLogoutTag (" TIMEOUT_LOGOUT=\"");
const String XControlPanelContainer::C_timeoutTimeTag (" TIMEOUT_TIME=\"");
const String XControlPanelContainer::C_timeoutHomeTag (" TIMEOUT_HOME=\"");
const String XControlPanelContainer::C_bgColorTag (" BG_COLOR=\"");
const String XControlPanelContainer::C_imgNameTag (" BG_IMAGE=\"");
const String XControlPanelContainer::C_imgDataTag (" BG_IMAGE_DATA=\"");
const String XControlPanelContainer::C_imgLocationTag (" SYS=\"");
const String XControlPanelContainer::C_noBackgroundColour ("transparentBlack");

namespace
{
    const String C_trueText ("TRUE");
    constexpr XLiteralID C_invalidFileMessage = 2;

    bool xreadFlag (const XmlElement& element, const char* name)
    {
        return element.getStringAttribute (name) == C_trueText;
    }
}

XControlPanelContainer::XControlPanelContainer()
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
    treeType = (KorvelSelectionPanelTreeItems) 4;
    xsetAllowedSizes (3, C_allowSizeNames, C_allowWidthList, C_allowHeightList);
}

void XControlPanelContainer::xsetAllowedSizes (int count, const String* names, const int* widths, const int* heights)
{
    allowedSizeCount = count;
    allowedSizeNames = names;
    allowedWidths = widths;
    allowedHeights = heights;
    customSizeAllowed = true;
    XsetContainerSize (widths[0], heights[0]);
}

XControlPanelContainer::~XControlPanelContainer() = default;

//==============================================================================
void XControlPanelContainer::XobjectInitialize()
{
    backgroundColourName = C_noBackgroundColour;
    background.XinitializePicture();
    XUndoableContainer::XobjectInitialize();
}

void XControlPanelContainer::XobjectClone (XBaseObject* target, bool flag)
{
    XUndoableContainer::XobjectClone (target, flag);

    auto* page = dynamic_cast<XControlPanelContainer*> (target);
    if (page == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XControlPanelContainer::XobjectClone: Invalid object type!");
        return;
    }

    page->password = password;
    page->autoLogout = autoLogout;
    page->timeoutLogout = timeoutLogout;
    page->timeoutHome = timeoutHome;
    page->timeoutTime = timeoutTime;
    page->backgroundColourName = backgroundColourName;
    background.XcopyTo (page->background);
}

bool XControlPanelContainer::XloadXML (XmlElement* element)
{
    return XUndoableContainer::XloadXML (element);
}

bool XControlPanelContainer::XloadXMLAttribute (XmlElement* element)
{
    if (! XUndoableContainer::XloadXMLAttribute (element))
        return false;

    password = element->getStringAttribute ("PASSWORD");
    autoLogout = xreadFlag (*element, "AUTO_LOGOUT");
    timeoutLogout = xreadFlag (*element, "TIMEOUT_LOGOUT");
    timeoutHome = xreadFlag (*element, "TIMEOUT_HOME");

    // A time-out below one second would make the page time out at once; the file gets the
    // same floor as the property grid.
    timeoutTime = element->getIntAttribute ("TIMEOUT_TIME", C_defaultTimeoutTime);
    if (timeoutTime < 1)
        timeoutTime = C_defaultTimeoutTime;

    backgroundColourName = element->getStringAttribute ("BG_COLOR", C_noBackgroundColour);
    background.XloadXMLAttribute (*element, "XControlPanelContainer::XloadXMLAttribute", "BG_IMAGE", "BG_IMAGE_DATA", "SYS");

    if (password.isEmpty())
    {
        autoLogout = false;
        timeoutLogout = false;
    }

    return true;
}

bool XControlPanelContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return XUndoableContainer::XupdateXML (stream, first, second, third);
}

bool XControlPanelContainer::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XUndoableContainer::XupdateXMLAttribute (stream, second, third))
        return false;

    auto write = [stream] (const String& tag, const String& value) { return XXMLUtility::XappendTagged (stream, tag, value); };
    auto writeText = [stream] (const String& tag, const String& text) { return XXMLUtility::XappendTaggedEscaped (stream, tag, text); };

    const bool hasPassword = password.isNotEmpty();

    return (! hasPassword || writeText (C_passwordTag, password))
        && (! (hasPassword && autoLogout) || write (C_autoLogoutTag, C_trueText))
        && (! (hasPassword && timeoutLogout) || write (C_timeoutLogoutTag, C_trueText))
        && (! timeoutHome || write (C_timeoutHomeTag, C_trueText))
        && (timeoutTime == C_defaultTimeoutTime || XXMLUtility::XappendTaggedNumber (stream, C_timeoutTimeTag, timeoutTime))
        && (backgroundColourName.isEmpty() || writeText (C_bgColorTag, backgroundColourName))
        && background.XupdateXMLAttribute (stream, C_imgNameTag, C_imgDataTag, C_imgLocationTag);
}

bool XControlPanelContainer::XupdateContainerXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    if (markSweep == nullptr)
        return XUndoableContainer::XupdateContainerXML (stream, first, second, third);

    sweptChildren.assign ((size_t) XgetNumberOfChild(), false);
    const std::function<void (int, XBaseObject&)> sweep = [this] (int index, XBaseObject& child)
    {
        auto* component = child.XgetComponent();
        if (component != nullptr && component->XhasOnlyOwnMark())
        {
            markSweep->XclearWrittenComponent (*component);
            sweptChildren[(size_t) index] = true;
        }
    };
    return xupdateChildrenXML (stream, first, second, third, &sweep);
}

bool XControlPanelContainer::XpropagateChildModifiedState (bool modified)
{
    auto& all = XgetAllChildrenArray();
    if (modified || sweptChildren.empty() || sweptChildren.size() != (size_t) all.size())
    {
        sweptChildren.clear();
        return XUndoableContainer::XpropagateChildModifiedState (modified);
    }

    XNamedComponent::XpropagateChildModifiedState (false);
    for (int i = 0; i < all.size(); ++i)
        if (! sweptChildren[(size_t) i])
            if (auto* child = all.getUnchecked (i))
                if (auto* component = child->XgetComponent())
                    component->XpropagateChildModifiedState (false);
    sweptChildren.clear();
    return true;
}

void XControlPanelContainer::XbeginMarkSweep (XModifiedMarkSweep& sweep) noexcept
{
    markSweep = &sweep;
    sweptChildren.clear();
}

void XControlPanelContainer::XendMarkSweep (bool saved) noexcept
{
    markSweep = nullptr;
    if (! saved)
        sweptChildren.clear();
}

//==============================================================================
bool XControlPanelContainer::xisPropertyReadOnly (bool editing, bool editable) const noexcept
{
    return (editing && editable) ? ! XisEditable() : true;
}

bool XControlPanelContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable)
{
    if (! XUndoableContainer::XloadPropertyAttributes (list, editing, editable))
        return false;

    for (auto id : { KorvelPropertyComponentID, KorvelPropertyName, KorvelPropertyX, KorvelPropertyY,
                     KorvelPropertyWidth, KorvelPropertyHeight, KorvelPropertyObjectColor,
                     KorvelPropertyBorderColor, KorvelPropertyTextColor, KorvelPropertyFontSize })
        list.XremovePropertyData (id);

    const bool readOnly = xisPropertyReadOnly (editing, editable);
    const bool hasPassword = password.isNotEmpty();

    list.XaddPropertyData (C_propertyPassword, readOnly, password);

    if (hasPassword)
    {
        list.XaddPropertyData (C_propertyAutoLogout, readOnly, autoLogout);
        list.XaddPropertyData (C_propertyTimeoutLogout, readOnly, timeoutLogout);
    }

    if ((hasPassword && timeoutLogout) || timeoutHome)
        list.XaddPropertyData (C_propertyTimeoutTime, readOnly, timeoutTime);

    list.XaddPropertyData (C_propertyTimeoutHome, readOnly, timeoutHome);
    return true;
}

bool XControlPanelContainer::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    if (XUndoableContainer::XupdatePropertyAttributes (id, value))
        return true;

    switch ((int) id)
    {
        case C_propertyPassword:
            password = value.toString();
            if (password.isEmpty())
            {
                autoLogout = false;
                timeoutLogout = false;
            }
            break;

        case C_propertyAutoLogout:      autoLogout = (bool) value; break;
        case C_propertyTimeoutLogout:   timeoutLogout = (bool) value; break;
        case C_propertyTimeoutHome:     timeoutHome = (bool) value; break;

        case C_propertyTimeoutTime:
            timeoutTime = (int) value;
            if (timeoutTime < 1)
                timeoutTime = C_defaultTimeoutTime;
            break;

        default:
            return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

void XControlPanelContainer::xaddBackgroundPropertyRows (XPropertyDataList& list, bool editing, bool editable)
{
    const bool readOnly = xisPropertyReadOnly (editing, editable);
    list.XaddPropertyData (C_propertyBackgroundColor, readOnly, backgroundColourName);
    list.XaddPropertyData (C_propertyBackgroundImage, readOnly, background.XgetImageName());
}

bool XControlPanelContainer::xupdateBackgroundProperty (KorvelPropertyID id, const var& value)
{
    if (id == C_propertyBackgroundColor)
    {
        backgroundColourName = value.toString();
        if (backgroundColourName == XUtility::C_defaultColourName)
            backgroundColourName.clear();
    }
    else if (id == C_propertyBackgroundImage)
    {
        background.XsetImageName (value.toString());
        if (background.XgetImageName().isEmpty())
        {
            background.XclearImageData();
            background.XsetImageDataOutdated (false);
        }
        else
        {
            // The block still holds the previous picture: it no longer counts until the picture
            // of the new name has been loaded.
            background.XsetImageDataOutdated (true);
        }
    }
    else
    {
        return false;
    }

    childAddedListeners.call ([this] (XContainerListener& listener)
    {
        String colour (backgroundColourName);
        String image (background.XgetImageName());
        listener.XcontainerBackgroundChangedHandler (colour, image);
    });

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
XBaseObject* XControlPanelContainer::XcreateControlDisplay (XBaseObject* parent)
{
    return XBaseObject::XcreateObject (C_controlDisplayObjectID, parent, static_cast<XBaseObject*> (this));
}

bool XControlPanelContainer::XcompilePanel (XDeviceIDMap& devicePhysicalIDs, XDeviceIDMap& allDevicePhysicalIDs,
                                            XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                            KorvelResultStatus&, String&)
{
    xforEachControl ([&] (XControlBaseComponent& control)
    {
        control.XupdateDSPParameterPhysicalDeviceID (devicePhysicalIDs, allDevicePhysicalIDs, genericParameters, dspTypes);
    });
    return true;
}

bool XControlPanelContainer::XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType,
                                                  Array<XBaseObject*>& editors)
{
    panelType = KorvelEditingPanelSingle;

    auto* editor = XBaseObject::XcreateObject (C_controlPanelEditorObjectID, owner, static_cast<XBaseObject*> (this));
    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

XBaseObject* XControlPanelContainer::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (child == nullptr || ! XgetAllChildrenArray().contains (child))
    {
        XLogger::Xlog (XLogLevelError, "XControlPanelContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return XBaseObject::XcreateObject (C_controlPanelEditorObjectID, owner, static_cast<XBaseObject*> (this));
}

//==============================================================================
bool XControlPanelContainer::XloadBackgroundImageDataFromImageName (String& message)
{
    return background.XloadImageDataFromImageName (message);
}

bool XControlPanelContainer::XloadBackgroundImageDataFromFile (const String& path, String& message)
{
    DBG ("Loading Background image from file :" + path);
    return background.XloadImageDataFromFile (path, message);
}

//==============================================================================
bool XControlPanelContainer::xacceptsChildObjectID (KorvelObjectID id) const
{
    // The controls and drawing elements (112xxx, 113xxx, 115xxx, 116xxx; 114xxx are project
    // entries) and the drawing elements of the system view.
    const int family = id / 1000;
    return (family >= 112 && family <= 116 && family != 114)
        || id == 70010 || id == 70011 || (id >= 70015 && id <= 70017);
}

void XControlPanelContainer::xforEachControl (const std::function<void (XControlBaseComponent&)>& visit)
{
    for (auto* child : XgetAllChildrenArray())
        if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
            visit (*control);
}

void XControlPanelContainer::XsynchronizeAllChildControlWithRemoteDSPValue()
{
    xforEachControl ([] (XControlBaseComponent& control) { control.XsynchronizeWithRemoteDSPValue(); });
}

void XControlPanelContainer::XsynchronizeAll3rdPartyControlWithRemoteDSPValue()
{
    xforEachControl ([] (XControlBaseComponent& control)
    {
        if ((control.Xis3rdPartyControl() || control.XisGenericControl()) && control.Xsupport3rdPartyPeriodicRead())
            control.XsynchronizeWithRemoteDSPValue();
    });
}

void XControlPanelContainer::XdetermineGenericProtocol (Array<unsigned int>& protocolIDs)
{
    xforEachControl ([&] (XControlBaseComponent& control) { control.XdetermineGenericProtocol (protocolIDs); });
}

void XControlPanelContainer::XdetermineGenericProtocol (StringArray& deviceIPs, Array<unsigned int>& protocolIDs,
                                                        Array<XDeviceGenericParameterID*>& deviceParameters)
{
    xforEachControl ([&] (XControlBaseComponent& control)
    {
        control.XdetermineGenericProtocol (deviceIPs, protocolIDs, deviceParameters);
    });
}

void XControlPanelContainer::XdetermineLuaDriverProtocol (Array<unsigned int>& driverIDs)
{
    xforEachControl ([&] (XControlBaseComponent& control) { control.XdetermineLuaDriverProtocol (driverIDs); });
}

void XControlPanelContainer::XdetermineLuaDriverProtocol (StringArray& deviceIPs, Array<unsigned int>& driverIDs,
                                                          Array<XDeviceGenericParameterID*>& deviceParameters)
{
    xforEachControl ([&] (XControlBaseComponent& control)
    {
        control.XdetermineLuaDriverProtocol (deviceIPs, driverIDs, deviceParameters);
    });
}

void XControlPanelContainer::XdetermineTaldorDeviceList (Array<int64>& deviceIDs)
{
    xforEachControl ([&] (XControlBaseComponent& control) { control.XdetermineTaldorDeviceList (deviceIDs); });
}

void XControlPanelContainer::XupdateTaldorControlObjectTargetDeviceID (short projectDeviceID, int64 physicalDeviceID)
{
    xforEachControl ([=] (XControlBaseComponent& control)
    {
        control.XupdateTaldorControlObjectTargetDeviceID (projectDeviceID, physicalDeviceID);
    });
}

void XControlPanelContainer::XupdateUIObjectLuaDriverID (KorvelObjectID driverID)
{
    xforEachControl ([=] (XControlBaseComponent& control) { control.XupdateUIObjectLuaDriverID (driverID); });
}

void XControlPanelContainer::XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverIDsByDevice)
{
    xforEachControl ([&] (XControlBaseComponent& control)
    {
        control.XupdateUIObjectLuaDriverIDFromDeviceID (driverIDsByDevice);
    });
}

//==============================================================================
bool XControlPanelContainer::XisSupportTaldorControlElement() const
{
    auto* parent = XgetParent();
    if (parent == nullptr)
        return false;

    if (dynamic_cast<XLuaDriverContainer*> (parent) != nullptr)
        return true;

    auto* component = dynamic_cast<XComponent*> (parent);
    auto* definition = component != nullptr ? component->XgetObjectDefinitionCache() : nullptr;

    if (auto* cabrelon = dynamic_cast<XCabrelonDeviceDefinition*> (definition))
        return cabrelon->XisSupportTaldorControlElement();

    if (auto* taldor = dynamic_cast<XTaldorDeviceDefinition*> (definition))
        return taldor->XisSupportTaldorControlElement();

    return false;
}

bool XControlPanelContainer::XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status,
                                                 String& message)
{
    // A background without a picture of its present name is left out without a report.
    if (background.XgetImageName().isNotEmpty() && background.XhasImageData()
        && ! background.XgenerateImageList (imageConfig, status, message))
        return false;

    for (auto* child : XgetAllChildrenArray())
    {
        bool entered = true;

        if (auto* image = dynamic_cast<XDrawingImageComponent*> (child))
            entered = image->XgenerateImageList (imageConfig, status, message);
        else if (auto* pageButton = dynamic_cast<XDrawingPageButtonComponent*> (child))
            entered = pageButton->XgenerateImageList (imageConfig, status, message);
        else if (auto* button = dynamic_cast<XControlButtonComponent*> (child))
            entered = button->XgenerateImageList (imageConfig, status, message);

        if (! entered)
            return false;
    }

    return true;
}

//==============================================================================
void XControlPanelContainer::xprefetchControlsForWriting()
{
    // The controls of a page lie wherever the heap put them, and what ran before (a compile walks
    // every page of the device) has left most of them out of the cache: the writer would wait for
    // memory every few attributes, one wait after another. Asked for all at once, in three
    // rounds, the waits overlap: the controls, what each points at, then its addresses. A page
    // is warmed up to a bound that the second-level cache holds with room to spare.
    constexpr int C_warmedControls = 256;
    const auto& all = XgetAllChildrenArray();
    const int count = jmin (all.size(), C_warmedControls);

    std::vector<const XControlBaseComponent*> controls;
    controls.reserve ((size_t) count);
    for (int index = 0; index < count; ++index)
        XPrefetch::XprefetchObject (all.getUnchecked (index), sizeof (XControlBaseComponent));

    // A page holds a handful of classes: whether a class is a control is asked once per class
    // (the cast searches the class tree by name), not once per object.
    struct XKnownClass
    {
        const std::type_info* type;
        bool isControl;
    };
    XKnownClass known[8];
    int knownCount = 0;
    for (int index = 0; index < count; ++index)
    {
        const XBaseObject* child = all.getUnchecked (index);
        if (child == nullptr)
            continue;

        const std::type_info* type = &typeid (*child);
        const auto* entry = std::find_if (known, known + knownCount, [type] (const XKnownClass& k) { return k.type == type; });
        bool isControl = false;
        if (entry != known + knownCount)
            isControl = entry->isControl;
        else
        {
            isControl = dynamic_cast<const XControlBaseComponent*> (child) != nullptr;
            if (knownCount < (int) std::size (known))
                known[knownCount++] = { type, isControl };
        }
        if (isControl)
            controls.push_back (static_cast<const XControlBaseComponent*> (child));
    }

    for (int stage = 0; stage < 2; ++stage)
        for (auto* control : controls)
            control->XprefetchForWriting (stage);
}

bool XControlPanelContainer::xupdatePanelXML (FileOutputStream* stream, bool first, bool second, bool third,
                                              const XPanelKindValues& kind)
{
    xprefetchControlsForWriting();
    const String tag (kind.elementTag);
    return XXMLUtility::XappendText (stream, "\n<" + tag)
        && XControlPanelContainer::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + tag + ">");
}

bool XControlPanelContainer::xloadPanelXML (const String& path, const XPanelKindValues& kind)
{
    String consoleApp, appVersion;
    KorvelOemID oem {};

    if (XXMLUtility::XretrieverKorvelXMLType (path, consoleApp, appVersion, oem) == (int) kind.xmlType)
        return xloadPanelXML (File (path), kind);

    xshowWarningMessage (XLiteral::XgetString (C_invalidFileMessage));
    return false;
}

bool XControlPanelContainer::xloadPanelXML (const File& file, const XPanelKindValues& kind)
{
    const String prefix (kind.logPrefix);

    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, prefix + "::XloadpanelXML: Panel file does not exists!");
        return false;
    }

    String error;
    const auto root = XXMLReader::XparseFile (file, error);
    auto* element = root != nullptr ? root->getChildByName (kind.elementTag) : nullptr;

    if (element == nullptr)
    {
        XLogger::Xlog (XLogLevelError, prefix + "::XloadPanelXML: Panel Node not found, Invalid XML file!");
        return false;
    }

    return XloadXML (element);
}

bool XControlPanelContainer::xsavePanelXML (const File& file, const XPanelKindValues& kind)
{
    const String prefix (kind.logPrefix);

    // Written beside the target, its owner's alone from the moment it exists (the page may hold
    // its password), and renamed over the target only once every byte is on the disk.
    const char* failure = "Error creating temp file";
    const bool saved = XUtility::XwriteFileThroughTemp (file, [&] (FileOutputStream& stream)
    {
        if (! XXMLUtility::XwriteXMLHeader (&stream, kind.xmlType))
            failure = "Error writing header";
        else if (! XupdateXML (&stream, false, false, false))
            failure = "Error writing panel XML";
        else if (! XXMLUtility::XwriteXMLFooter (&stream))
            failure = "Error writing footer";
        else
        {
            // What is left may fail only in the size check or the rename.
            failure = "Error copying temp file";
            return true;
        }
        return false;
    }, true);

    if (! saved)
    {
        XLogger::Xlog (XLogLevelError, prefix + "::XsavePanelXML: " + failure);
        return false;
    }

    XpropagateChildModifiedState (false);
    return true;
}

bool XControlPanelContainer::xloadPanelXMLFromResource (const char* resourceName, const XPanelKindValues& kind)
{
    const String prefix (kind.logPrefix);
    int size = 0;
    const char* data = XObjectDefinitionLibrary::XgetNamedResource (resourceName, size);

    String error;
    const auto root = XXMLReader::XparseText (data != nullptr ? String::fromUTF8 (data, size) : String(), error);

    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, prefix + "->XloadContainerXMLFromResource: Cannot Parse XML from resource:"
                                           + String (resourceName) + " *** Error : " + error);
        return false;
    }

    auto* element = root->getChildByName (kind.elementTag);
    if (element == nullptr)
    {
        XLogger::Xlog (XLogLevelError, prefix + "->XloadContainerXMLFromResource: Node NOT found:");
        return false;
    }

    return XloadXML (element);
}

bool XControlPanelContainer::xallowComponentPaste (unsigned int allowedContainerMask, const XPanelKindValues& kind) noexcept
{
    return (allowedContainerMask & (1u << kind.pasteBit)) != 0;
}
