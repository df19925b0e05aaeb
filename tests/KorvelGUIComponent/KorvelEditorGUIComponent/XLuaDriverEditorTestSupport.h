#pragma once

#include "XEditorTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelDataModel/KorvelContainer/XLuaDriverContainer.h"
#include "KorvelDataModel/XTaldorDSPDeviceTestSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XLuaDriverScriptEditor.h"
#include "KorvelID/XGenericParameterIDDescription.h"
#include <optional>

/*  The Lua driver editors over a driver document of the test's own, shown in the fixture's
    window, with a data folder of the test's own for the drivers it installs in the library. */
namespace XLuaDriverEditorTest
{
    constexpr KorvelObjectID C_documentID = 130026;

    class XLuaDriverEditorFixture : public XEditorTest::XEditorFixture
    {
    protected:
        void SetUp() override
        {
            XEditorTest::XEditorFixture::SetUp();
            if (IsSkipped() || HasFatalFailure())
                return;
            dataFolder.emplace();
            window.setBounds (C_windowX, C_windowY, C_wideWindowWidth, C_tallWindowHeight);
        }

        void TearDown() override
        {
            XEditorTest::XEditorFixture::TearDown();
            dataFolder.reset();
        }

        // A driver document with the ID and `parameters` device parameters named "P0", "P1" ...
        XLuaDriverContainer& xdocument (unsigned int id = 4500301, int parameters = 0)
        {
            auto& document = xmakeModel<XLuaDriverContainer> (C_documentID);
            document.XsetDriverID (id);
            document.XsetDriverName ("Driver" + String (id));
            document.XsetDriverDescription ("Description" + String (id));
            for (int i = 0; i < parameters; ++i)
            {
                int index = -1;
                document.XnewDeviceIDParameterDescription (index)->XsetName ("P" + String (i));
            }
            document.XsetModifiedState (false);
            return document;
        }

        // A driver installed in the library from its cache file, as the designer installs one,
        // with this name and description.
        void xinstallDriver (unsigned int id, const String& name, const String& description)
        {
            auto& document = xmakeModel<XLuaDriverContainer> (C_documentID);
            document.XsetDriverID (id);
            document.XsetDriverName (name);
            document.XsetDriverDescription (description);
            const String file = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id);
            File (file).getParentDirectory().createDirectory();
            ASSERT_TRUE (document.XsaveDriverXML (file));
            String errors;
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreloadDeviceAndDriverFromLocallyInstalledList ({ id }, errors)) << errors;
        }

        // The editor the factory makes for the document, shown in the window and given the
        // space the hosting panel offers.
        template <typename Editor>
        Editor& xshowEditor (XLuaDriverContainer& document, KorvelObjectID id, int width, int height)
        {
            auto& editor = xmakeEditor<Editor> (id, document);
            xshow (editor, { 0, 0, C_wideWindowWidth, C_tallWindowHeight });
            editor.XsetEditorWidthHeight ((unsigned int) width, (unsigned int) height);
            GuiTestSupport::pumpMessages (30);
            return editor;
        }

        // Types into a component as a user does: it takes the focus, the text comes as real key
        // events, then the key (an xdotool key name; empty: none) is pressed.
        static bool xtypeIn (Component& target, const String& text, const String& endKey = "Return", bool replace = true)
        {
            if (! GuiTestSupport::takeFocus (target))
                return false;
            if (auto* field = dynamic_cast<TextEditor*> (&target); field != nullptr && replace)
                field->selectAll();
            bool ok = text.isEmpty() || GuiTestSupport::runXdotool ({ "type", "--delay", "15", text });
            // On a loaded machine the typed keys reach the field late: the end key must come after
            // them, and what it does must have happened before the caller looks.
            ok = ok && GuiTestSupport::awaitKeysHandled();
            if (endKey.isNotEmpty())
                ok = ok && GuiTestSupport::runXdotool ({ "key", endKey }) && GuiTestSupport::awaitKeysHandled();
            return ok;
        }

        static bool xpress (Button& button)
        {
            return xclick (button.localPointToGlobal (button.getLocalBounds().getCentre()));
        }

        // A pixel of a screenshot at a point in the component's own coordinates.
        static uint32 xpixelIn (const Image& screen, Component& component, Point<int> local)
        {
            const auto at = component.localPointToGlobal (local);
            return GuiTestSupport::pixelAt (screen, at.x, at.y);
        }

        static constexpr int C_wideWindowWidth = 820;
        static constexpr int C_tallWindowHeight = 740;

        std::optional<XTaldorDSPDeviceTest::DataFolder> dataFolder;
    };
}
