#pragma once

#include "KorvelJuceCoreHeader.h"
#include "KorvelUtility/XFileChooserResponder.h"

/*  The program's one way of asking the user for a file: the system's native chooser, with no
    owning component, blocking on the message thread until the user has chosen. When a responder
    is installed it answers in place of the user and no chooser appears. */
class XFileChooserBox
{
public:
    XFileChooserBox() = delete;

    // An existing file to read; File() when the user cancelled.
    static File XbrowseForFileToOpen (const String& title, const File& folder, const String& pattern);

    // A file to write, the user asked before an existing file is replaced; File() when the user
    // cancelled.
    static File XbrowseForFileToSave (const String& title, const File& folder, const String& pattern);

    // An existing directory; File() when the user cancelled.
    static File XbrowseForDirectory (const String& title, const File& folder);

    // Installs the responder that answers from now on (null shows real choosers again). Not owned.
    static void XsetResponder (XFileChooserResponder* responder) noexcept;

private:
    static File xbrowse (KorvelFileChooserKind kind, const String& title, const File& folder, const String& pattern);

    static XFileChooserResponder* C_responder;
};
