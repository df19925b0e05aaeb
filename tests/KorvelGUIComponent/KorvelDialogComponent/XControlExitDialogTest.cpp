#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XControlExitDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/PalvetDialogTestSupport.h"

using namespace PalvetDialogTest;
using namespace GuiTestSupport;

namespace
{
    // The exit question as the root puts it up: its own size, over a white page.
    class XControlExitDialogTest : public DialogFixture
    {
    protected:
        void clearDialogs() override    { XControlExitDialog::XclearInstance(); }
    };
}

TEST_F (XControlExitDialogTest, OkExitsWithZeroAndCancelStaysWithOne)
{
    auto* dialog = XControlExitDialog::XgetInstance();
    dialog->XsetDialogID (10);
    dialog->XaddDialogButtonListener (&listener);
    show (*dialog, 480, 260);

    click (dialog->XgetCancelButton());
    click (dialog->XgetOkButton());

    EXPECT_EQ (listener.calls, (std::vector<std::pair<int, int>> { { 10, 1 }, { 10, 0 } }));
}

TEST_F (XControlExitDialogTest, TheQuestionIsBlackAndCentredAboveTheTwoButtons)
{
    auto* dialog = XControlExitDialog::XgetInstance();
    EXPECT_EQ (dialog->getBounds().getWidth(), 480);
    EXPECT_EQ (dialog->getBounds().getHeight(), 260);
    show (*dialog, 480, 260);

    EXPECT_EQ (dialog->XgetMessageLabel().getText(), "Exit Control Panel?");
    EXPECT_EQ (dialog->XgetMessageLabel().getBounds(), Rectangle<int> (0, 130, 480, 30));
    EXPECT_EQ (dialog->XgetOkButton().getBounds(), Rectangle<int> (130, 220, 70, 30));
    EXPECT_EQ (dialog->XgetCancelButton().getBounds(), Rectangle<int> (280, 220, 70, 30));
    EXPECT_EQ (dialog->XgetOkButton().getButtonText(), "Ok");
    EXPECT_EQ (dialog->XgetCancelButton().getButtonText(), "Cancel");

    // Black text on the host's black would vanish: paint it over white to see it.
    auto& label = dialog->XgetMessageLabel();
    Image image (Image::ARGB, 480, 30, true);
    {
        Graphics g (image);
        g.fillAll (Colours::white);
        label.paintEntireComponent (g, false);
    }
    const int black = countPixels (image, image.getBounds(), 0xff000000);
    EXPECT_GT (black, 20);
    // Centred: as much ink left of the middle as right of it, within a few columns.
    const int left = countPixels (image, { 0, 0, 240, 30 }, 0xff000000);
    EXPECT_NEAR (left, black - left, black / 5);
    // The label lets presses through to the dialog.
    bool self = true, children = true;
    label.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}
