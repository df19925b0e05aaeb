#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelLuaDriver/XLuaDeviceDriverManager.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include <type_traits>
#include <utility>

namespace
{
    // A Dante manufacturer ID from the eight bytes a unit reports, least significant first.
    constexpr unsigned long long xvendorID (unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3,
                                            unsigned char b4, unsigned char b5, unsigned char b6, unsigned char b7)
    {
        return (unsigned long long) b0 | ((unsigned long long) b1 << 8) | ((unsigned long long) b2 << 16)
             | ((unsigned long long) b3 << 24) | ((unsigned long long) b4 << 32) | ((unsigned long long) b5 << 40)
             | ((unsigned long long) b6 << 48) | ((unsigned long long) b7 << 56);
    }

    const String C_panelTag ("TALDOR_PANEL");
    const String C_libraryTag ("LIBRARY");
    const String C_luaInterfaceTag ("LUA_INTERFACE_DEF");
    const String C_luaPanelTag ("LUA_PANEL");

    // Calls `use` with the definition of what drives the model: the generic protocol (driver
    // type 0) or the Lua driver (type 1) named by its control protocol ID, held while `use` runs.
    // False, with nothing called, when the model names none the catalogue has.
    template <typename Use>
    bool xwithControlDefinition (const XTaldorDeviceDefinition* model, Use&& use)
    {
        if (model == nullptr || model->XgetControlProtocolID() == XTaldorBaseDevice::C_noControlProtocolID
            || model->XgetControlProtocolID() < 0)
            return false;

        const auto id = (unsigned int) model->XgetControlProtocolID();
        auto& library = *XDefinitionLibraryManager::XgetInstance();

        if (model->XgetControlDriverType() == 0)
        {
            const auto found = library.XgetDefinition (id);
            if (const auto* protocol = dynamic_cast<const XGenericProtocolDefinition*> (found.get()))
            {
                use (*protocol);
                return true;
            }
        }
        else if (model->XgetControlDriverType() == 1)
        {
            if (const auto driver = library.XgetLuaDeviceDriverDefinition (id))
            {
                use (std::as_const (*driver));
                return true;
            }
        }
        return false;
    }

    // The generic protocol that drives the model (driver type 0) when the catalogue does not
    // hold it: no protocol file of the program's own or of the user's carries its ID. 0 when the
    // model is driven through no generic protocol, or through one the catalogue holds.
    unsigned int xmissingGenericProtocolID (const XTaldorDeviceDefinition* model)
    {
        if (model == nullptr || model->XgetControlDriverType() != 0 || model->XgetControlProtocolID() == XTaldorBaseDevice::C_noControlProtocolID
            || model->XgetControlProtocolID() <= 0)
            return 0;

        const auto id = (unsigned int) model->XgetControlProtocolID();
        const auto found = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (id);
        return dynamic_cast<const XGenericProtocolDefinition*> (found.get()) == nullptr ? id : 0;
    }

    // The Lua driver that drives the device when it cannot run here: the catalogue holds no such
    // driver, or only the official list's entry for it, without its cache file (whose script the
    // driver runs). The driver is the one the model names (driver type 1); a model of a Lua
    // driver's own (object IDs 4000000 to 5999999) that names no control is driven by that
    // driver: the list's entry of an official driver that is not installed is such a model.
    // 0 when the device is driven by no Lua driver, or by one that can run.
    unsigned int xmissingLuaDriverID (const XTaldorDeviceDefinition* model, KorvelObjectID objectID)
    {
        const int named = model != nullptr ? model->XgetControlProtocolID() : XTaldorBaseDevice::C_noControlProtocolID;
        int id = 0;
        if (model != nullptr && model->XgetControlDriverType() == 1)
            id = named != XTaldorBaseDevice::C_noControlProtocolID ? named : 0;
        else if (XLuaDeviceDriverDefinition::XisLuaDriverID (objectID) && named == XTaldorBaseDevice::C_noControlProtocolID)
            id = objectID;
        if (id <= 0)
            return 0;

        const auto driver = XDefinitionLibraryManager::XgetInstance()->XgetLuaDeviceDriverDefinition ((unsigned int) id);
        return driver == nullptr || ! driver->XisDriverCached() ? (unsigned int) id : 0;
    }

    // Whether the file exists and its header gives the XML type.
    bool xisFileOfType (const File& file, KorvelXMLType xmlType)
    {
        String consoleApp, appVersion;
        KorvelOemID oem {};
        return file.existsAsFile() && XXMLUtility::XretrieverKorvelXMLType (file, consoleApp, appVersion, oem) == xmlType;
    }
}

// Some makers report their name backwards.
const unsigned long long XDanteDevice::C_danteKnownVendorID[C_danteKnownVendorCount] = {
    xvendorID (0x4B, 0x6F, 0x72, 0x76, 0x65, 0x6C, 0x00, 0x00),   // the maker's own name
    xvendorID (0x00, 0x00, 0x00, 0x79, 0x6C, 0x68, 0x73, 0x41),   // Ashly backwards
    xvendorID (0x59, 0x61, 0x6D, 0x61, 0x68, 0x61, 0x00, 0x00),   // Yamaha
    xvendorID (0x00, 0x00, 0x00, 0x00, 0x65, 0x73, 0x6F, 0x42),   // Bose backwards
    xvendorID (0x52, 0x44, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x00),   // RDL
    xvendorID (0x41, 0x73, 0x68, 0x6C, 0x79, 0x00, 0x00, 0x00),   // Ashly
    xvendorID (0x50, 0x6F, 0x77, 0x65, 0x72, 0x73, 0x66, 0x74),   // Powersft
    xvendorID (0x41, 0x74, 0x74, 0x65, 0x72, 0x6F, 0x54, 0x00),   // AtteroT
    xvendorID (0x00, 0x00, 0x79, 0x61, 0x72, 0x72, 0x41, 0x4B),   // KArray backwards
};

const char* const XDanteDevice::C_danteKnownVendorLogo[C_danteKnownVendorCount] = {
    "device_korvel_png", "device_ashley_png", "device_yamaha_png", "device_bose_png", "device_rdl_png",
    "device_ashley_png", "device_powersoft_png", "device_atterotech_png", "device_karray_png",
};

const String XDanteDevice::C_danteDeviceTag ("DANTE_DEVICE");
const String XDanteDevice::C_templateFolderName ("ThirdPartyControlScreen");

//==============================================================================
XDanteDevice::XDanteDevice (XPhysicalDevice* physicalDevice)
    : XTaldorBaseDevice (physicalDevice)
{
    XsetComponentSize (250, 120);
}

XDanteDevice::~XDanteDevice() = default;

void XDanteDevice::XobjectInitialize()
{
    XTaldorBaseDevice::XobjectInitialize();
    xsetDanteMasterPoints (true);
}

String XDanteDevice::XgetDanteVendorLogoImageName (unsigned long long manufacturerID)
{
    for (int row = 0; row < C_danteKnownVendorCount; ++row)
        if (C_danteKnownVendorID[row] == manufacturerID)
            return C_danteKnownVendorLogo[row];

    XLogger::XdebugOutput ("***  Detected unknown Dante manufacturer ID:0x" + String::toHexString ((int64) manufacturerID));
    return {};
}

//==============================================================================
bool XDanteDevice::XloadXML (XmlElement* element)
{
    if (! XTaldorBaseDevice::XloadXML (element))
        return false;

    auto* attributes = XgetGenericControlDeviceParameter();
    return attributes == nullptr || attributes->XloadDeviceParamXMLAttribute (element);
}

bool XDanteDevice::XloadXMLAttribute (XmlElement* element)
{
    return XTaldorBaseDevice::XloadXMLAttribute (element);
}

bool XDanteDevice::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XXMLUtility::XappendText (stream, "\n<" + C_danteDeviceTag)
        || ! XCardConnectivityComponent::XupdateXML (stream, first, second, third))
        return false;

    // Only the attributes the device holds already: writing creates none.
    if (const auto* attributes = XBaseDevice::XgetGenericControlDeviceParameter())
        if (! attributes->XupdateDeviceParamXML (stream))
            return false;

    return XXMLUtility::XappendText (stream, "\n</" + C_danteDeviceTag + ">");
}

bool XDanteDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XTaldorBaseDevice::XupdateXMLAttribute (stream, second, third);
}

KorvelObjectID XDanteDevice::XgetNetworkViewGUIObjectID()
{
    return C_danteNetworkViewObjectID;
}

//==============================================================================
bool XDanteDevice::XpushProjectPreProcessing (KorvelResultStatus& status, String& message)
{
    return XTaldorBaseDevice::XpushProjectPreProcessing (status, message);
}

bool XDanteDevice::XpushProjectPostProcessing (KorvelResultStatus& status, String& message)
{
    return XTaldorBaseDevice::XpushProjectPostProcessing (status, message);
}

bool XDanteDevice::XpushProjectToPhysicalDevice (Array<XPhysicalDevice*>& physicalDevices, bool firstFlag,
                                                 bool keepDanteConfiguration, String& message)
{
    if (! XTaldorBaseDevice::XpushProjectToPhysicalDevice (physicalDevices, firstFlag, keepDanteConfiguration, message))
        return false;

    const String ip = XgetControlDeviceIP();
    if (ip.isEmpty())
        return true;

    // Without its protocol or driver the device's controls cannot reach it: the push says so
    // rather than registering nothing and passing. The project's push goes on with its other
    // devices, so the reason is added to what they said. This comes before the model's control
    // mapping is asked: the catalogue's entry of a Lua driver that is not installed names none.
    if (const String missing = xmissingControlProtocolText(); missing.isNotEmpty())
    {
        XLogger::Xlog (XLogLevelWarning, "XDanteDevice::XpushProjectToPhysicalDevice: " + missing);
        message << (message.isEmpty() ? "" : "\n") << missing;
        return false;
    }

    if (! XisSupportControlMapping())
        return true;

    bool registered = true;
    xwithControlDefinition (xgetDeviceDefinition(), [&] (const auto& source)
    {
        using Source = std::decay_t<decltype (source)>;
        if constexpr (std::is_same_v<Source, XGenericProtocolDefinition>)
        {
            // The registration keeps the definition counted (counting changes nothing of it), so
            // that a re-read of the protocols leaves its description alive. The push runs on the
            // message thread, which never waits on a device: what is known at once (another
            // protocol on the endpoint, the UDP server) fails the push here; the connection and
            // the start-up messages are made on the service's thread, which logs a device it
            // cannot reach.
            const XGenericProtocolOwner owner (const_cast<XGenericProtocolDefinition*> (&source));
            registered = XGenericDSPService::XgetInstance()->XqueueGenericProtocolProcessing (ip, source.XgetProtocolDescription(),
                                                                                            XgetGenericControlDeviceParameter(), message,
                                                                                            owner, nullptr);
        }
        else if (const auto luaDrivers = XLuaDeviceDriverManager::XgetInstance())
            registered = luaDrivers->XregisterLuaDeviceDriverProcessing (ip, &source, XgetGenericControlDeviceParameter(), message);
    });
    return registered;
}

//==============================================================================
bool XDanteDevice::xcheckDanteChannelCounts (int interfaces, int inputs, int outputs, const char* operation)
{
    const auto fits = [] (int count) { return count >= 0 && count <= C_maxCardPoints; };

    // The network points and the Dante inputs share the input list.
    if (fits (interfaces) && fits (inputs) && fits (outputs) && interfaces + inputs <= C_maxCardPoints)
        return true;

    XLogger::Xlog (XLogLevelError, String (operation) + ": Invalid Dante channel count (interfaces " + String (interfaces)
                                       + ", inputs " + String (inputs) + ", outputs " + String (outputs) + "). Ignored");
    return false;
}

void XDanteDevice::XsetNumOfDanteInputOutput (int interfaces, int inputs, int outputs)
{
    if (interfaces < 0)
        interfaces = XgetDanteNumOfInterface();

    if (xcheckDanteChannelCounts (interfaces, inputs, outputs, "XDanteDevice::XsetNumOfDanteInputOutput"))
        xinstallChannelPoints (KorvelIOCardDante, interfaces, inputs, outputs);
}

void XDanteDevice::xinstallChannelPoints (KorvelIOCardAvailableType kind, int networkPorts, int inputs, int outputs)
{
    int inputCounts[XDeviceIOCard::C_kindCount] = {};
    int inputOutputCounts[XDeviceIOCard::C_kindCount] = {};
    int outputCounts[XDeviceIOCard::C_kindCount] = {};

    inputCounts[KorvelIOCardNetwork] = networkPorts;
    inputCounts[kind] = inputs;
    outputCounts[kind] = outputs;

    XsetCustomMasterCardConfig (inputCounts, inputOutputCounts, outputCounts);
}

void XDanteDevice::XsetInputLabelNames (const StringArray& names)
{
    const int count = jmin (XgetNumberOfInputConnection(), C_maxLabelledPoints, names.size());
    for (int j = 0; j < count; ++j)
        if (auto* point = XgetInputPoint (j))
            point->XsetPointLabel (names[j]);
}

void XDanteDevice::XsetOutputLabelNames (const StringArray& names, const StringArray& labels)
{
    const int count = jmin (XgetNumberOfOutputConnection(), C_maxLabelledPoints, names.size());
    for (int j = 0; j < count; ++j)
        if (auto* point = XgetOutputPoint (j))
            point->XsetPointLabel (labels[j].isNotEmpty() ? labels[j] : names[j]);   // past the labels: empty
}

//==============================================================================
XDeviceGenericParameterID* XDanteDevice::XgetGenericControlDeviceParameter()
{
    if (auto* existing = XBaseDevice::XgetGenericControlDeviceParameter())
        return existing;

    std::unique_ptr<XDeviceGenericParameterID> attributes;
    xwithControlDefinition (xgetDeviceDefinition(), [&] (const auto& source)
    {
        if (source.XgetDeviceIDDescription().isEmpty())
            return;

        attributes = std::make_unique<XDeviceGenericParameterID>();
        source.XinitializeDeviceParameterIDData (attributes.get());
    });

    if (attributes == nullptr)
    {
        // Said once per device: the views ask for the attributes whenever they show the device.
        if (! missingProtocolReported)
            if (const String missing = xmissingControlProtocolText(); missing.isNotEmpty())
            {
                missingProtocolReported = true;
                XLogger::Xlog (XLogLevelWarning, "XDanteDevice::XgetGenericControlDeviceParameter: " + missing);
            }
        return nullptr;
    }

    xsetGenericControlDeviceParameter (std::move (attributes));
    return XBaseDevice::XgetGenericControlDeviceParameter();
}

const OwnedArray<XGenericParameterIDDescription>* XDanteDevice::XgetGenericControlDeviceParamDescription()
{
    // The catalogue keeps the definition, and with it the list, alive.
    const OwnedArray<XGenericParameterIDDescription>* descriptions = nullptr;
    xwithControlDefinition (xgetDeviceDefinition(), [&] (const auto& source) { descriptions = &source.XgetDeviceIDDescription(); });
    return descriptions;
}

String XDanteDevice::xmissingControlProtocolText()
{
    const auto* model = xgetDeviceDefinition();
    const String device = "of the device \"" + XgetComponentName() + "\"" + (model != nullptr ? " (" + model->XgetDefinitionName() + ")" : String());

    if (const unsigned int id = xmissingGenericProtocolID (model); id != 0)
        return "Generic protocol " + String (id) + " " + device + " is not available: a custom protocol file ("
               + XDefinitionLibraryManager::C_customProtocolFileName + ") that carries it is needed to control the device.";

    if (const unsigned int id = xmissingLuaDriverID (model, XgetObjectID()); id != 0)
        return "Lua driver " + String (id) + " " + device + " is not installed: its driver file ("
               + XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (id) + ") in the Lua driver cache is needed to control the device.";

    return {};
}

//==============================================================================
XBaseObject* XDanteDevice::XcreateDefaultChild()
{
    const auto* definition = xgetDeviceDefinition();
    if (definition == nullptr)
        return nullptr;

    const int driverType = definition->XgetControlDriverType();
    if (driverType != 1 && definition->XgetChildContainerTemplate().isNotEmpty())
        return xcreateTemplatePages (definition->XgetChildContainerTemplate());

    if (driverType == 1 && XLuaDeviceDriverDefinition::XisLuaDriverID (definition->XgetControlProtocolID()))
        return xcreateLuaDriverPages (definition->XgetControlProtocolID());

    return nullptr;
}

XBaseObject* XDanteDevice::xcreateTemplatePages (const String& templateName)
{
    const File file (XSystemSetting::XgetInstance()->systemDataFolder + "/" + C_templateFolderName + "/" + templateName);
    const String resourceName = XUtility::XconvertFileNameToResourceName (templateName);

    std::unique_ptr<XmlElement> root;
    String error;
    int size = 0;

    if (const char* data = XObjectDefinitionLibrary::XgetNamedResource (resourceName.toRawUTF8(), size))
    {
        root = XXMLReader::XparseText (data, (size_t) size, error);
    }
    else
    {
        if (! xisFileOfType (file, KorvelXMLTypeGeneral))
        {
            XLogger::Xlog (XLogLevelError, "XDanteDevice::XcreateDefaultChild: Cannot locate panel config. Aborted!");
            return nullptr;
        }
        root = XXMLReader::XparseFile (file, error);
    }

    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDanteDevice::XcreateDefaultChild: Cannot parse panel config " + templateName
                                           + " *** Error : " + error);
        return nullptr;
    }

    Array<const XmlElement*> panels;
    for (auto* panel : root->getChildWithTagNameIterator (C_panelTag))
        panels.add (panel);

    return xloadPages (panels, "XDanteDevice::XcreateDefaultChild: Error loading panel. Aborted!");
}

XBaseObject* XDanteDevice::xcreateLuaDriverPages (KorvelObjectID driverID)
{
    const String fileName = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName ((unsigned int) driverID);
    if (fileName.isEmpty() || ! File::isAbsolutePath (fileName) || ! xisFileOfType (File (fileName), KorvelXMLTypeLuaDriver))
        return nullptr;

    String error;
    const auto root = XXMLReader::XparseFile (File (fileName), error);
    if (root == nullptr || ! root->hasTagName (XXMLUtility::C_rootTag))
        return nullptr;

    Array<const XmlElement*> panels;
    for (auto* library : root->getChildWithTagNameIterator (C_libraryTag))
        for (auto* interface : library->getChildWithTagNameIterator (C_luaInterfaceTag))
            for (auto* panel : interface->getChildWithTagNameIterator (C_luaPanelTag))
                panels.add (panel);

    return xloadPages (panels, "XDanteDevice::XcreateDefaultChild: Error loading Lua driver panel. Aborted!");
}

XBaseObject* XDanteDevice::xloadPages (const Array<const XmlElement*>& elements, const char* failureLine)
{
    XBaseObject* lastPage = nullptr;

    for (const auto* element : elements)
    {
        std::unique_ptr<XBaseObject> page (XBaseObject::XcreateObject (C_controllerPageObjectID, this, nullptr));

        // The page reads itself through its own reader; the element stays the caller's.
        if (page == nullptr || ! page->XloadXML (const_cast<XmlElement*> (element)))
        {
            XLogger::Xlog (XLogLevelError, failureLine);
            return nullptr;
        }

        lastPage = page.get();
        XaddChild (page.release());
    }

    return lastPage;
}

bool XDanteDevice::XcreateObjectControlPanel (XBaseObject* owner, Array<XBaseObject*>& panels, StringArray& names)
{
    for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*this))
    {
        if (dynamic_cast<XTaldorControlPanelContainer*> (child) == nullptr)
            continue;

        if (auto* display = XBaseObject::XcreateObject (C_controlDisplayObjectID, owner, child))
        {
            const auto* page = dynamic_cast<XNamedComponent*> (child);
            names.add (page != nullptr ? page->XgetComponentName() : String());
            panels.add (display);
        }
    }
    return true;
}

//==============================================================================
bool XDanteDevice::XisOnline()
{
    return XisSupportConfigMapping() ? XBaseDevice::XisOnline() : true;
}

String XDanteDevice::XgetDeviceVendor()
{
    if (xgetDanteCapableUnit() != nullptr)
        if (const auto vendor = XgetDanteDeviceVendor(); vendor.isNotEmpty())
            return vendor;

    return XBaseDevice::XgetDeviceVendor();
}

void XDanteDevice::XdeviceDanteIdentityChangedHandler (const String&, const String&, const String&) {}

void XDanteDevice::XdeviceDanteInterfaceChangedHandler (int, int, const unsigned char*, const unsigned char*) {}

void XDanteDevice::XdeviceDanteInterfaceOnlineStatusChangedHandler (int, bool, int) {}

void XDanteDevice::XdeviceDanteNumberIOChangedHandler (int inputs, int outputs)
{
    XsetNumOfDanteInputOutput (-1, inputs, outputs);
    XinvokeDataModelUpdatedCallback();
}
