#pragma once

#include "KorvelJuceHeader.h"

/*  What the views need of an editor: the display component that lies over all its views, in
    container coordinates, to which the resize thumbs of the selected views are added. A view
    recognises an editor by this class (its container is an editor when the container object is
    one); the run-time page display is not an editor, so its views never get thumbs. */
class XBaseEditor
{
public:
    virtual ~XBaseEditor() = default;

    virtual Component* XgetEditorDisplayComponent() = 0;
};
