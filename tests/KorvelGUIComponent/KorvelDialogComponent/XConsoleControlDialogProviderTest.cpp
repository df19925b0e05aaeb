#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlButtonComponent.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleControlDialogProvider.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNewPresetDialog.h"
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

    // A project with a real preset list.
    class XPresetProject : public korveltest::FakeProjectContainer
    {
    public:
        XPresetProject()
            : presets (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (C_presetListObjectID, nullptr, nullptr)))
        {
        }
        XProjectPresetContainer* XgetProjectPresetContainer() override    { return presets.get(); }
        std::unique_ptr<XProjectPresetContainer> presets;
    };

    // A button view whose control belongs to the project.
    class XPresetButtonView : public XGUIControlButtonComponent
    {
    public:
        XPresetButtonView (XComponent* model, XProjectContainer* owner) : XGUIControlButtonComponent (model), project (owner) {}
        XProjectContainer* xgetProject() const override    { return project; }
        XProjectContainer* project;
    };

    class XProviderTest : public XControlViewFixture
    {
    protected:
        void SetUp() override
        {
            XControlViewFixture::SetUp();
            if (IsSkipped())
                return;
            XConsoleControlDialogProvider::XinstallProvider();
        }

        void TearDown() override
        {
            XControlViewFixture::TearDown();
            XConsoleControlDialogProvider::XremoveProvider();
            XConsoleNewPresetDialog::XclearInstance();
        }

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
    XConsoleControlDialogProvider::XinstallProvider();
    EXPECT_EQ (XControlDialogProvider::XgetInstance(), installed);
    // Without a preset list there is no dialog to offer.
    EXPECT_EQ (installed->XsetupNewPresetDialog (nullptr, 200, "x"), nullptr);
    XConsoleControlDialogProvider::XremoveProvider();
    EXPECT_EQ (XControlDialogProvider::XgetInstance(), nullptr);
}

TEST_F (XProviderTest, AControlViewCreatesAPresetThroughTheNewPresetDialog)
{
    struct Case
    {
        const char* name;
        std::function<void (XConsoleNewPresetDialog&)> answer;
        const char* requests;
        const char* presets;
    };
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
        XPresetProject project;
        ASSERT_NE (project.presets, nullptr);
        ASSERT_TRUE (project.presets->XaddProjectPresetData (0, "Morning", true));
        auto& model = xcontrol<XTestButton> (C_buttonID, "BUTTON_TYPE=\"4\"");
        auto& view = xshow (std::make_unique<XPresetButtonView> (&model, &project), KorvelGUIRunTimeMode);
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
        GuiTestSupport::pumpMessages (30);

        EXPECT_EQ (page.requests.joinIntoString ("|"), c.requests);
        StringArray names;
        for (auto* child : project.presets->XgetAllChildrenArray())
            if (auto* preset = dynamic_cast<XProjectPreset*> (child))
                names.add (String (preset->XgetPresetID()) + " " + preset->XgetPresetName());
        EXPECT_EQ (names.joinIntoString ("|"), c.presets);
        views.clear();
    }
}
