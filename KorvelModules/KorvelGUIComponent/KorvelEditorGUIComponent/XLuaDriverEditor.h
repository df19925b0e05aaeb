#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"

/*  The definition editor of a Lua driver document (name, maker, counts, device parameters).
    Only the face its host panel works with is given here: the editor itself is a class of its
    own, made by the factory for the document, and until it is built the factory makes none.
    Message thread only, as every editor. */
class XLuaDriverEditor : public XBaseEditor
{
public:
    explicit XLuaDriverEditor (XBaseContainer* container) : XBaseEditor (container) {}
    ~XLuaDriverEditor() override = default;

    virtual void XsetEditorWidthHeight (unsigned int width, unsigned int height) = 0;
    // The editor shows the document's values again.
    virtual void XupdateUIWithContainer() = 0;

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverEditor)
};
