#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"

/*  The document of one Lua device driver: its user-interface pages, on which the driver's author
    lays out the controls that the driver's script knows by name. Controls of the Taldor kind may
    be placed on those pages. */
class XLuaDriverContainer : public XNamedContainer
{
public:
    XLuaDriverContainer();
    ~XLuaDriverContainer() override;

    // The document's first page, "Page 1", made by the factory and added; null when the factory
    // makes none.
    XBaseObject* XcreateDefaultChild() override;

    // Collects the names of the Lua-driver controls of all pages, each once and in ascending
    // order, into the name list the script editor offers.
    void XupdateAllUIObjectsNameList();
    // Each name followed by a line feed, as of the last update.
    const String& XgetAllUIObjectsNameList() const noexcept    { return uiObjectNameList; }

    static constexpr KorvelObjectID C_luaPageObjectID = 130027;

protected:
    // What the first page is made as; only a test changes it, to see the factory fail.
    KorvelObjectID defaultPageObjectID = C_luaPageObjectID;

private:
    String uiObjectNameList;

    JUCE_LEAK_DETECTOR (XLuaDriverContainer)
};
