#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"

/*  A page that a site master serves from its built-in web server. It holds no data beyond the
    page base; what it adds is its export: one HTML file and one JavaScript object list per
    page, into which each element writes its piece, and afterwards the device-side lines of the
    web-server configuration, one per parameter bound on the pages of the run.

    One export run walks the web pages of a site master in order with one control map, one
    running page index and one list of the pages written so far; the caller creates the three
    empty and frees what is left in the map at the end. A web page has no page file of its own:
    it is saved inside its owner. */
class XControlPanelWebContainer : public XControlPanelContainer
{
public:
    XControlPanelWebContainer();
    ~XControlPanelWebContainer() override;

    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;

    // Writes the page's HTML file "web/<name>.html" and its object list
    // "web/javascript/XObjectList_<page index>.js" in the data folder, and on success adds the
    // page's name to `exportedPages` and increases the page index. A page whose file name is
    // that of a page already written in this run is refused: `status` becomes an error and a
    // line naming both pages is appended to `message`, and nothing is written.
    bool XgenerateContainerWebFiles (XWebControlMap& controlMap, int& pageIndex, StringArray& exportedPages,
                                     KorvelResultStatus& status, String& message);
    // The same into `webFolder` ("<name>.html" and "javascript/XObjectList_<page index>.js"
    // there): a site master compiles into a folder of its own, so that the files another one
    // compiles never replace those its push is still sending.
    bool XgenerateContainerWebFiles (const File& webFolder, XWebControlMap& controlMap, int& pageIndex,
                                     StringArray& exportedPages, KorvelResultStatus& status, String& message);
    // Lets every element write its device-side configuration lines to the caller's open stream.
    bool XgenerateContainerWebConfigFiles (FileOutputStream* configStream, XWebControlMap& controlMap);

    static const XPanelKindValues C_kindValues;

    static constexpr const char* C_webFolderName = "web";
    static constexpr const char* C_scriptFolderName = "javascript";
    static constexpr const char* C_objectListFilePrefix = "XObjectList_";
    static constexpr int C_webFileBufferSize = 32768;

private:
    // Renumbers the display order and calls `visit` for each element in it (children that are
    // no sizable components are skipped); false at the first element it refuses.
    bool xvisitElementsInDisplayOrder (const std::function<bool (XSizableComponent&)>& visit);
    // The element pass, in display order; false at the first writer that fails.
    bool xwriteElementWebFiles (FileOutputStream& page, FileOutputStream& script, XWebControlMap& controlMap,
                                int& pageIndex, int& objectIndex);
    // The page's own rows around the elements; false at the first failed write.
    bool xwriteWebFiles (FileOutputStream& page, FileOutputStream& script, XWebControlMap& controlMap, int& pageIndex);

    JUCE_LEAK_DETECTOR (XControlPanelWebContainer)
};
