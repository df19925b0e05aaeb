/*
 * Drives button views through the installed dialog provider and checks what each dialog's answer
 * does to the control, the preset list or the page's requests. The dialog tests share one path:
 * build a model, show a view of it, trigger a popup action or a property update, wait for a modal
 * component, answer it and wait until nothing is modal. Each dialog is reached through its
 * XgetInstance, so test and view work on the same object, and the fixture clears these instances
 * after every test. Waiting at each step matters, because opening, typing and closing take effect
 * through the message loop.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlButtonComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleControlDialogProvider.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyControlConfigScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyScreen.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleGenericControlScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNativeControlStringDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNewPresetDialog.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelGUIComponent/XControlViewTestSupport.h"
#include "support/FakeProjectContainer.h"
#include <functional>
#include <memory>

using namespace XControlViewTest;

// The installed provider gives the control views the real tool dialogs, and the views act on
// their answers. Each dialog that the provider hands out has its case here.
namespace XConsoleControlDialogProviderTest
{
    constexpr KorvelObjectID C_presetListObjectID = 78100;
    constexpr int C_createNewPresetAction = 401;
    constexpr int C_create3rdPartyNameAction = 96;
    constexpr int C_nativeControlStringAction = 99;
    // One property serves two dialogs: the type of the control's first parameter decides whether
    // the generic or the 3rd-party one opens.
    constexpr KorvelPropertyID C_detailConfigProperty = static_cast<KorvelPropertyID> (146);

    // A project with a real preset list.
    class XPresetProject : public korveltest::FakeProjectContainer
    {
    public:
        // The cast leaves `presets` null if the factory gives nothing or an object of another
        // type, which is why the test asserts on it before use.
        XPresetProject()
            : presets (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (C_presetListObjectID, nullptr, nullptr)))
        {
        }
        // The project keeps ownership; callers get a bare pointer that is valid only as long as
        // the project lives.
        XProjectPresetContainer* XgetProjectPresetContainer() override    { return presets.get(); }
        std::unique_ptr<XProjectPresetContainer> presets;
    };

    // A button view whose control belongs to the project.
    class XPresetButtonView : public XGUIControlButtonComponent
    {
    public:
        XPresetButtonView (XComponent* model, XProjectContainer* owner) : XGUIControlButtonComponent (model), project (owner) {}
        XProjectContainer* xgetProject() const override    { return project; }
        // Not owned. The project has to outlive the view, so a test with a local project must
        // destroy its views first.
        XProjectContainer* project;
    };

    class XProviderTest : public XControlViewFixture
    {
    protected:
        void SetUp() override
        {
            XControlViewFixture::SetUp();
            // A skip in the base SetUp returns only from that function, so it has to be asked for
            // here before the provider is installed.
            if (IsSkipped())
                return;
            XConsoleControlDialogProvider::XinstallProvider();
        }

        void TearDown() override
        {
            // Runs even after a skipped SetUp, and after a test that removed the provider itself,
            // so the calls below must cope with nothing being installed or created.
            XControlViewFixture::TearDown();
            XConsoleControlDialogProvider::XremoveProvider();
            // Clearing the instances keeps a dialog that one test has used from being met by the
            // next.
            XConsoleNewPresetDialog::XclearInstance();
            XConsole3rdPartyDialog::XclearInstance();
            XConsoleGenericControlDialog::XclearInstance();
            XConsole3rdPartyControlConfigDialog::XclearInstance();
            XConsoleNativeControlStringDialog::XclearInstance();
        }

        // Types the text into the editor as the user does (its text selected first) and presses Return.
        static void xenter (TextEditor& editor, const String& text)
        {
            // A failing ASSERT leaves only this helper and the calling test goes on, so later
            // checks may then fail as a consequence.
            ASSERT_TRUE (GuiTestSupport::takeFocus (editor));
            // Without the selection the typed text would be inserted into the old address instead
            // of replacing it.
            editor.selectAll();
            GuiTestSupport::typeText (editor, text);
            GuiTestSupport::pressKey (editor, KeyPress (KeyPress::returnKey));
            ASSERT_TRUE (GuiTestSupport::pumpPosted());
        }

        // False means that a dialog was still modal when the waiting ended, so callers must assert
        // on the result.
        static bool xclosed()
        {
            return GuiTestSupport::pumpUntil ([] { return Component::getCurrentlyModalComponent() == nullptr; });
        }

        // Gives the modal component, or null if none appeared in time. That component is the
        // parent around the dialog, not the dialog itself, so the tests compare with isParentOf.
        static Component* xshownDialog()
        {
            return GuiTestSupport::pumpUntil ([] { return Component::getCurrentlyModalComponent() != nullptr; })
                       ? Component::getCurrentlyModalComponent() : nullptr;
        }
    };
}

using namespace XConsoleControlDialogProviderTest;

TEST_F (XProviderTest, TheInstalledProviderIsTheOneInUseUntilRemoved)
{
    auto* installed = XControlDialogProvider::XgetInstance();
    ASSERT_NE (dynamic_cast<XConsoleControlDialogProvider*> (installed), nullptr);
    // A second install must keep the provider that is there; replacing it would leave `installed`
    // and any other holder with a stale pointer.
    XConsoleControlDialogProvider::XinstallProvider();
    EXPECT_EQ (XControlDialogProvider::XgetInstance(), installed);
    // Without a preset list there is no dialog to offer.
    EXPECT_EQ (installed->XsetupNewPresetDialog (nullptr, 200, "x"), nullptr);
    // TearDown removes the provider again, so removal has to work when none is left.
    XConsoleControlDialogProvider::XremoveProvider();
    EXPECT_EQ (XControlDialogProvider::XgetInstance(), nullptr);
}

TEST_F (XProviderTest, AControlViewCreatesAPresetThroughTheNewPresetDialog)
{
    struct Case
    {
        const char* name;
        std::function<void (XConsoleNewPresetDialog&)> answer;
        // The page's requests joined with "|"; an empty text means that none was made.
        const char* requests;
        // The presets left in the project, each as its ID and name, joined with "|".
        const char* presets;
    };
    // Ok is clicked with the dialog's own defaults. As ID 0 is taken by "Morning", the new preset
    // gets ID 1 and the name "Preset 2", and the copy request carries the ID, not the number in
    // the name.
    const Case cases[] = {
        { "Ok: the new preset takes the control's value",
          [] (XConsoleNewPresetDialog& d) { GuiTestSupport::click (d.XgetOkButton()); },
          "copy to preset 1", "0 Morning|1 Preset 2" },
        { "the close button: nothing made, nothing copied",
          [] (XConsoleNewPresetDialog& d) { GuiTestSupport::closeLikeWindowManager (*d.getTopLevelComponent()); },
          "", "0 Morning" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Made anew for each case, so the preset that the Ok case adds is not there in the close
        // case.
        XPresetProject project;
        ASSERT_NE (project.presets, nullptr);
        ASSERT_TRUE (project.presets->XaddProjectPresetData (0, "Morning", true));
        auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"");
        auto& view = xshow (std::make_unique<XPresetButtonView> (&model, &project), KorvelGUIRunTimeMode);
        // Drops whatever building and showing the view requested, so that only the dialog's effect
        // is compared below.
        page.requests.clear();

        view.XperformPopupAction (C_createNewPresetAction);
        auto* dialog = XConsoleNewPresetDialog::XgetInstance();
        auto* shown = xshownDialog();
        ASSERT_NE (shown, nullptr);
        ASSERT_TRUE (shown->isParentOf (dialog));
        EXPECT_EQ (dialog->XgetHeading().getText(), "Create a New Preset for the Project");
        EXPECT_EQ (dialog->XgetNumberBox().getNumItems(), 199);
        GuiTestSupport::pumpMessages (50);

        c.answer (*dialog);
        ASSERT_TRUE (GuiTestSupport::pumpUntil ([] { return Component::getCurrentlyModalComponent() == nullptr; }));
        // The wait above ends as soon as nothing is modal; the extra pumping lets work that is
        // still queued finish, and would also bring out a request that the close case must not
        // make.
        GuiTestSupport::pumpMessages (30);

        EXPECT_EQ (page.requests.joinIntoString ("|"), c.requests);
        StringArray names;
        // The container may hold children of other kinds; the cast passes over them.
        for (auto* child : project.presets->XgetAllChildrenArray())
            if (auto* preset = dynamic_cast<XProjectPreset*> (child))
                names.add (String (preset->XgetPresetID()) + " " + preset->XgetPresetName());
        EXPECT_EQ (names.joinIntoString ("|"), c.presets);
        // The view holds a bare pointer to `project`, which is destroyed at the end of this
        // iteration, so the view has to go first.
        views.clear();
    }
}

// The designer opens the generic-protocol dialog from the property sheet of a control whose first
// parameter is a generic one; Ok gives the control's parameter what was typed, the close button
// leaves it as it was.
TEST_F (XProviderTest, AControlViewEditsItsGenericParameterThroughTheGenericControlDialog)
{
    struct Case
    {
        const char* name;
        std::function<void (XConsoleGenericControlDialog&)> answer;
        const char* address;
    };
    const Case cases[] = {
        { "Ok", [] (XConsoleGenericControlDialog& d) { GuiTestSupport::click (d.XgetOkButton()); }, "10.77.0.9" },
        { "the close button", [] (XConsoleGenericControlDialog& d) { GuiTestSupport::closeLikeWindowManager (*d.getTopLevelComponent()); },
          "10.77.0.2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"", 60, 40, false);
        // Makes the first parameter a generic one, which the property update needs to choose this
        // dialog; the cast below confirms it.
        model.XcreateInitialGenericControlParameter();
        auto* address = dynamic_cast<XDSPGenericParameterID*> (model.XgetFirstControlParamID());
        ASSERT_NE (address, nullptr);
        // Differs from the address typed later, so a stored answer and a discarded one can be told
        // apart.
        address->XsetDeviceIPString ("10.77.0.2");
        auto& view = xshow (std::make_unique<XGUIControlButtonComponent> (&model), KorvelGUIEditingMode);

        // The call wants a value, but opening the dialog does not depend on it here.
        var unused;
        EXPECT_TRUE (view.XupdatePropertyAttributes (C_detailConfigProperty, unused));
        auto* dialog = XConsoleGenericControlDialog::XgetInstance();
        auto* shown = xshownDialog();
        ASSERT_NE (shown, nullptr);
        ASSERT_TRUE (shown->isParentOf (dialog));
        auto& ip = XConsoleGenericControlDialog::XgetScreen()->XgetIPEditor();
        EXPECT_EQ (ip.getText(), "10.77.0.2");
        xenter (ip, "10.77.0.9");

        c.answer (*dialog);
        ASSERT_TRUE (xclosed());
        GuiTestSupport::pumpMessages (30);
        // `address` belongs to the model, not to the dialog, so it can still be read after the
        // dialog has closed.
        EXPECT_EQ (address->XgetDeviceIPString(), c.address);
        views.clear();
    }
}

// The 3rd-party control string dialog opens from the same property for a control whose first
// parameter is a 3rd-party one; Ok gives the control's address what was typed, the close button
// leaves it as it was.
TEST_F (XProviderTest, AControlViewEditsIts3rdPartyStringsThroughThe3rdPartyDialog)
{
    struct Case
    {
        const char* name;
        std::function<void (XConsole3rdPartyDialog&)> answer;
        const char* address;
    };
    const Case cases[] = {
        { "Ok", [] (XConsole3rdPartyDialog& d) { GuiTestSupport::click (d.XgetOkButton()); }, "10.77.0.9" },
        { "the close button", [] (XConsole3rdPartyDialog& d) { GuiTestSupport::closeLikeWindowManager (*d.getTopLevelComponent()); },
          "10.77.0.2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"", 60, 40, false);
        // With a 3rd-party first parameter the same property must lead to the other dialog,
        // although the view class and mode are those of the generic case.
        model.XcreateInitial3rdPartyControlParameter();
        auto* address = dynamic_cast<XDSP3rdPartyParameterID*> (model.XgetFirstControlParamID());
        ASSERT_NE (address, nullptr);
        address->ipAddress = "10.77.0.2";
        auto& view = xshow (std::make_unique<XGUIControlButtonComponent> (&model), KorvelGUIEditingMode);

        var unused;
        EXPECT_TRUE (view.XupdatePropertyAttributes (C_detailConfigProperty, unused));
        auto* dialog = XConsole3rdPartyDialog::XgetInstance();
        auto* shown = xshownDialog();
        ASSERT_NE (shown, nullptr);
        ASSERT_TRUE (shown->isParentOf (dialog));
        auto& ip = XConsole3rdPartyDialog::XgetScreen()->XgetEditor (XConsole3rdPartyScreen::C_addressEditor);
        EXPECT_EQ (ip.getText(), "10.77.0.2");
        // Return only ends the typing; as in the generic dialog, the address changes with Ok and
        // the closed case must keep 10.77.0.2.
        xenter (ip, "10.77.0.9");

        c.answer (*dialog);
        ASSERT_TRUE (xclosed());
        GuiTestSupport::pumpMessages (30);
        EXPECT_EQ (address->ipAddress, String (c.address));
        views.clear();
    }
}

// At run time the native control string dialog opens for a control of one parameter of the own
// processor; it only shows, and Ok ends it without touching the control.
TEST_F (XProviderTest, AControlViewShowsItsNativeControlStringsUntilOk)
{
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"");
    auto& view = xshow (std::make_unique<XGUIControlButtonComponent> (&model), KorvelGUIRunTimeMode);
    // Cleared after showing the view, so the empty request list at the end speaks for the dialog
    // alone.
    page.requests.clear();

    view.XperformPopupAction (C_nativeControlStringAction);
    auto* dialog = XConsoleNativeControlStringDialog::XgetInstance();
    auto* shown = xshownDialog();
    ASSERT_NE (shown, nullptr);
    ASSERT_TRUE (shown->isParentOf (dialog));
    GuiTestSupport::pumpMessages (30);

    GuiTestSupport::click (dialog->XgetOkButton());
    ASSERT_TRUE (xclosed());
    GuiTestSupport::pumpMessages (30);
    // An empty list joins to an empty text, so any request made by opening or closing the dialog
    // would appear here by name.
    EXPECT_EQ (page.requests.joinIntoString ("|"), "");
    EXPECT_TRUE (responder.texts.isEmpty());
}

// The 3rd-party object name dialog opens for the control; Ok hands the typed name to the control,
// which asks its module: a control bound to no module has no room for a name, so Ok warns with
// the limit and the dialog stays open until the close button ends it.
TEST_F (XProviderTest, AControlViewNamesItsParameterThroughThe3rdPartyNameDialog)
{
    auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"", 60, 40, false);
    auto& view = xshow (std::make_unique<XGUIControlButtonComponent> (&model), KorvelGUIRunTimeMode);

    view.XperformPopupAction (C_create3rdPartyNameAction);
    auto* dialog = XConsole3rdPartyControlConfigDialog::XgetInstance();
    auto* shown = xshownDialog();
    ASSERT_NE (shown, nullptr);
    ASSERT_TRUE (shown->isParentOf (dialog));
    GuiTestSupport::pumpMessages (30);

    auto& name = XConsole3rdPartyControlConfigDialog::XgetScreen()->XgetNameEditor();
    ASSERT_TRUE (GuiTestSupport::takeFocus (name));
    // No Return follows, so Ok itself has to pick up the text that is in the editor.
    GuiTestSupport::typeText (name, "Stage");
    ASSERT_TRUE (GuiTestSupport::pumpPosted());
    // Emptied just before the click, so the single text counted below can only come from Ok.
    responder.texts.clear();
    GuiTestSupport::click (dialog->XgetOkButton());
    ASSERT_TRUE (GuiTestSupport::pumpPosted());
    ASSERT_EQ (responder.texts.size(), 1);
    // Only the beginning is compared, because the warning goes on after message 156.
    EXPECT_TRUE (responder.texts[0].startsWith (XLiteral::XgetString (156))) << responder.texts[0];
    // Still modal: the refusal must leave the dialog open so that the user can change the name.
    EXPECT_NE (Component::getCurrentlyModalComponent(), nullptr);

    GuiTestSupport::closeLikeWindowManager (*dialog->getTopLevelComponent());
    ASSERT_TRUE (xclosed());
    String stored;
    // False means that the control has no name to give: neither the refused Ok nor the close
    // button stored "Stage".
    EXPECT_FALSE (model.Xget3rdPartyConfigName (stored));
}
