#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinitionLibrary.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

namespace
{
    // Derives candidates until the registry does not know one. Each candidate differs from the
    // one before, so a registry of n names is passed after at most n + 1 steps; the bound is
    // far above any number of installed drivers.
    constexpr int C_maxNameSteps = 65536;

    String xgenerateFree (const XUniqueName& registry, const String& text)
    {
        String candidate = text;
        for (int step = 0; step < C_maxNameSteps && registry.XisNameUsed (candidate); ++step)
            candidate = registry.XgenerateName (candidate);
        return candidate;
    }
}

void XLuaDeviceDriverDefinitionLibrary::XcleanupLibraries()
{
    XObjectDefinitionLibrary::XcleanupLibraries();
    XLuaDeviceDriverDefinition::C_nameChecker.Xcleanup();
    XLuaDeviceDriverDefinition::C_descriptionChecker.Xcleanup();
}

bool XLuaDeviceDriverDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    const bool taken = XObjectDefinitionLibrary::xaddDefinition (definition);
    if (definition == nullptr)
        return false;

    XLuaDeviceDriverDefinition::C_nameChecker.XaddName (definition->XgetDefinitionName());
    XLuaDeviceDriverDefinition::C_descriptionChecker.XaddName (definition->XgetDefinitionDescription());

    // Only a driver the library holds is indexed: a refused duplicate must not take over the
    // signature of the driver filed under its ID.
    auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (definition);
    if (taken && driver != nullptr && driver->XgetDriverSignature().isNotEmpty()
        && XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID (driver->XgetDefinitionID()))
        XupdateDefinitionSignature (static_cast<int> (driver->XgetDefinitionID()), driver->XgetDriverSignature());

    return taken;
}

void XLuaDeviceDriverDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition != nullptr)
    {
        if (XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID (definition->XgetDefinitionID()))
            xremoveSignaturesOf (static_cast<int> (definition->XgetDefinitionID()));

        XLuaDeviceDriverDefinition::C_nameChecker.XreleaseName (definition->XgetDefinitionName());
        XLuaDeviceDriverDefinition::C_descriptionChecker.XreleaseName (definition->XgetDefinitionDescription());
    }

    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

bool XLuaDeviceDriverDefinitionLibrary::xloadComponentDefinition (XmlElement* element)
{
    return xloadNewDefinition (new XLuaDeviceDriverDefinition(), element, "XLuaDeviceDriverDefinitionLibrary");
}

//==============================================================================
void XLuaDeviceDriverDefinitionLibrary::xremoveSignaturesOf (int id)
{
    StringArray keys;
    for (HashMap<String, int>::Iterator entry (signatureIndex); entry.next();)
        if (entry.getValue() == id)
            keys.add (entry.getKey());

    for (const auto& key : keys)
        signatureIndex.remove (key);
}

bool XLuaDeviceDriverDefinitionLibrary::XupdateDefinitionSignature (int id, const String& signature)
{
    if (id < 0 || ! XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID (static_cast<unsigned int> (id)))
        return false;

    xremoveSignaturesOf (id);
    signatureIndex.set (signature, id);
    return true;
}

int XLuaDeviceDriverDefinitionLibrary::XsearchDefinitionIDWithSignature (const String& signature) const
{
    if (! signatureIndex.contains (signature))
        return 0;

    const int id = signatureIndex[signature];
    if (id < 0 || ! XLuaDeviceDriverDefinition::XisLuaDriverIDCustomID (static_cast<unsigned int> (id)))
        return 0;

    const auto definition = XgetDefinition (static_cast<unsigned int> (id));
    const auto* driver = dynamic_cast<const XLuaDeviceDriverDefinition*> (definition.get());
    return driver != nullptr && ! driver->XisMarkedDeleted() ? id : 0;
}

bool XLuaDeviceDriverDefinitionLibrary::xreloadDriver (const XObjectDefinition::Ptr& existing, XmlElement* element)
{
    auto* driver = new XLuaDeviceDriverDefinition();
    if (const auto* former = dynamic_cast<const XLuaDeviceDriverDefinition*> (existing.get()))
        driver->XsetDownloadURL (former->XgetDownloadURL());

    return xreloadDefinition (driver, existing, element);
}

bool XLuaDeviceDriverDefinitionLibrary::XreloadComponentDefinition (XmlElement* element)
{
    const int id = element != nullptr ? element->getIntAttribute ("ID", 0) : 0;
    if (id == 0)
        return false;

    // The reader refreshes the driver's cache state as well.
    const XObjectDefinition::Ptr existing (dynamic_cast<XLuaDeviceDriverDefinition*> (XgetDefinition (static_cast<unsigned int> (id)).get()));
    if (xreloadDriver (existing, element))
        return true;

    XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverDefinitionLibrary::XreloadComponentDefinition: Invalid definition detected!! Skipping definition!");
    return false;
}

bool XLuaDeviceDriverDefinitionLibrary::XreInstallLuaDriverXML (const String& fileFullPath)
{
    // Only a full path names a driver file; anything else is a file that is not there.
    const File file = File::isAbsolutePath (fileFullPath) ? File (fileFullPath) : File();
    const String name = fileFullPath.fromLastOccurrenceOf ("/", false, false);

    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Driver file not found. Skipping config file : " + name);
        return false;
    }

    String consoleApp, appVersion;
    KorvelOemID oem {};
    if (XXMLUtility::XretrieverKorvelXMLType (file, consoleApp, appVersion, oem) != KorvelXMLTypeLuaDriver)
    {
        XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: invalid XML Type detected in file:" + name);
        return false;
    }

    String parseError;
    const auto root = XXMLReader::XparseFile (file, parseError);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Cannot Parse XML from file:" + name
                                           + " *** Error : " + parseError);
        return false;
    }

    if (! root->hasTagName ("KORVEL"))
    {
        XLogger::Xlog (XLogLevelWarning, "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Empty library, no definition found" + name);
        return true;
    }

    bool result = true;
    for (auto* library : root->getChildWithTagNameIterator ("LIBRARY"))
        for (auto* driverElement : library->getChildWithTagNameIterator ("DRIVER_DEF"))
            for (auto* element : driverElement->getChildWithTagNameIterator ("DEFINITION"))
            {
                const int id = element->getIntAttribute ("ID", 0);
                if (id == 0)
                {
                    XLogger::Xlog (XLogLevelError, "XLuaDeviceDriverDefinitionLibrary->XinstallLuaDriverXML: Cannot obtain proper protocol ID for file : " + name);
                    result = false;
                    continue;
                }

                // Filing the new driver indexes a custom driver's signature.
                if (const auto existing = XgetDefinition (static_cast<unsigned int> (id)))
                {
                    if (! xreloadDriver (existing, element))
                        result = false;
                }
                else if (! xloadComponentDefinition (element))
                {
                    result = false;
                }
            }

    return result;
}

//==============================================================================
bool XLuaDeviceDriverDefinitionLibrary::XisLuaDriverNameUsed (const String& name) const
{
    return XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed (name);
}

bool XLuaDeviceDriverDefinitionLibrary::XisLuaDriverDescriptionUsed (const String& description) const
{
    return XLuaDeviceDriverDefinition::C_descriptionChecker.XisNameUsed (description);
}

String XLuaDeviceDriverDefinitionLibrary::XgenerateLuaDriverName (const String& name) const
{
    return xgenerateFree (XLuaDeviceDriverDefinition::C_nameChecker, name);
}

String XLuaDeviceDriverDefinitionLibrary::XgenerateLuaDriverDescription (const String& description) const
{
    return xgenerateFree (XLuaDeviceDriverDefinition::C_descriptionChecker, description);
}
