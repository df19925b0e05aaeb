/*
 * Loads definitions into the two libraries that need more than the common load. Device models are
 * created, checked, added to the base tables and then filed by boot ID as well. Device definitions
 * can be replaced while filed, either from a single element or from a Lua-driver file, whose type
 * is checked before it is parsed and whose definitions are then reloaded or newly loaded by ID.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraries.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

//==============================================================================
void XDeviceModelDefinitionLibrary::XcleanupLibraries()
{
    // Entries left in this map would still be found by boot ID after the base class has emptied
    // its tables.
    bootIDMap.clear();
    XObjectDefinitionLibrary::XcleanupLibraries();
}

bool XDeviceModelDefinitionLibrary::xloadComponentDefinition (XmlElement* element)
{
    auto* model = new XDeviceModelDefinition();
    // Until xaddDefinition accepts the model, this method owns it, so both early exits delete it.
    // A duplicate still returns true, which sets it apart from an invalid definition.
    if (model->XloadXML (element) == 0)
    {
        XLogger::Xlog (XLogLevelError, "XDeviceModelDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
        delete model;
        return false;
    }

    // A definition refused as a duplicate belongs to nobody: it goes at once, and is not filed
    // by boot ID either.
    if (! xaddDefinition (model))
    {
        delete model;
        return true;
    }

    // Boot IDs above 32767 become negative keys, for example 40000 becomes -25536.
    // XgetDeviceModelDefinition applies the same cast, so the two must change together.
    const auto key = static_cast<int16> (model->XgetModelBootID());
    // The first model keeps a shared boot ID. The later one stays in the base library but is not
    // reachable through this map.
    if (bootIDMap.contains (key))
        XLogger::Xlog (XLogLevelError, "XDeviceModelDefinitionLibrary::xloadComponentDefinition: try to add in duplicate boot ID="
                                           + String (model->XgetModelBootID()));
    else
        bootIDMap.set (key, model);

    return true;
}

//==============================================================================
bool XTaldorDeviceDefinitionLibrary::XreloadComponentDefinition (XmlElement* element)
{
    const int id = element != nullptr ? element->getIntAttribute ("ID", 0) : 0;
    if (id == 0)
        return false;

    // The cast gives null for an ID that is not filed and also for a definition of another class.
    const XObjectDefinition::Ptr existing (dynamic_cast<XTaldorDeviceDefinition*> (XgetDefinition (static_cast<unsigned int> (id)).get()));
    if (xreloadDefinition (new XTaldorDeviceDefinition(), existing, element))
        return true;

    XLogger::Xlog (XLogLevelError, "XTaldorDeviceDefinitionLibrary::XreloadComponentDefinition: Invalid definition detected!! Skipping definition!");
    return false;
}

bool XTaldorDeviceDefinitionLibrary::XreInstallLuaDriverDeviceXML (const String& fileFullPath)
{
    // Only a full path names a driver file; anything else is a file that is not there.
    const File file = File::isAbsolutePath (fileFullPath) ? File (fileFullPath) : File();
    // Used for log lines only; a path without a slash is kept whole.
    const String name = fileFullPath.fromLastOccurrenceOf ("/", false, false);

    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Driver file not found. Skipping config file : " + name);
        return false;
    }

    String consoleApp, appVersion;
    KorvelOemID oem {};
    if (XXMLUtility::XretrieverKorvelXMLType (file, consoleApp, appVersion, oem) != KorvelXMLTypeLuaDriver)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDeviceDefinitionLibrary->XinstallLuaDriverDeviceXML: invalid XML Type detected in file:" + name);
        return false;
    }

    String parseError;
    const auto root = XXMLReader::XparseFile (file, parseError);
    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XTaldorDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Cannot Parse XML from file:" + name
                                           + " *** Error : " + parseError);
        return false;
    }

    // A file that parses but has another root counts as empty, so it gives a warning and success.
    if (! root->hasTagName ("KORVEL"))
    {
        XLogger::Xlog (XLogLevelWarning, "XTaldorDeviceDefinitionLibrary->XinstallLuaDriverDeviceXML: Empty library, no definition found" + name);
        return true;
    }

    bool result = true;
    for (auto* library : root->getChildWithTagNameIterator ("LIBRARY"))
        for (auto* driver : library->getChildWithTagNameIterator ("DRIVER_DEF"))
            for (auto* element : driver->getChildWithTagNameIterator ("DEFINITION"))
            {
                const int id = element->getIntAttribute ("ID", 0);
                if (id == 0)
                {
                    XLogger::Xlog (XLogLevelError, "XTaldorDeviceDefinitionLibrary->XreInstallLuaDriverDeviceXML: Cannot obtain proper protocol ID for file : " + name);
                    return false;
                }

                // An ID that is already filed has to go through the reload, which retires the old
                // definition. A failure in either branch is only remembered, so the remaining
                // elements are still read.
                if (const auto existing = XgetDefinition (static_cast<unsigned int> (id)))
                {
                    if (! xreloadDefinition (new XTaldorDeviceDefinition(), existing, element))
                        result = false;
                }
                else if (! xloadComponentDefinition (element))
                {
                    result = false;
                }
            }

    return result;
}
