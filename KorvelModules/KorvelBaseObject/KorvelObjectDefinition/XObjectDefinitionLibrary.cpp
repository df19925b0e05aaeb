/*
 * Fills a library of definitions from XML tables and answers look-ups by ID and by name. The
 * public loaders turn an embedded resource or a file into a parsed root, and xloadLibraryElements
 * hands each DEFINITION to the subclass's xloadComponentDefinition, which can pass its new object
 * to xloadNewDefinition. Filing goes through xaddDefinition and withdrawal through
 * xremoveDefinition, so the ID map, the name map and the retired list change together. The ID map
 * is the fuller one: a definition whose name is taken is filed by ID alone. Nothing here locks, so
 * callers must serialise access themselves.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include "BinaryData.h"
#include "KorvelPageLayouts.h"
#include <cstring>

// One pointer shared by all libraries, so replacing it redirects every later resource look-up,
// whichever library asks.
XObjectDefinitionLibrary::XResourceProvider XObjectDefinitionLibrary::C_resourceProvider = &XObjectDefinitionLibrary::xgetEmbeddedResource;

namespace
{
    const String C_rootTag ("KORVEL");
    const String C_libraryTag ("LIBRARY");
    const String C_definitionTag ("DEFINITION");
    const String C_configFolder ("ConfigXML");
}

// The call is qualified because virtual dispatch in a destructor stops at this class: a subclass's
// override does not run from here, as the subclass part is already destroyed.
XObjectDefinitionLibrary::~XObjectDefinitionLibrary()
{
    // Retired definitions are dropped too; those still held elsewhere live on with their holders.
    XObjectDefinitionLibrary::XcleanupLibraries();
}

void XObjectDefinitionLibrary::XsetResourceProvider (XResourceProvider provider) noexcept
{
    C_resourceProvider = provider != nullptr ? provider : &XObjectDefinitionLibrary::xgetEmbeddedResource;
}

const char* XObjectDefinitionLibrary::xgetEmbeddedResource (const char* resourceName, int& size)
{
    // The files of Resources/ first, then the page layouts made from the tables at build time.
    if (const char* data = BinaryData::getNamedResource (resourceName, size))
        return data;
    return KorvelPageLayouts::getNamedResource (resourceName, size);
}

const char* XObjectDefinitionLibrary::XgetNamedResource (const char* resourceName, int& size)
{
    size = 0;
    const char* data = resourceName != nullptr ? C_resourceProvider (resourceName, size) : nullptr;
    // Cleared again because a provider may have written a size before returning null; callers can
    // rely on null going with size 0.
    if (data == nullptr)
        size = 0;
    return data;
}

//==============================================================================
bool XObjectDefinitionLibrary::XloadLibraryXML (const char* resourceName)
{
    int size = 0;
    const char* data = XgetNamedResource (resourceName, size);

    // Text resources carry a zero byte after their counted bytes; the text ends at the first zero.
    String text;
    if (data != nullptr && size > 0)
        text = String::fromUTF8 (data, (int) ::strnlen (data, (size_t) size));

    const String name (resourceName != nullptr ? resourceName : "");
    String parseError;
    // A missing resource arrives here as empty text, so it ends in the same error branch as a
    // malformed table.
    const auto root = XXMLReader::XparseText (text, parseError);

    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:" + name
                                           + " *** Error : " + parseError);
        return false;
    }

    // Well-formed XML with another root counts as an empty library: a warning and success, unlike
    // a parse failure.
    if (! root->hasTagName (C_rootTag))
    {
        XLogger::Xlog (XLogLevelWarning, "XObjectDeifnitionLibrary->XloadLibraryXML: Empty library, no definition found" + name);
        return true;
    }

    return xloadLibraryElements (*root);
}

bool XObjectDefinitionLibrary::XloadLibraryConfigFile (const char* fileName)
{
    const String name (fileName != nullptr ? fileName : "");
    // "/data/x.xml" is taken as it is, while "x.xml" becomes <systemDataFolder>/ConfigXML/x.xml.
    const File file = name.startsWith ("/")
                          ? File (name)
                          : File (XSystemSetting::XgetInstance()->systemDataFolder + "/" + C_configFolder + "/" + name);

    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLogLevelWarning, "XObjectDefinitionLibrary->XloadLibraryConfigFile: Config file not found. Skipping config file : " + name);
        return true;
    }

    String consoleApp, appVersion;
    KorvelOemID oem {};
    // The type is checked before the full parse, and only the returned type decides; the three
    // output values are not used afterwards. A mismatch returns false without a log entry from
    // this method.
    if (XXMLUtility::XretrieverKorvelXMLType (file, consoleApp, appVersion, oem) != KorvelXMLTypeGeneral)
        return false;

    String parseError;
    const auto root = XXMLReader::XparseFile (file, parseError);

    if (root == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XObjectDefinitionLibrary->XloadLibraryConfigFile: Cannot Parse XML from file:" + name
                                           + " *** Error : " + parseError);
        return false;
    }

    if (! root->hasTagName (C_rootTag))
    {
        XLogger::Xlog (XLogLevelWarning, "XObjectDefinitionLibrary->XloadLibraryConfigFile: Empty library, no definition found" + name);
        return true;
    }

    return xloadLibraryElements (*root);
}

bool XObjectDefinitionLibrary::xloadLibraryElements (const XmlElement& root)
{
    // With the third of five definitions refused, a library that stops keeps the first two, and
    // one that skips keeps four. Both return false, so false does not mean that nothing was filed.
    bool loaded = true;
    for (auto* library : root.getChildWithTagNameIterator (C_libraryTag))
        for (auto* definition : library->getChildWithTagNameIterator (C_definitionTag))
            if (! xloadComponentDefinition (definition))
            {
                if (! xskipsRefusedDefinitions())
                    return false;
                loaded = false;
            }

    return loaded;
}

// Takes over `fresh`, which must not be null or used by the caller afterwards. A duplicate ID
// still returns true, so it does not stop the table: the definition filed first stays and the
// later one is dropped.
bool XObjectDefinitionLibrary::xloadNewDefinition (XObjectDefinition* fresh, XmlElement* element, const char* libraryName)
{
    if (fresh->XloadXML (element) > 0)
    {
        // A definition refused as a duplicate belongs to nobody: it goes at once.
        if (! xaddDefinition (fresh))
            delete fresh;
        return true;
    }

    XLogger::Xlog (XLogLevelError, String (libraryName) + "->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
    delete fresh;
    return false;
}

bool XObjectDefinitionLibrary::xreloadDefinition (XObjectDefinition* fresh, const XObjectDefinition::Ptr& existing, XmlElement* element)
{
    // Reading comes before any change to the maps, so a refused element leaves the existing
    // definition filed and findable.
    if (fresh->XloadXML (element) == 0)
    {
        delete fresh;
        return false;
    }

    if (existing != nullptr)
    {
        // The old definition has to leave the maps before the new one is added: while its ID is
        // still filed, xaddDefinition would refuse the replacement.
        fresh->XsetMarkedDeleted (existing->XisMarkedDeleted());
        xremoveDefinition (existing.get());
    }

    // Refused only when the ID is filed for a definition of another kind.
    if (! xaddDefinition (fresh))
        delete fresh;
    return true;
}

//==============================================================================
XObjectDefinition::Ptr XObjectDefinitionLibrary::XgetDefinition (unsigned int id) const
{
    // For an unknown ID the map yields a null Ptr and adds no entry.
    return idMap[id];
}

XObjectDefinition::Ptr XObjectDefinitionLibrary::XgetDefinition (const String& name) const
{
    return nameMap[name];
}

unsigned int XObjectDefinitionLibrary::XgetDefinitionID (const String& name) const
{
    const auto definition = XgetDefinition (name);
    return definition != nullptr ? definition->XgetDefinitionID() : 0;
}

const String& XObjectDefinitionLibrary::XgetDefinitionDescription (int id) const
{
    // The library keeps its reference while the caller reads the text.
    const auto definition = XgetDefinition (static_cast<unsigned int> (id));
    // The local Ptr ends with this call, so the returned reference relies on another holder.
    // Removal or replacement keeps the text alive through the retired list; XcleanupLibraries can
    // end it.
    return definition != nullptr ? definition->XgetDefinitionDescription() : XUtility::C_stringEmpty;
}

bool XObjectDefinitionLibrary::XcheckDuplicateDefinitionName (const String& name) const
{
    return nameMap.contains (name);
}

int XObjectDefinitionLibrary::XgetNumberOfDefinition() const
{
    // If IDs 5 and 6 are both named "Gain", this gives 1 while the ID, name and description lists
    // each have two entries.
    return nameMap.size();
}

Array<int> XObjectDefinitionLibrary::XgetDefinitionIDList() const
{
    Array<int> list;
    for (XIDMap::Iterator entry (idMap); entry.next();)
    {
        if (const auto definition = entry.getValue())
            list.add (static_cast<int> (definition->XgetDefinitionID()));
        else
        {
            XLogger::Xlog (XLogLevelError, "XObjectDeifnitionLibrary->XgetDefinitionIDList: Detected Null definition in hashmap");
            // A placeholder keeps this list in step with the name and description lists, so that
            // one index means the same definition in all three while the map is unchanged.
            list.add (0);
        }
    }
    return list;
}

StringArray XObjectDefinitionLibrary::XgetDefinitionNameList() const
{
    StringArray list;
    for (XIDMap::Iterator entry (idMap); entry.next();)
    {
        if (const auto definition = entry.getValue())
            list.add (definition->XgetDefinitionName());
        else
        {
            XLogger::Xlog (XLogLevelError, "XObjectDeifnitionLibrary->XgetDefinitionNameList: Detected Null definition in hashmap");
            list.add (String());
        }
    }
    return list;
}

StringArray XObjectDefinitionLibrary::XgetDefinitionDescriptionList() const
{
    StringArray list;
    for (XIDMap::Iterator entry (idMap); entry.next();)
    {
        if (const auto definition = entry.getValue())
            list.add (definition->XgetDefinitionDescription());
        else
        {
            XLogger::Xlog (XLogLevelError, "XObjectDeifnitionLibrary->XgetDefinitionDescriptionList: Detected Null definition in hashmap");
            list.add (String());
        }
    }
    return list;
}

//==============================================================================
bool XObjectDefinitionLibrary::XreplaceDefinition (unsigned int id, XObjectDefinition::Ptr definition)
{
    if (definition == nullptr)
        return false;

    // This test runs before anything is retired, so a name clash leaves the library as it was. A
    // name already held by `id` itself passes, which allows a replacement under the same name.
    if (const auto named = XgetDefinition (definition->XgetDefinitionName()))
        if (named->XgetDefinitionID() != id)
            return false;

    // Passing the object already filed under `id` skips the removal, and xaddDefinition then
    // reports true for it.
    if (const auto old = XgetDefinition (id))
        if (old != definition)
            xremoveDefinition (old.get());

    // Filing uses the definition's own ID, not `id`; if they differ, `id` has no entry afterwards.
    return xaddDefinition (definition.get());
}

bool XObjectDefinitionLibrary::XremoveDefinition (unsigned int id)
{
    const auto definition = XgetDefinition (id);
    if (definition == nullptr)
        return false;

    xremoveDefinition (definition.get());
    return true;
}

bool XObjectDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XObjectDefinitionLibrary::xaddDefinition: Null definition to add, skipping");
        return false;
    }

    const unsigned int id = definition->XgetDefinitionID();
    if (idMap.contains (id))
    {
        XLogger::Xlog (XLogLevelError, "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=" + String (id));
        // True when this very object is already filed. Callers delete on false, so false here
        // would make them destroy an object the map still refers to.
        return idMap[id].get() == definition;
    }

    // From here the library owns a reference, so each later path has to return true, even when the
    // name is taken.
    idMap.set (id, definition);

    const String& name = definition->XgetDefinitionName();
    // The first holder of a name keeps it: with 5 filed as "Gain", a later 6 of that name is found
    // by ID only.
    if (nameMap.contains (name))
    {
        XLogger::Xlog (XLogLevelError, "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=" + name);
        return true;
    }

    nameMap.set (name, definition);
    return true;
}

void XObjectDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XObjectDefinitionLibrary::xremoveDefinition: Null definition to remove, skipping");
        return;
    }

    // Retired first: the maps may hold the last references to it.
    retired.addIfNotAlreadyThere (definition);

    // The keys come from the definition's present ID and name, so these must still be the ones it
    // was filed under; an entry under an earlier key would stay in its map.
    const unsigned int id = definition->XgetDefinitionID();
    if (idMap[id].get() == definition)
        idMap.remove (id);

    // This refers to text inside the definition, which stays valid during the removal because the
    // retired list holds a reference.
    const String& name = definition->XgetDefinitionName();
    // The name may belong to another definition: removing 6 in the "Gain" case must leave the
    // entry that leads to 5.
    if (nameMap[name].get() == definition)
        nameMap.remove (name);
}

// Definitions without another holder are destroyed here, so plain pointers and text references
// obtained from them end too.
void XObjectDefinitionLibrary::XcleanupLibraries()
{
    nameMap.clear();
    idMap.clear();
    retired.clear();
}
