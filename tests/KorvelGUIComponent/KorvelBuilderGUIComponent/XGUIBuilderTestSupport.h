#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderComponentListener.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/KorvelGUIUtility/XTextEditor.h"
#include "support/GuiTestSupport.h"
#include <gtest/gtest.h>
#include <memory>

/*  The protocol builder's widgets as the protocol editor screen holds them: in a window on the
    display, with the screen's parameter and table lists, every message box answered Ok and
    recorded, every widget event counted. Message thread only. */
namespace buildertest
{
    // Answers every box with its first button and keeps its text.
    class XBoxes : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String& text) override
        {
            texts.add (text);
            return true;
        }
        StringArray texts;
    };

    // Counts each of the four events.
    class XEvents : public XGUIBuilderComponentListener
    {
    public:
        void XguiBuilderComponentResized() override                 { ++resized; }
        void XguiBuilderComponentNameChanged() override             { ++nameChanged; }
        void XguiBuilderParameterIDDefaultValueChanged() override   { ++defaultChanged; }
        void XguiBuilderMessageCheckSumStatusChanged() override     { ++checkSumChanged; }
        int resized = 0, nameChanged = 0, defaultChanged = 0, checkSumChanged = 0;
    };

    // The lists the protocol editor screen keeps and hands to its widgets.
    struct XProtocolLists
    {
        OwnedArray<XGenericParameterIDDescription> owned;
        Array<int> keyIDs, deviceIDs, tableIDs;
        Array<XGenericParameterIDDescription*> keys, devices;

        XGenericParameterIDDescription* xaddKey (int id, KorvelGenericParamType type, const String& name, const String& value)
        {
            auto* key = xmake (id, type, name, value);
            keys.add (key);
            keyIDs.add (id);
            return key;
        }

        XGenericParameterIDDescription* xaddDevice (int id, KorvelGenericParamType type, const String& name, const String& value)
        {
            auto* parameter = xmake (id, type, name, value);
            devices.add (parameter);
            deviceIDs.add (id);
            return parameter;
        }

        void xremoveLastKey()
        {
            keys.removeLast();
            keyIDs.removeLast();
        }

    private:
        XGenericParameterIDDescription* xmake (int id, KorvelGenericParamType type, const String& name, const String& value)
        {
            auto* parameter = owned.add (new XGenericParameterIDDescription());
            parameter->XsetID (id);
            parameter->XsetDataType (type);
            parameter->XsetName (name);
            parameter->XsetDefaultValue (value);
            return parameter;
        }
    };

    // The window the widgets stand in: white, so that a widget's own colours show in a screenshot.
    class XHostWindow : public Component
    {
    public:
        void paint (Graphics& g) override    { g.fillAll (Colours::white); }
    };

    class XBuilderFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PALVET_REQUIRE_DISPLAY();
            XGUIConstant::XinitializeConstant();
            XMessageBox::XsetResponder (&boxes);
            host.setBounds (20, 20, 1400, 700);
            host.addToDesktop (0);
            host.setVisible (true);
            ASSERT_TRUE (GuiTestSupport::pumpUntil ([this] { return host.isShowing() && host.getPeer() != nullptr; }));
        }

        void TearDown() override
        {
            host.removeAllChildren();
            if (host.isOnDesktop())
                host.removeFromDesktop();
            XMessageBox::XsetResponder (nullptr);
        }

        // Puts the widget into the window at the position.
        void xshow (Component& widget, int x = 10, int y = 10)
        {
            widget.setTopLeftPosition (x, y);
            host.addAndMakeVisible (widget);
            GuiTestSupport::pumpMessages (20);
        }

        // A real left click in the middle of the component; the messages it leaves are handled.
        static bool xclick (Component& component)
        {
            const auto centre = component.localPointToGlobal (component.getLocalBounds().getCentre());
            if (! GuiTestSupport::runXdotool ({ "mousemove", String (centre.x), String (centre.y), "click", "1" }))
                return false;
            const auto source = Desktop::getInstance().getMainMouseSource();
            // The press and the release have both been seen at the place of the click.
            return GuiTestSupport::pumpUntil ([&] { return source.getScreenPosition().roundToInt() == centre
                                                         && ! source.getCurrentModifiers().isAnyMouseButtonDown(); })
                && GuiTestSupport::pumpPosted();
        }

        // The user clicks into the editor with the real pointer, types the text over its
        // selection on the real keyboard and presses the key (an xdotool key name).
        bool xtypeInto (TextEditor& editor, const String& text, const String& key = "Return")
        {
            // Without --sync: xdotool waits for the pointer to move, and it may stand there already.
            const auto centre = editor.localPointToGlobal (editor.getLocalBounds().getCentre());
            if (! GuiTestSupport::runXdotool ({ "mousemove", String (centre.x), String (centre.y), "click", "1" })
                || ! GuiTestSupport::takeFocus (editor))
                return false;
            // The click's release may still be on its way and would drop the selection.
            const auto source = Desktop::getInstance().getMainMouseSource();
            if (! GuiTestSupport::pumpUntil ([&] { return ! source.isDragging() && ! source.getCurrentModifiers().isAnyMouseButtonDown(); })
                || ! GuiTestSupport::pumpPosted())
                return false;
            GuiTestSupport::pumpMessages (2 * XTextEditor::C_highlightDelayMs);
            editor.selectAll();
            if (editor.getHighlightedRegion().getLength() != editor.getTotalNumChars())
                return false;
            // An empty text deletes the selection; "--" lets a text start with a minus sign.
            bool ok = text.isEmpty() ? GuiTestSupport::runXdotool ({ "key", "BackSpace" })
                                     : GuiTestSupport::runXdotool ({ "type", "--delay", "10", "--", text });
            ok = ok && GuiTestSupport::pumpUntil ([&] { return editor.getText() == text; });
            if (! ok)
                ADD_FAILURE() << "the editor shows \"" << editor.getText() << "\" after typing \"" << text << "\"";
            ok = ok && GuiTestSupport::runXdotool ({ "key", key });
            return xawaitKeysHandled() && ok;
        }

        static bool xawaitKeysHandled()
        {
            return GuiTestSupport::awaitKeysHandled();
        }

        // The user picks an item of a combo box (popup menus take no click without a window
        // manager): the box tells its listeners as a pick does, then the posted messages run.
        static void xchoose (ComboBox& box, int itemID)
        {
            box.setSelectedId (itemID, sendNotificationSync);
            GuiTestSupport::pumpPosted();
        }

        // A pixel of the component's snapshot, as 0xAARRGGBB.
        static uint32 xpixel (Component& component, int x, int y)
        {
            return GuiTestSupport::pixelAt (GuiTestSupport::snapshot (component), x, y);
        }

        static uint32 xargb (Colour colour)     { return colour.getARGB(); }

        XBoxes boxes;
        XEvents events;
        XProtocolLists lists;
        XHostWindow host;
    };
}
