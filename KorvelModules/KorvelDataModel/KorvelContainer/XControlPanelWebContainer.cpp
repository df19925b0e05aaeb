#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelWebContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"
#include "KorvelDataModel/KorvelContainer/XDisplayOrder.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingWebBrowserComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

// A web page has no page file of its own: it is saved inside its owner.
const XControlPanelContainer::XPanelKindValues XControlPanelWebContainer::C_kindValues
    { "WEB_PANEL", KorvelXMLTypeNone, 6, "XControlPanelWebContainer" };

namespace
{
    const char* const C_webStyleSheets[] = { "XHome", "XSlider", "XLabel", "XButton", "XMeter", "XImage",
                                             "XOption", "XTextDial", "XPresetButton", "XRectangle", "XLed" };
    const char* const C_webScripts[] = { "XSlider", "XLabel", "XButton", "XMeter", "XImage",
                                         "XOption", "XTextDial", "XPresetButton", "XRectangle", "XLed" };

    const String C_webLogPrefix ("XControlPanelWebContainer::XgenerateContainerWebFiles: ");

    // Page and application names are the user's texts: inside the HTML they stay text.
    String xhtmlText (const String& text)
    {
        return XXMLUtility::XconvertTextForXML (text);
    }

    // Deletes the file when it is there and creates it anew, empty, with its folders. A file that
    // cannot be deleted is never appended to.
    bool xcreateWebFile (const File& file)
    {
        if (file.exists() && ! file.deleteFile())
            return false;

        return file.getParentDirectory().createDirectory().wasOk()
            && XUtility::XcreateNewFile (file, false)
            && file.existsAsFile();
    }

    // The streams are buffered, so a full disk shows only when the buffer goes out, and then
    // possibly as a short write that the stream's status does not record: the file must hold
    // every byte the stream took.
    bool xflushWebFile (FileOutputStream& stream)
    {
        stream.flush();
        return stream.getStatus().wasOk() && stream.getFile().getSize() == stream.getPosition();
    }
}

XControlPanelWebContainer::XControlPanelWebContainer() = default;

XControlPanelWebContainer::~XControlPanelWebContainer() = default;

bool XControlPanelWebContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdatePanelXML (stream, first, second, third, C_kindValues);
}

bool XControlPanelWebContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return xallowComponentPaste (allowedContainerMask, C_kindValues);
}

//==============================================================================
bool XControlPanelWebContainer::XgenerateContainerWebFiles (XWebControlMap& controlMap, int& pageIndex,
                                                            StringArray& exportedPages, KorvelResultStatus& status,
                                                            String& message)
{
    const String dataFolder = XSystemSetting::XgetInstance()->systemDataFolder.XgetCopy();
    if (! File::isAbsolutePath (dataFolder))
    {
        XLogger::Xlog (XLogLevelError, C_webLogPrefix + "Cannot create web files. Web Panel NOT saved!");
        return false;
    }

    return XgenerateContainerWebFiles (File (dataFolder).getChildFile (C_webFolderName), controlMap, pageIndex, exportedPages,
                                       status, message);
}

bool XControlPanelWebContainer::XgenerateContainerWebFiles (const File& webFolder, XWebControlMap& controlMap, int& pageIndex,
                                                            StringArray& exportedPages, KorvelResultStatus& status,
                                                            String& message)
{
    const String& pageName = XgetComponentName();
    const String fileName = XUtility::XconvertStringToWebString (pageName);

    if (fileName.isEmpty())
    {
        XLogger::Xlog (XLogLevelError, C_webLogPrefix + "Web page name is null or empty string. Web Panel NOT saved!");
        return false;
    }

    // Two pages of one run whose names map to one file name would leave only the second: the
    // user is told to rename one of them instead.
    for (const auto& earlier : exportedPages)
    {
        if (XUtility::XconvertStringToWebString (earlier) != fileName)
            continue;

        const String problem = "Web pages \"" + earlier + "\" and \"" + pageName + "\" are both exported as \""
                               + fileName + ".html\". Please rename one of them.";
        status = KorvelResultStatusError;
        message << "\n" << problem;
        XLogger::Xlog (XLogLevelError, C_webLogPrefix + problem + " Web Panel NOT saved!");
        return false;
    }

    const File pageFile = webFolder.getChildFile (fileName + ".html");
    const File scriptFile = webFolder.getChildFile (C_scriptFolderName)
                                     .getChildFile (C_objectListFilePrefix + String (pageIndex) + ".js");

    try
    {
        std::unique_ptr<FileOutputStream> page, script;

        if (xcreateWebFile (pageFile) && xcreateWebFile (scriptFile))
        {
            page = std::make_unique<FileOutputStream> (pageFile, C_webFileBufferSize);
            script = std::make_unique<FileOutputStream> (scriptFile, C_webFileBufferSize);
        }

        if (page == nullptr || script == nullptr || ! page->openedOk() || ! script->openedOk())
        {
            XLogger::Xlog (XLogLevelError, C_webLogPrefix + "Cannot create web files. Web Panel NOT saved!");
            return false;
        }

        // Both files stay as far as they were written when a write or an element fails.
        if (! xwriteWebFiles (*page, *script, controlMap, pageIndex))
            return false;
    }
    catch (...)
    {
        XLogger::Xlog (XLogLevelError, C_webLogPrefix + "Exception detected");
        return false;
    }

    exportedPages.add (pageName);
    ++pageIndex;
    return true;
}

bool XControlPanelWebContainer::xwriteWebFiles (FileOutputStream& page, FileOutputStream& script,
                                                XWebControlMap& controlMap, int& pageIndex)
{
    const String pageName = xhtmlText (XgetComponentName());
    const String index (pageIndex);

    String head;
    head << "<!DOCTYPE html>\n"
         << "<html lang=\"en\">\n"
         << "<head>\n"
         << "<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; maximum-scale=1.0;\">\n"
         << "<title>" << xhtmlText (XOem::XgetOemName()) << " Web Control - " << pageName << "</title>\n";

    for (const auto* sheet : C_webStyleSheets)
        head << "<link rel=\"stylesheet\" href=\"styles/" << sheet << ".css\" type=\"text/css\" />\n";

    head << "<script src=\"javascript/XBaseCore.js\"> </script>\n"
         << "<script src=\"javascript/" << C_objectListFilePrefix << index << ".js\"> </script>\n";

    for (const auto* name : C_webScripts)
        head << "<script src=\"javascript/" << name << ".js\"> </script>\n";

    head << "</head>\n"
         << "<body bgcolor=\"black\" onload=\"XscreenInit()\">\n"
         << "<div class=\"XPageHeader\">\n"
         << "Page - " << pageName << "\n"
         << "</div>\n"
         << "<input class=\"XHomeButton\" type=\"button\" value=\"Home\" onClick=\"window.location='index.html'\">\n"
         << "<div>\n";

    String scriptHead;
    scriptHead << "var G_pageIndex = " << index << ";\n"
               << "var G_objectList = new Array(" << XgetNumberOfChild() << ");\n"
               << "function XscreenInit()\n"
               << "{\n";

    if (! XXMLUtility::XappendText (&page, head) || ! XXMLUtility::XappendText (&script, scriptHead))
    {
        XLogger::Xlog (XLogLevelError, C_webLogPrefix + "Error writing web files. Web Panel NOT saved!");
        return false;
    }

    int objectIndex = 0;
    if (! xwriteElementWebFiles (page, script, controlMap, pageIndex, objectIndex))
        return false;

    String tail;
    if (objectIndex < 1)
    {
        tail << "<div class=\"XMessage\">\n"
             << "<p>No control object defined!</p></div>\n"
             << "<div class=\"XMessage\">\n"
             << "<p>Please use \"" << xhtmlText (XSystemSetting::XgetInstance()->applicationName)
             << "\" to setup web control page</p></div>\n";
    }
    tail << "</div>\n"
         << "</body>\n"
         << "</html>\n";

    const bool written = XXMLUtility::XappendText (&script, "XobjectListInit();\n}\n")
                      && XXMLUtility::XappendText (&page, tail);

    if (! written || ! xflushWebFile (page) || ! xflushWebFile (script))
    {
        XLogger::Xlog (XLogLevelError, C_webLogPrefix + "Error writing web files. Web Panel NOT saved!");
        return false;
    }

    return true;
}

bool XControlPanelWebContainer::xvisitElementsInDisplayOrder (const std::function<bool (XSizableComponent&)>& visit)
{
    XreArrangeChildDisplayOrder();

    for (auto* child : XDisplayOrder::XgetChildrenInDisplayOrder (*this))
        if (auto* element = dynamic_cast<XSizableComponent*> (child))
            if (! visit (*element))
                return false;

    return true;
}

bool XControlPanelWebContainer::xwriteElementWebFiles (FileOutputStream& page, FileOutputStream& script,
                                                       XWebControlMap& controlMap, int& pageIndex, int& objectIndex)
{
    return xvisitElementsInDisplayOrder ([&] (XSizableComponent& element)
    {
        // The web view has no web form: its bare geometry lines, outside an object entry, would
        // only break the page's script.
        if (dynamic_cast<XDrawingWebBrowserComponent*> (&element) != nullptr)
            return true;

        if (element.XgenerateWebFiles (&page, &script, controlMap, pageIndex, objectIndex))
            return true;

        XLogger::Xlog (XLogLevelError, C_webLogPrefix + "Error writing web object "
                                           + String (element.XgetComponentID()) + ". Web Panel NOT saved!");
        return false;
    });
}

bool XControlPanelWebContainer::XgenerateContainerWebConfigFiles (FileOutputStream* configStream,
                                                                  XWebControlMap& controlMap)
{
    return xvisitElementsInDisplayOrder ([&] (XSizableComponent& element)
    {
        return element.XgenerateWebConfigFiles (configStream, controlMap);
    });
}
