/*
 * Works a text box view through its label: opening and committing the editor, clicking, reading
 * the property list and resizing. Mouse events and editor calls go to the label, a committed text
 * passes from there to the control and on to the recording proxy, and the label then shows what
 * the control holds. The fixture's model pointer moves to each newly built text box, so calls
 * through it must come before the next one is built. Selection shows up in the page's request log,
 * which the tests empty before they click.
 */
#include "KorvelJuceHeader.h"
#include "XEntryViewTestSupport.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlTextBoxComponent.h"
#include "KorvelDataModel/KorvelControl/XControlTextBoxComponent.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XSystemSetting.h"

#include <gtest/gtest.h>

using namespace XControlViewTest;
using namespace XEntryViewTest;

namespace
{
    constexpr KorvelObjectID C_textBoxID = 116004;

    class XGUIControlTextBoxTest : public XEntryViewFixture
    {
    protected:
        XGUIControlTextBoxComponent& xtextBox (const String& attributes = {}, const String& children = xaddress (6),
                                               KorvelGUIOperatingMode mode = KorvelGUIRunTimeMode)
        {
            auto& entry = xentry<XControlTextBoxComponent> (C_textBoxID, "TEXT_COLOR=\"yellow\" F_SIZE=\"17\" " + attributes, children);
            model = &entry;
            // Empty children leave the control bound to nothing and without a proxy. The proxy
            // pointer then still refers to the text box connected before, if there was one.
            if (children.isNotEmpty())
                proxy = xconnect (entry);
            auto& view = xshow (std::make_unique<XGUIControlTextBoxComponent> (model), mode);
            // The data is read and the layout run by hand, so the label has its font, colours and
            // size before a test touches it.
            view.XobtainDataFromModel();
            view.resized();
            return view;
        }

        static ModifierKeys xctrl()    { return ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier); }

        XControlTextBoxComponent* model = nullptr;
        XControlBaseTest::XRecordingProxy* proxy = nullptr;
    };
}

TEST_F (XGUIControlTextBoxTest, ADoubleClickOpensTheEditorInTheViewsFontAndColours)
{
    auto& view = xtextBox();
    auto& label = view.XgetLabel();
    EXPECT_EQ (label.getBounds(), view.getLocalBounds());

    // JUCE declares this handler public in Component, hence the cast; the call is virtual and
    // still runs the label's own handler.
    static_cast<Component&> (label).mouseDoubleClick (xevent (label, { 10, 10 }));
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The 17 is the F_SIZE given by xtextBox, and the yellow below is its TEXT_COLOR.
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 17.0f);
    EXPECT_EQ (editor->findColour (TextEditor::textColourId), Colours::yellow);
    EXPECT_EQ (editor->findColour (TextEditor::highlightColourId), Colours::yellow);
    EXPECT_EQ (editor->findColour (TextEditor::backgroundColourId), Colours::transparentBlack);
    // Passing true closes the editor and throws its content away, so nothing is committed.
    label.hideEditor (true);

    auto& locked = xtextBox ("NON_CONTROLLABLE=\"TRUE\"");
    static_cast<Component&> (locked.XgetLabel()).mouseDoubleClick (xevent (locked.XgetLabel(), { 10, 10 }));
    // A control that is not controllable must not open an editor at all.
    EXPECT_EQ (locked.XgetLabel().getCurrentTextEditor(), nullptr);
}

TEST_F (XGUIControlTextBoxTest, ACommittedTextShowsWhatTheControlTook)
{
    auto& view = xtextBox();
    ASSERT_NE (proxy, nullptr);

    auto& label = view.XgetLabel();
    label.showEditor();
    // The false keeps setText from sending a change message. The commit comes from hideEditor with
    // false, which closes the editor and keeps its text.
    label.getCurrentTextEditor()->setText ("Lobby", false);
    label.hideEditor (false);
    ASSERT_EQ (proxy->writes.size(), 1u);
    EXPECT_EQ (proxy->writes[0].value.toString(), "Lobby");
    EXPECT_EQ (label.getText(), "Lobby");

    // A control bound to nothing takes no text: the label returns to its value.
    auto& unbound = xtextBox ({}, {});
    auto& unboundLabel = unbound.XgetLabel();
    unboundLabel.showEditor();
    unboundLabel.getCurrentTextEditor()->setText ("Refused", false);
    unboundLabel.hideEditor (false);
    // The model pointer now refers to the unbound control, which was built last. The second check
    // is needed because the first would also pass if the control had stored the refused text.
    EXPECT_EQ (unboundLabel.getText(), model->XgetDSPRawValue().toString());
    EXPECT_NE (unboundLabel.getText(), "Refused");
}

TEST_F (XGUIControlTextBoxTest, OnlyCtrlClicksOnTheLabelSelectTheView)
{
    auto& view = xtextBox();
    auto& label = view.XgetLabel();

    page.requests.clear();
    // A plain click on the label must not ask the page for anything.
    label.mouseDown (xevent (label, { 5, 5 }));
    label.mouseUp (xevent (label, { 5, 5 }));
    EXPECT_TRUE (page.requests.isEmpty()) << page.requests.joinIntoString (", ");

    label.mouseDown (xevent (label, { 5, 5 }, xctrl()));
    label.mouseUp (xevent (label, { 5, 5 }, xctrl()));
    EXPECT_TRUE (page.requests.contains ("toggle select view")) << page.requests.joinIntoString (", ");

    auto& locked = xtextBox ("NON_CONTROLLABLE=\"TRUE\"");
    // Emptied again because the ctrl click above has left its request. On a control that is not
    // controllable even a ctrl click asks for nothing.
    page.requests.clear();
    locked.XgetLabel().mouseDown (xevent (locked.XgetLabel(), { 5, 5 }, xctrl()));
    locked.XgetLabel().mouseUp (xevent (locked.XgetLabel(), { 5, 5 }, xctrl()));
    EXPECT_TRUE (page.requests.isEmpty()) << page.requests.joinIntoString (", ");
}

TEST_F (XGUIControlTextBoxTest, DetailConfigIsOfferedForAGenericProtocolParameterToTheSuperUser)
{
    auto* settings = XSystemSetting::XgetInstance();
    // The settings object is shared beyond this test, so its value is remembered here and put back
    // on the last line.
    const bool superUser = settings->SUPER_USER;

    // Loads the view's properties into a fresh list and tells whether entry 146 is among them.
    auto rows = [] (XGUIControlTextBoxComponent& view)
    {
        XPropertyDataList list;
        EXPECT_TRUE (view.XloadPropertyAttributes (list, true, true));
        return list.XhasData ((KorvelPropertyID) 146);
    };

    auto& generic = xtextBox ({}, {});
    // This has to come before the next text box is built, as the model pointer still refers to the
    // generic one here.
    model->XcreateInitialGenericControlParameter();
    auto& own = xtextBox();

    // The entry needs both conditions: the generic control shows it only to the super user, and
    // the control with its own address does not show it even then.
    settings->SUPER_USER = false;
    EXPECT_FALSE (rows (generic));
    settings->SUPER_USER = true;
    EXPECT_TRUE (rows (generic));
    EXPECT_FALSE (rows (own));

    var none;
    // The super user is still switched on, so this refusal comes from the kind of parameter alone.
    EXPECT_FALSE (own.XupdatePropertyAttributes ((KorvelPropertyID) 146, none));
    EXPECT_TRUE (generic.XupdatePropertyAttributes ((KorvelPropertyID) 146, none));
    EXPECT_TRUE (dialogs.asked.contains ("generic"));
    // The dialog's content is placed in a window of its own, which is found by going up through
    // its parents.
    auto* window = dialogs.dialog.findParentComponentOfClass<DialogWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "3rd Party Control Device Config");
    settings->SUPER_USER = superUser;
}

TEST_F (XGUIControlTextBoxTest, ATextBoxIsNeverSmallerThan40By20)
{
    auto& view = xtextBox();
    // Both sides are below the minimum, and each is raised on its own: 5 becomes 40 across and 20
    // down.
    view.XsetComponentSize (5, 5);
    EXPECT_EQ (view.getWidth(), 40);
    EXPECT_EQ (view.getHeight(), 20);
}
