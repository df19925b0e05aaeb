#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include <atomic>

class XDSPModuleDefinition;

/*  The definition of one kind of object, found by its numeric definition ID and by its name.
    It is the root of every definition class: each reads itself from a DEFINITION element with
    XloadXML, base class first, and a library discards the definition when the reader returns 0.
    Definitions are filled once on the message thread and only read afterwards; a re-read makes
    a new definition in place of the old one rather than changing a filed one.

    Definitions are counted: a look-up hands out a Ptr, and whoever holds one (a proxy on a
    network thread, a model object) keeps the definition alive through any reload or clean-up
    of the libraries. The marked-deleted flag is the one field changed after filing. */
class XObjectDefinition : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<XObjectDefinition>;

    XObjectDefinition() = default;
    ~XObjectDefinition() override = default;

    // Reads ID and, when the ID is usable, HIDDEN, NAME, DESC, CAT1 and CAT2. Returns the
    // definition ID; 0 when the element was refused.
    virtual unsigned int XloadXML (XmlElement* element);

    // Appends ID, NAME, DESC, CAT1 and CAT2 to a start tag that the caller has opened; false at
    // the first write the stream refuses.
    virtual bool XupdateXML (FileOutputStream* stream);

    // Copies ID, name, description, zero-ID permission, hidden flag and categories into
    // `target`, which keeps its own marked-deleted flag.
    virtual void XcloneObject (XObjectDefinition* target);

    // Prepares a definition that a user creates for a Lua driver.
    virtual void XinitDefinitionForLuaDriver();

    // Brings derived fields up to date before a Lua-driver definition is saved.
    virtual void XupdateDefinitionForLuaDriverSave() {}

    // The definition as a DSP module's, or null: modules ask for it at every step of a compile
    // and a save, where a dynamic_cast would cost more than the step itself.
    virtual XDSPModuleDefinition* XasDSPModuleDefinition() noexcept    { return nullptr; }

    unsigned int XgetDefinitionID() const noexcept              { return definitionID; }
    void XsetDefinitionID (unsigned int id) noexcept            { definitionID = id; }
    const String& XgetDefinitionName() const noexcept           { return name; }
    void XsetDefinitionName (const String& text)                { name = text; }
    const String& XgetDefinitionDescription() const noexcept    { return description; }
    void XsetDefinitionDescription (const String& text)         { description = text; }
    const String& XgetDefinitionCategory1() const noexcept      { return category1; }
    void XsetDefinitionCategory1 (const String& text)           { category1 = text; }
    const String& XgetDefinitionCategory2() const noexcept      { return category2; }
    void XsetDefinitionCategory2 (const String& text)           { category2 = text; }
    bool XisHidden() const noexcept                             { return hidden; }
    bool XisMarkedDeleted() const noexcept                      { return markedDeleted.load(); }
    void XsetMarkedDeleted (bool deleted) noexcept              { markedDeleted = deleted; }

    static const String C_trueText;   // "TRUE": the only text that sets a flag

protected:
    // Readers shared by the definition classes.
    static bool xreadFlag (const XmlElement& element, StringRef attribute);

    // Hexadecimal text with every non-hex character skipped ("0x3021" -> 0x3021), low 16 bits.
    static uint16 xreadHex16 (const XmlElement& element, StringRef attribute);

    // The number that `name` holds from `start` on when it is written exactly as String (n)
    // would write it (no sign, no leading zero) and is at most `maximum`; -1 otherwise.
    static int xparseIndex (const String& name, int start, int maximum);

    // The whitespace-separated numbers of an attribute, empty tokens left out.
    static Array<int> xreadNumberList (const XmlElement& element, StringRef attribute);

    // Appends ' name="value"' (the value written as it is); false when the stream refuses it.
    static bool xappendAttribute (FileOutputStream* stream, const String& attribute, const String& value);

    // The same with the value escaped for XML.
    static bool xappendTextAttribute (FileOutputStream* stream, const String& attribute, const String& value);

    // Only parameter definitions accept the ID 0.
    bool zeroIDAllowed = false;

private:
    unsigned int definitionID = 0;
    String name;
    String description;
    std::atomic<bool> markedDeleted { false };
    bool hidden = false;
    String category1;
    String category2;

    JUCE_LEAK_DETECTOR (XObjectDefinition)
};
