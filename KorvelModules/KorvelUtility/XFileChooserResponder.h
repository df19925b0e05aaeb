#pragma once

#include "KorvelJuceCoreHeader.h"

// What a file chooser asks the user for.
enum KorvelFileChooserKind : int
{
    KorvelFileChooserOpen = 0,      // an existing file to read
    KorvelFileChooserSave = 1,      // a file to write, asking before an existing one is replaced
    KorvelFileChooserDirectory = 2  // an existing directory (the pattern is "*")
};

/*  Answers file choosers instead of the user. While one is installed (XFileChooserBox::XsetResponder)
    no chooser is shown and nothing blocks: tests script the chosen files this way, as they script
    message boxes with XMessageBoxResponder. */
class XFileChooserResponder
{
public:
    virtual ~XFileChooserResponder() = default;

    // The file chosen for one chooser (title, starting folder, pattern such as "*.png"), or
    // File() for a chooser that was cancelled.
    virtual File XrespondToFileChooser (KorvelFileChooserKind kind, const String& title, const File& folder,
                                        const String& pattern) = 0;
};
