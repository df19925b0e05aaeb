#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XBaseEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverScriptEditorListener.h"

/*  The script editor of a Lua driver document, with the console of the script processor that
    runs the script against a device. Only the face its host panel works with is given here:
    the editor itself is a class of its own, made by the factory for the document, and until
    it is built the factory makes none (the panel then keeps the editor shown before). Message
    thread only, as every editor. */
class XLuaDriverScriptEditor : public XBaseEditor
{
public:
    explicit XLuaDriverScriptEditor (XBaseContainer* container) : XBaseEditor (container) {}
    ~XLuaDriverScriptEditor() override = default;

    // Each listener at most once; not owned.
    virtual void XaddScriptListener (XLuaDriverScriptEditorListener* listener) = 0;
    virtual void XremoveScriptListener (XLuaDriverScriptEditorListener* listener) = 0;

    // The script was edited while the driver ran against a device.
    virtual bool XisOnlineModifiedScript() = 0;
    // The edited script becomes the document's script.
    virtual void XapplyScriptToContainer() = 0;
    // The editor shows the document's script again.
    virtual void XupdateUIWithContainer() = 0;
    // The whole console text of the processor, as of now.
    virtual void XupdateConsoleLog (String& text) = 0;
    virtual void XsetEditorWidthHeight (unsigned int width, unsigned int height) = 0;

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverScriptEditor)
};
