#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLuaDeviceDriverDefinition.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XXMLUtility.h"

/*  The document of one Lua device driver as its author edits it: the driver's definition (held
    here, not in the library) and, as children, the driver's user-interface pages, on which the
    author lays out the controls that the driver's script knows by name. Controls of the Taldor
    kind may be placed on those pages.

    The file ("LuaDriver.xml", file type 15) is also the driver's cache file: the definition
    library installs a driver from its DRIVER_DEF part and ignores the pages. Message thread
    only. */
class XLuaDriverContainer : public XNamedContainer
{
public:
    XLuaDriverContainer();
    ~XLuaDriverContainer() override;

    //==============================================================================
    // The container's virtual operations.

    // The base copy of pages and attributes; a driver document target also gets a copy of the
    // definition.
    void XcontainerClone (XBaseContainer* target) override;
    // The multi-page layout: the definition editor, the script editor and one page editor per
    // page; editors the factory does not make are left out. Always true.
    bool XcreateObjectEditor (XBaseObject* owner, KorvelEditingPanelType& panelType, Array<XBaseObject*>& editors) override;
    // The page editor of one of the document's Lua pages; null, logged, for anything else.
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    // The document's first page, "Page 1", made by the factory and added; null when the factory
    // makes none.
    XBaseObject* XcreateDefaultChild() override;
    // Reads a LIBRARY element: the first DEFINITION of a DRIVER_DEF that reads, then the first
    // LUA_INTERFACE_DEF that reads (attributes and pages). False, logged, when either is missing.
    bool XloadXML (XmlElement* library) override;
    // Writes the DRIVER_DEF and LUA_INTERFACE_DEF parts of the file; false at the first failure.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    // The named component's rows, without name, geometry, colours and font size, and the
    // read-only list of the UI names the script can use.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;

    //==============================================================================
    // The file.

    // Reads the document from a driver file; false, logged, for a missing or malformed file and
    // for a file without a LIBRARY part.
    bool XloadDriverXML (const String& path);
    // Writes the document through "temp_" + the target's name beside it, renamed over the
    // target once the whole file is on the disk; a new signature and modify date are given
    // first. False, logged, on failure, which leaves the target untouched and no temporary file.
    bool XsaveDriverXML (const String& path);

    //==============================================================================
    // The document.

    // Collects the names of the Lua-driver controls of all pages, each once and in ascending
    // order, into the name list the script editor offers.
    void XupdateAllUIObjectsNameList();
    // Each name followed by a line feed, as of the last update.
    const String& XgetAllUIObjectsNameList() const noexcept    { return uiObjectNameList; }

    // Gives every page's controls the document's driver ID.
    void XupdateAllIntefaceObjectLuaDriverID();
    // The definition's modify date := now.
    void XupdateDriverModifiedDate();
    void XupdateDefinitionUniqueNameAndDescription()   { definition->XupdateDefinitionUniqueNameAndDescription(); }
    void XupdateAuthorAndDate()                        { definition->XupdateAuthorAndDate(); }

    // The embedded definition.
    XLuaDeviceDriverDefinition& XgetDriverDefinition() noexcept                { return *definition; }
    const XLuaDeviceDriverDefinition& XgetDriverDefinition() const noexcept    { return *definition; }

    unsigned int XgetDriverID() const noexcept                  { return definition->XgetDefinitionID(); }
    const String& XgetDriverSignature() const noexcept          { return definition->XgetDriverSignature(); }
    const String& XgetDriverName() const noexcept               { return definition->XgetDefinitionName(); }
    const String& XgetDriverDescription() const noexcept        { return definition->XgetDefinitionDescription(); }
    const String& XgetDriverManufacturer() const noexcept       { return definition->XgetManufacturer(); }
    const String& XgetDriverVersion() const noexcept            { return definition->XgetDriverVersion(); }
    const String& XgetDriverCat1() const noexcept               { return definition->XgetDefinitionCategory1(); }
    const String& XgetDriverCat2() const noexcept               { return definition->XgetDefinitionCategory2(); }
    const String& XgetDriverAuthor() const noexcept             { return definition->XgetDriverAuthor(); }
    const String& XgetDriverCreateDate() const noexcept         { return definition->XgetDriverCreateDate(); }
    const String& XgetDriverModifiedDate() const noexcept       { return definition->XgetDriverModifyDate(); }
    const String& XgetScriptBody() const noexcept               { return definition->XgetLuaScript(); }
    uint16 XgetNumInput() const noexcept                        { return definition->XgetNumIn(); }
    uint16 XgetNumOutput() const noexcept                       { return definition->XgetNumOut(); }
    uint16 XgetNumNetInput() const noexcept                     { return definition->XgetNumNetworkIn(); }
    uint16 XgetNumNetOutput() const noexcept                    { return definition->XgetNumNetworkOut(); }
    int XgetNumberOfDeviceParameters() const noexcept           { return definition->XgetNumberOfDeviceParameters(); }
    XGenericParameterIDDescription* XgetDeviceIDParameterDescription (int index) const noexcept
    {
        return definition->XgetDeviceIDParameterDescription (index);
    }

    // Each setter stores a value that differs from the definition's (texts compared
    // case-sensitively) and then marks the document changed; an equal value changes nothing.
    void XsetDriverName (const String& text);
    void XsetDriverDescription (const String& text);
    void XsetDriverManufacturer (const String& text);
    void XsetDriverVersion (const String& text);
    void XsetDriverCat1 (const String& text);
    void XsetDriverCat2 (const String& text);
    void XsetDriverAuthor (const String& text);
    void XsetScriptBody (const String& text);
    void XsetNumInput (uint16 count);
    void XsetNumOutput (uint16 count);
    void XsetNumNetInput (uint16 count);
    void XsetNumNetOutput (uint16 count);
    // The definition ID and the control protocol ID it drives.
    void XsetDriverID (unsigned int id);

    // The definition's own; they do not mark the document changed.
    XGenericParameterIDDescription* XnewDeviceIDParameterDescription (int& index)    { return definition->XnewDeviceIDParameterDescription (index); }
    bool XdeleteDeviceIDParameterDescription (int index)                              { return definition->XdeleteDeviceIDParameterDescription (index); }

    static const String C_allowedXMLNode[1];    // "LUA_PANEL"
    static constexpr KorvelObjectID C_luaPageObjectID = 130027;
    static constexpr KorvelObjectID C_pageEditorObjectID = 220008;
    static constexpr KorvelObjectID C_scriptEditorObjectID = 220020;
    static constexpr KorvelObjectID C_definitionEditorObjectID = 220021;
    static constexpr KorvelPropertyID C_propertyAvailableUINames = (KorvelPropertyID) 203;
    static constexpr KorvelXMLType C_fileType = KorvelXMLTypeLuaDriver;

protected:
    // Only Lua pages: a page of another kind would be written under its own tag, which the
    // document does not read back.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

    // What the first page is made as; only a test changes it, to see the factory fail.
    KorvelObjectID defaultPageObjectID = C_luaPageObjectID;

private:
    // Stores through `set` when `current` differs from `value`, then marks the document changed.
    template <typename Value, typename Set>
    void xsetIfChanged (const Value& current, const Value& value, Set&& set);

    // Counted like every definition; the document is its only holder unless a caller takes a Ptr.
    const XLuaDeviceDriverDefinition::Ptr definition;
    String uiObjectNameList;

    JUCE_LEAK_DETECTOR (XLuaDriverContainer)
};
