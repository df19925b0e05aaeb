#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"

/*  All definitions of one kind, filed by definition ID and by the 64-bit hash of their name,
    filled from definition tables: an embedded resource or a file of the configuration folder,
    root KORVEL with LIBRARY elements of DEFINITION elements. The library owns its definitions;
    removed and replaced ones are retired, not deleted, until clean-up.
    No lock of its own: the definition library manager guards every library it holds. */
class XObjectDefinitionLibrary
{
public:
    XObjectDefinitionLibrary() = default;
    virtual ~XObjectDefinitionLibrary();

    // Fills the library from the embedded table of that name. False when the table is missing
    // or does not parse, or a definition is refused (the ones before it stay filed).
    bool XloadLibraryXML (const char* resourceName);

    // Fills the library from a table file: an absolute path, or a name in the "ConfigXML"
    // folder of the data folder. A missing file is a success; a file whose header is not of
    // the definition-table type is refused.
    bool XloadLibraryConfigFile (const char* fileName);

    // Look-ups; none of them logs a miss.
    XObjectDefinition* XgetDefinition (unsigned int id) const;
    XObjectDefinition* XgetDefinition (const String& name) const;
    unsigned int XgetDefinitionID (const String& name) const;
    const String& XgetDefinitionDescription (int id) const;
    bool XcheckDuplicateDefinitionName (const String& name) const;

    // The number of definitions filed by name (one filed by ID only is not counted).
    int XgetNumberOfDefinition() const;

    // In the iteration order of the ID map, not sorted.
    Array<int> XgetDefinitionIDList() const;
    StringArray XgetDefinitionNameList() const;
    StringArray XgetDefinitionDescriptionList() const;

    // Retires the definition filed under `id` and files `definition`. False, with nothing
    // changed, when the new definition's name belongs to another ID, and false when its own ID
    // is filed already for another definition (it is then not taken: the caller keeps it).
    bool XreplaceDefinition (unsigned int id, XObjectDefinition* definition);

    // Retires the definition of the ID; false when there is none.
    bool XremoveDefinition (unsigned int id);

    // Deletes every definition, filed or retired.
    virtual void XcleanupLibraries();

    // Where embedded tables come from: BinaryData::getNamedResource unless a test replaces it.
    using XResourceProvider = const char* (*) (const char* resourceName, int& size);
    static void XsetResourceProvider (XResourceProvider provider) noexcept;

protected:
    // Files the definition by ID and, when its name is free, by name. True when the library
    // holds it afterwards; false for null or for an ID filed for another definition, in which
    // case the library has not taken it.
    virtual bool xaddDefinition (XObjectDefinition* definition);

    // Takes the definition out of both maps and keeps it alive in the retired list.
    virtual void xremoveDefinition (XObjectDefinition* definition);

    // Creates, reads and files one definition of the library's kind; false when it is refused.
    virtual bool xloadComponentDefinition (XmlElement* element) = 0;

    // What every xloadComponentDefinition does with its new definition: reads it, files it,
    // and deletes it when the reader refuses it or the library does not take it.
    bool xloadNewDefinition (XObjectDefinition* fresh, XmlElement* element, const char* libraryName);

    // Every DEFINITION of every LIBRARY child of the root, in document order, until the first
    // refused one.
    bool xloadLibraryElements (const XmlElement& root);

    const HashMap<unsigned int, XObjectDefinition*>& xgetIDMap() const noexcept    { return idMap; }

private:
    HashMap<unsigned int, XObjectDefinition*> idMap { 101 };
    HashMap<int64, XObjectDefinition*> nameMap { 101 };
    Array<XObjectDefinition*> retired;

    static XResourceProvider C_resourceProvider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XObjectDefinitionLibrary)
};
