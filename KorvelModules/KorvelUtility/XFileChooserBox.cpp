#include "KorvelJuceHeader.h"
#include "KorvelUtility/XFileChooserBox.h"

XFileChooserResponder* XFileChooserBox::C_responder = nullptr;

void XFileChooserBox::XsetResponder (XFileChooserResponder* responder) noexcept
{
    C_responder = responder;
}

File XFileChooserBox::XbrowseForFileToOpen (const String& title, const File& folder, const String& pattern)
{
    return xbrowse (KorvelFileChooserOpen, title, folder, pattern);
}

File XFileChooserBox::XbrowseForFileToSave (const String& title, const File& folder, const String& pattern)
{
    return xbrowse (KorvelFileChooserSave, title, folder, pattern);
}

File XFileChooserBox::XbrowseForDirectory (const String& title, const File& folder)
{
    return xbrowse (KorvelFileChooserDirectory, title, folder, "*");
}

File XFileChooserBox::xbrowse (KorvelFileChooserKind kind, const String& title, const File& folder, const String& pattern)
{
    if (C_responder != nullptr)
        return C_responder->XrespondToFileChooser (kind, title, folder, pattern);

    FileChooser chooser (title, folder, pattern, true);
    if (kind == KorvelFileChooserSave)
        return chooser.browseForFileToSave (true) ? chooser.getResult() : File();
    if (kind == KorvelFileChooserDirectory)
        return chooser.browseForDirectory() ? chooser.getResult() : File();
    return chooser.browseForFileToOpen() ? chooser.getResult() : File();
}
