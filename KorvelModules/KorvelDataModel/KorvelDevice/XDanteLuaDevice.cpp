#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDevice/XDanteLuaDevice.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverBoundPage.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XDanteLuaDevice::C_manufacturerTag ("LUA_MANF");
const String XDanteLuaDevice::C_descriptionTag ("LUA_DESC");
const String XDanteLuaDevice::C_authorTag ("LUA_AUTHOR");
const String XDanteLuaDevice::C_createDateTag ("LUA_CDATE");
const String XDanteLuaDevice::C_signatureTag ("LUA_SIGN");

namespace
{
    // The message and label numbers of the driver check.
    constexpr XLiteralID C_officialDriverMissing = 466;
    constexpr XLiteralID C_customDriverMissing = 467;
    constexpr XLiteralID C_officialDriverHowTo = 468;
    constexpr XLabelTextID C_descriptionLabel = 405;
    constexpr XLabelTextID C_manufacturerLabel = 24;
    constexpr XLabelTextID C_authorLabel = 401;
    constexpr XLabelTextID C_createDateLabel = 935;

    // A blank, the name, "=" and the quoted value escaped for XML; nothing for an empty value
    // unless `always`.
    bool xwriteAttribute (FileOutputStream* stream, const String& name, const String& value, bool always = false)
    {
        return (value.isEmpty() && ! always) || XXMLUtility::XappendAttribute (stream, name, XXMLUtility::XconvertTextForXML (value));
    }
}

//==============================================================================
XDanteLuaDevice::XDanteLuaDevice (XPhysicalDevice* physicalDevice)
    : XDanteDevice (physicalDevice)
{
}

XDanteLuaDevice::~XDanteLuaDevice() = default;

//==============================================================================
bool XDanteLuaDevice::XloadXMLAttribute (XmlElement* element)
{
    if (! XDanteDevice::XloadXMLAttribute (element))
        return false;

    driverManufacturer = element->getStringAttribute (C_manufacturerTag);
    driverDescription = element->getStringAttribute (C_descriptionTag);
    driverAuthor = element->getStringAttribute (C_authorTag);
    driverCreateDate = element->getStringAttribute (C_createDateTag);
    driverSignature = element->getStringAttribute (C_signatureTag);
    return true;
}

bool XDanteLuaDevice::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    if (! XDanteDevice::XupdateXMLAttribute (stream, second, third))
        return false;

    const KorvelObjectID id = XgetObjectID();
    if (! XLuaDeviceDriverDefinition::XisLuaDriverID (id))
        return true;

    const auto driver = XDefinitionLibraryManager::XgetInstance()->XgetLuaDeviceDriverDefinition ((unsigned int) id);
    if (driver == nullptr)
        return true;   // the stored identity is kept, but only an installed driver's is written

    driverManufacturer = driver->XgetManufacturer();
    driverAuthor = driver->XgetDriverAuthor();
    driverCreateDate = driver->XgetDriverCreateDate();
    driverDescription = driver->XgetDefinitionDescription();

    if (! xwriteAttribute (stream, C_manufacturerTag, driverManufacturer)
        || ! xwriteAttribute (stream, C_authorTag, driverAuthor)
        || ! xwriteAttribute (stream, C_createDateTag, driverCreateDate)
        || ! xwriteAttribute (stream, C_descriptionTag, driverDescription))
        return false;

    // The signature identifies a custom driver across machines: written from the installed
    // driver, escaped like every other text, so that any signature reads back as it was.
    return ! XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID ((unsigned int) id)
        || xwriteAttribute (stream, C_signatureTag, driver->XgetDriverSignature(), true);
}

bool XDanteLuaDevice::XreConstructIOPointsFromDefinition()
{
    if (const auto* definition = xgetDeviceDefinition())
        xsetupMasterCardIOPoints (definition->XgetNumIn(), definition->XgetNumOut(), definition->XgetNumNetworkIn(),
                                  definition->XgetNumNetworkOut());

    return XDanteDevice::XreConstructIOPointsFromDefinition();
}

void XDanteLuaDevice::XreMapObjectID (KorvelObjectID id)
{
    XDanteDevice::XreMapObjectID (id);

    for (auto* child : XgetAllChildrenArray())
        if (auto* page = dynamic_cast<XLuaDriverBoundPage*> (child))
            page->XupdateUIObjectLuaDriverID (id);
}

//==============================================================================
String XDanteLuaDevice::xgetDriverLines() const
{
    const auto line = [] (XLabelTextID label, const String& field) { return "\n      - " + XLabelText::XgetLabel (label) + field; };

    return line (C_descriptionLabel, driverDescription) + line (C_manufacturerLabel, driverManufacturer)
         + line (C_authorLabel, driverAuthor) + line (C_createDateLabel, driverCreateDate);
}

bool XDanteLuaDevice::XcheckAndValidateCustomLuaDriver (KorvelObjectID& foundID, bool& changed, String& message)
{
    foundID = 0;
    changed = false;
    const KorvelObjectID id = XgetObjectID();

    if (! XLuaDeviceDriverDefinition::XisLuaDriverID (id))
    {
        XLogger::Xlog (XLogLevelError, "XDanteLuaDevice::XcheckValidCustomLuaDriver: Object ID not Lua device : " + String (id));
        return false;
    }

    auto& library = *XDefinitionLibraryManager::XgetInstance();

    if (XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID ((unsigned int) id))
    {
        foundID = (KorvelObjectID) library.XsearchLuaDefinitionIDWithSignature (driverSignature);
        if (foundID > 0)
        {
            changed = foundID != id;
            return true;
        }

        message = XLiteral::XgetString (C_customDriverMissing) + String (id) + xgetDriverLines();
        return false;
    }

    if (const auto driver = library.XgetLuaDeviceDriverDefinition ((unsigned int) id); driver != nullptr && driver->XisDriverCached())
        return true;

    message = XLiteral::XgetString (C_officialDriverMissing) + String (id) + xgetDriverLines()
            + XLiteral::XgetString (C_officialDriverHowTo);
    return false;
}
