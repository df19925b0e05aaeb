/*
 * Drives the script editor view through its real key handling and buttons and checks where the
 * text ends up. Online, typed text waits in the view's document until Submit hands it to the
 * recording proxy; offline, it lands in the model's raw value with each edit. The fixture's
 * xeditor builds model, connection and view in that order and keeps pointers to the model and
 * proxy, which the tests then read back. Load and Save go through a scripted chooser whose answer
 * has to be set before the button is clicked, and real files live in a temporary folder that
 * TearDown deletes.
 */
#include "KorvelJuceHeader.h"
#include "XEntryViewTestSupport.h"
#include "KorvelGUIUtility/XWidgetTestSupport.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlCTLTextEditorComponent.h"
#include "KorvelDataModel/KorvelControl/XControlCTLTextEditorComponent.h"
#include "KorvelUtility/XSystemSetting.h"

#include <gtest/gtest.h>

using namespace XControlViewTest;
using namespace XEntryViewTest;

namespace
{
    constexpr KorvelObjectID C_logicTextEditorID = 116006;

    class XGUIControlCTLTextEditorTest : public XEntryViewFixture
    {
    protected:
        // The chooser goes before the base fixture is torn down. The folder is deleted even if the
        // test did not create it; deleting a missing folder does nothing.
        void TearDown() override
        {
            chooser.reset();
            folder.deleteRecursively();
            XEntryViewFixture::TearDown();
        }

        // A script editor, 420 by 260, online through a recording proxy unless taken offline.
        XGUIControlCTLTextEditorComponent& xeditor (const String& attributes = {}, bool online = true)
        {
            // The connection is settled before the view exists, so the view's first look at the
            // model already finds it online or offline. Data and layout are then requested by
            // hand, so a test can read text, colours and bounds without pumping messages first.
            auto& entry = xentry<XControlCTLTextEditorComponent> (C_logicTextEditorID, attributes, xaddress (6), 420, 260);
            model = &entry;
            if (online)
                proxy = xconnect (entry);
            else
                xgoOffline (entry);
            auto& view = xshow (std::make_unique<XGUIControlCTLTextEditorComponent> (model), KorvelGUIRunTimeMode);
            view.XobtainDataFromModel();
            view.resized();
            return view;
        }

        // Types into the editor as the user does: through the editor's own key handling.
        static void xtype (XGUIControlCTLTextEditorComponent& view, const String& text)
        {
            // A failed ASSERT leaves only this helper, not the calling test, which would go on
            // with nothing typed.
            auto* editor = view.XgetCodeEditor();
            ASSERT_NE (editor, nullptr);
            editor->insertTextAtCaret (text);
        }

        // The file dialogs answer with this file.
        void xchoose (const File& file)
        {
            // One chooser serves the whole test: later calls change only the answer, so its list
            // of asked dialogs keeps growing from the first use on.
            if (chooser == nullptr)
                chooser = std::make_unique<XWidgetTest::XScriptedFileChooser>();
            chooser->answer = file;
        }

        // The texts the proxy was handed, in order.
        StringArray xsent() const
        {
            // Without a proxy, as in a test that only went offline, the list is empty. After
            // several xeditor calls it covers the proxy of the latest online one.
            StringArray texts;
            if (proxy != nullptr)
                for (const auto& write : proxy->writes)
                    texts.add (write.value.toString());
            return texts;
        }

        // Neither pointer owns its object. Each xeditor call moves model to the new entry, while
        // an offline call leaves proxy as it was.
        XControlCTLTextEditorComponent* model = nullptr;
        XControlBaseTest::XRecordingProxy* proxy = nullptr;
        std::unique_ptr<XWidgetTest::XScriptedFileChooser> chooser;
        // Only a free name is picked here, so parallel or aborted runs do not share files. Tests
        // that write files create the folder themselves.
        File folder { File::getSpecialLocation (File::tempDirectory).getChildFile ("script-editor-test").getNonexistentSibling() };
    };
}

TEST_F (XGUIControlCTLTextEditorTest, OnlineEditsWaitForSubmitWhichSendsTheTextOnce)
{
    auto& view = xeditor();
    ASSERT_NE (proxy, nullptr);
    auto& submit = view.XgetSubmitButton();
    EXPECT_FALSE (submit.isEnabled());
    EXPECT_EQ (submit.findColour (TextButton::buttonColourId), Colours::lightgrey);

    xtype (view, "x");
    EXPECT_TRUE (submit.isEnabled());
    EXPECT_EQ (submit.findColour (TextButton::buttonColourId), Colours::pink);
    xtype (view, "y");
    EXPECT_TRUE (xsent().isEmpty());
    GuiTestSupport::screenshot ("script-editor-pending");

    submit.triggerClick();
    // triggerClick only posts a message; the click is handled while messages are pumped, so
    // checking before this would find nothing sent.
    GuiTestSupport::pumpMessages (10);
    ASSERT_EQ (xsent().size(), 1);
    EXPECT_EQ (xsent()[0], view.XgetDocument().getAllContent());
    EXPECT_TRUE (xsent()[0].contains ("xy")) << xsent()[0];
    EXPECT_FALSE (submit.isEnabled());
    EXPECT_EQ (submit.findColour (TextButton::buttonColourId), Colours::lightgrey);
}

TEST_F (XGUIControlCTLTextEditorTest, LineBreaksTravelAsBackslashRAndComeBackAsLineBreaks)
{
    auto& view = xeditor();
    view.XgetDocument().replaceAllContent ({});
    xtype (view, "a = 1");
    view.XgetCodeEditor()->insertTextAtCaret (view.XgetDocument().getNewLineCharacters());
    xtype (view, "b = 2");
    view.XgetSubmitButton().triggerClick();
    GuiTestSupport::pumpMessages (10);
    ASSERT_EQ (xsent().size(), 1);
    // The literal holds a backslash, the letter r and a real line feed. The carriage return of the
    // typed CR LF has become two visible characters, while the line feed is sent unchanged.
    EXPECT_EQ (xsent()[0], "a = 1\\r\nb = 2");

    // A value that arrives while an edit is pending replaces it and resets Submit.
    xtype (view, "!");
    ASSERT_TRUE (view.XisModified());
    // The incoming text uses the same form as the sent one: backslash, r, line feed. The document
    // must show it as one CR LF, hence two lines and not three.
    ASSERT_TRUE (model->XupdateNetworkDSPValue (String ("x = 1\\r\ny = 2")));
    view.XcontrolComponentValueChangedHandler (model);
    EXPECT_EQ (view.XgetDocument().getAllContent(), "x = 1\r\ny = 2");
    EXPECT_EQ (view.XgetDocument().getNumLines(), 2);
    EXPECT_FALSE (view.XisModified());
    EXPECT_FALSE (view.XgetSubmitButton().isEnabled());
}

TEST_F (XGUIControlCTLTextEditorTest, OfflineEveryEditIsSentAtOnce)
{
    auto& view = xeditor ({}, false);
    ASSERT_NE (offlineModule, nullptr);

    xtype (view, "p");
    const String afterFirst = view.XgetDocument().getAllContent();
    EXPECT_TRUE (afterFirst.contains ("p"));
    EXPECT_EQ (model->XgetDSPRawValue().toString(), afterFirst);
    xtype (view, "q");
    // Makes sure the second key really changed the document; otherwise the next check could pass
    // on the value left by the first key.
    EXPECT_NE (view.XgetDocument().getAllContent(), afterFirst);
    EXPECT_EQ (model->XgetDSPRawValue().toString(), view.XgetDocument().getAllContent());
    EXPECT_FALSE (view.XgetSubmitButton().isEnabled());
    EXPECT_EQ (view.XgetSubmitButton().findColour (TextButton::buttonColourId), Colours::lightgrey);
}

TEST_F (XGUIControlCTLTextEditorTest, LayoutFollowsControllabilityAndTheLoadSetting)
{
    auto& view = xeditor ("LOAD_FILE=\"TRUE\"");
    // In the 420 by 260 view the editor keeps 2 pixels free at the sides and bottom: 2 + 416 = 418
    // and 37 + 221 = 258. The buttons sit above it, 130 wide and 5 apart, so they start at 5, 140
    // and 275.
    EXPECT_EQ (view.XgetCodeEditor()->getBounds(), Rectangle<int> (2, 37, 416, 221));
    EXPECT_EQ (view.XgetSubmitButton().getBounds(), Rectangle<int> (5, 2, 130, 30));
    EXPECT_EQ (view.XgetLoadButton().getBounds(), Rectangle<int> (140, 2, 130, 30));
    EXPECT_EQ (view.XgetSaveButton().getBounds(), Rectangle<int> (275, 2, 130, 30));
    EXPECT_TRUE (view.XgetLoadButton().isVisible());

    // Without loads from files Submit and Save keep their places: online edits can be submitted.
    auto& noLoad = xeditor ("LOAD_FILE=\"FALSE\"");
    EXPECT_FALSE (noLoad.XgetLoadButton().isVisible());
    EXPECT_TRUE (noLoad.XgetSubmitButton().isVisible());
    EXPECT_EQ (noLoad.XgetSubmitButton().getBounds(), Rectangle<int> (5, 2, 130, 30));
    EXPECT_EQ (noLoad.XgetSaveButton().getBounds(), Rectangle<int> (275, 2, 130, 30));
    xtype (noLoad, "z");
    noLoad.XgetSubmitButton().triggerClick();
    GuiTestSupport::pumpMessages (10);
    // This counts the writes to the second editor's proxy, as the second xeditor call replaced the
    // pointer.
    EXPECT_EQ (xsent().size(), 1);

    auto& locked = xeditor ("LOAD_FILE=\"TRUE\" NON_CONTROLLABLE=\"TRUE\"");
    EXPECT_FALSE (locked.XgetCodeEditor()->isEnabled());
    // With the button row gone the editor moves up from 37 to 2 and grows from 221 to 255 high.
    EXPECT_EQ (locked.XgetCodeEditor()->getBounds(), Rectangle<int> (2, 2, 416, 255));
    EXPECT_FALSE (locked.XgetSubmitButton().isVisible());
    EXPECT_FALSE (locked.XgetLoadButton().isVisible());
}

TEST_F (XGUIControlCTLTextEditorTest, LoadingReplacesTheTextAndAnEmptyFileChangesNothing)
{
    ASSERT_TRUE (folder.createDirectory());
    auto& view = xeditor ("LOAD_FILE=\"TRUE\"");
    ASSERT_TRUE (model->XupdateNetworkDSPValue (String ("old")));
    view.XcontrolComponentValueChangedHandler (model);
    // Clears what the set-up may have written, so that the empty list at the end speaks for the
    // two loads alone.
    proxy->writes.clear();
    ASSERT_FALSE (view.XisModified());

    const File empty = folder.getChildFile ("empty.lua");
    ASSERT_TRUE (empty.replaceWithText ({}));
    xchoose (empty);
    view.XgetLoadButton().triggerClick();
    GuiTestSupport::pumpMessages (10);
    EXPECT_EQ (view.XgetDocument().getAllContent(), "old");
    EXPECT_FALSE (view.XisModified());
    // The chooser records title, filter and kind of dialog as one text, so this also proves that a
    // single dialog was opened. The folder is remembered although the file had nothing to load.
    EXPECT_EQ (chooser->asked, StringArray ("Select Lua Script file *.lua open"));
    EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, folder);

    const File script = folder.getChildFile ("script.lua");
    ASSERT_TRUE (script.replaceWithText ("print (1)\r\nprint (2)"));
    xchoose (script);
    view.XgetLoadButton().triggerClick();
    GuiTestSupport::pumpMessages (10);
    EXPECT_EQ (view.XgetDocument().getAllContent(), "print (1)\r\nprint (2)");
    // A loaded script counts as an edit: online it is pending and reaches the proxy only through
    // Submit.
    EXPECT_TRUE (view.XisModified());
    EXPECT_TRUE (xsent().isEmpty());
}

TEST_F (XGUIControlCTLTextEditorTest, SavingReplacesTheFileThroughATemporaryOne)
{
    ASSERT_TRUE (folder.createDirectory());
    auto& view = xeditor();
    view.XgetDocument().replaceAllContent ("one\r\ntwo");

    const File target = folder.getChildFile ("saved.lua");
    ASSERT_TRUE (target.replaceWithText ("previous script"));
    xchoose (target);
    view.XgetSaveButton().triggerClick();
    GuiTestSupport::pumpMessages (10);

    EXPECT_EQ (chooser->asked, StringArray ("Select the file to save the diagnostic report. *.lua save"));
    MemoryBlock saved;
    // Reads the raw bytes, so the line break must be a true CR LF in the file and not the
    // backslash form used for sending.
    ASSERT_TRUE (target.loadFileAsData (saved));
    EXPECT_EQ (saved.toString(), "one\r\ntwo");
    // One file in the folder means that the temporary file is gone and the target was replaced,
    // not joined by a second one.
    EXPECT_EQ (folder.getNumberOfChildFiles (File::findFiles), 1);

    // A folder that cannot take the file leaves everything as it was.
    const File missing = folder.getChildFile ("no-such-folder").getChildFile ("x.lua");
    // The parent folder does not exist, so nothing can be written there; the failed save must
    // neither create the file nor touch the document.
    xchoose (missing);
    view.XgetSaveButton().triggerClick();
    GuiTestSupport::pumpMessages (10);
    EXPECT_FALSE (missing.exists());
    EXPECT_EQ (view.XgetDocument().getAllContent(), "one\r\ntwo");
}
