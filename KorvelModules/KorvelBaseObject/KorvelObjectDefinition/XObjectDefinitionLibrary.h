#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinition.h"

/*  All definitions of one kind, filed by definition ID and by name, filled from definition
    tables: an embedded resource or a file of the configuration folder, root KORVEL with LIBRARY
    elements of DEFINITION elements. The name map is keyed by the name's text, so two names
    whose hashes happen to agree stay two names.

    The library holds a counted reference to each definition; removed and replaced ones are
    retired (the library keeps its reference until clean-up), and clean-up only drops the
    library's references: a definition that a look-up handed out lives as long as its holder.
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
    XObjectDefinition::Ptr XgetDefinition (unsigned int id) const;
    XObjectDefinition::Ptr XgetDefinition (const String& name) const;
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
    // is filed already for another definition (it is then not taken).
    bool XreplaceDefinition (unsigned int id, XObjectDefinition::Ptr definition);

    // Retires the definition of the ID; false when there is none.
    bool XremoveDefinition (unsigned int id);

    // Drops every definition, filed or retired; those still held elsewhere live on.
    virtual void XcleanupLibraries();

    // Where embedded tables and page layouts come from: the embedded resources (BinaryData, then
    // the generated page layouts) unless a test replaces it; null restores that default.
    using XResourceProvider = const char* (*) (const char* resourceName, int& size);
    static void XsetResourceProvider (XResourceProvider provider) noexcept;
    // The bytes and size of the embedded resource of exactly that name, from the provider;
    // null (size 0) when there is none.
    static const char* XgetNamedResource (const char* resourceName, int& size);

protected:
    // Files the definition by ID and, when its name is free, by name. True when the library
    // holds it afterwards; false for null or for an ID filed for another definition, in which
    // case the library has not taken a reference to it (a fresh definition that nobody else
    // holds is then still the caller's to delete).
    virtual bool xaddDefinition (XObjectDefinition* definition);

    // Takes the definition out of both maps and keeps a reference to it in the retired list.
    virtual void xremoveDefinition (XObjectDefinition* definition);

    // Creates, reads and files one definition of the library's kind; false when it is refused.
    virtual bool xloadComponentDefinition (XmlElement* element) = 0;

    // What every xloadComponentDefinition does with its new definition: reads it, files it,
    // and deletes it when the reader refuses it or the library does not take it.
    bool xloadNewDefinition (XObjectDefinition* fresh, XmlElement* element, const char* libraryName);

    // Every DEFINITION of every LIBRARY child of the root, in document order, until the first
    // refused one; or, for a library that skips refused definitions, all the others, reporting
    // false when one was refused.
    bool xloadLibraryElements (const XmlElement& root);

    // Whether one refused definition leaves the rest of its table to be read.
    virtual bool xskipsRefusedDefinitions() const    { return false; }

    // Reads `fresh` from the element and files it in place of `existing` (retired) when that is
    // not null, or as a new definition. A re-read never changes a filed definition, which a
    // reader may hold: the old one keeps its fields, the look-ups find the new one. The
    // marked-deleted flag carries over. False when the reader refuses the element; `fresh` is
    // then deleted.
    bool xreloadDefinition (XObjectDefinition* fresh, const XObjectDefinition::Ptr& existing, XmlElement* element);

    using XIDMap = HashMap<unsigned int, XObjectDefinition::Ptr>;
    const XIDMap& xgetIDMap() const noexcept    { return idMap; }

private:
    XIDMap idMap { 101 };
    HashMap<String, XObjectDefinition::Ptr> nameMap { 101 };
    ReferenceCountedArray<XObjectDefinition> retired;

    static XResourceProvider C_resourceProvider;
    static const char* xgetEmbeddedResource (const char* resourceName, int& size);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XObjectDefinitionLibrary)
};
