/*
 * Follows the static GUI constants through their life: untouched, initialised, cleaned up and
 * initialised again. The two helpers gather the outline pointers and the images, so each phase can
 * check them in a loop. The state is shared by the whole process, so the first test skips itself
 * if the constants are already set, and the last one initialises them again before it ends.
 */
#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include <gtest/gtest.h>

namespace
{
    // Every outline member, so that a test can check all of them at once.
    std::vector<Path*> xallOutlines()
    {
        using C = XGUIConstant;
        // The pointers are copied when the function is called. Initialisation and cleanup change
        // the static members, so a list taken earlier would be stale; call this again after each
        // of them.
        return { C::C_audioInputPath, C::C_audioOutputPath, C::C_audioInputOutputPath,
                 C::C_logicInputPath, C::C_logicOutputPath, C::C_logicInputOutputPath,
                 C::C_controlInputPath, C::C_controlOutputPath, C::C_controlInputOutputPath,
                 C::C_percentageInputPath, C::C_percentageOutputPath, C::C_percentageInputOutputPath,
                 C::C_numericInputPath, C::C_numericOutputPath, C::C_numericInputOutputPath,
                 C::C_byteStreamInputPath, C::C_byteStreamOutputPath, C::C_byteStreamInputOutputPath,
                 C::C_danteOverviewIOPath, C::C_danteDetailReceivePath, C::C_danteDetailTransmitPath,
                 C::C_physicalInputPath, C::C_physicalOutputPath };
    }

    // Returns the addresses of the static images themselves, not copies. A copied Image would
    // share the pixel data and stay valid after the member was cleared.
    std::vector<const Image*> xallImages()
    {
        using C = XGUIConstant;
        return { &C::C_interfaceOnImageData, &C::C_interfaceOffImageData, &C::C_interfaceIOImageData,
                 &C::C_rs232IOImageData, &C::C_rs485IOImageData, &C::C_potIOImageData, &C::C_usbIOImageData,
                 &C::C_deviceBusyImageData, &C::C_deviceWarningImageData, &C::C_deviceStopImageData,
                 &C::C_readyImageData, &C::C_readyIconImageData, &C::C_deviceMuteImageData,
                 &C::C_deviceClockOKImageData, &C::C_deviceClockErrorImageData, &C::C_modifiedImageData,
                 &C::C_lockImageData, &C::C_unlockImageData, &C::C_warningIconImageData, &C::C_errorIconImageData,
                 &C::C_danteLogoImageData, &C::C_danteIconImageData, &C::C_editorTileImageData,
                 &C::C_editorTileBlackImageData, &C::C_customStopCursorImageData };
    }
}

// CTest runs every test in a process of its own, where nothing has initialised the constants yet;
// a run of the whole executable may have done so in an earlier test, and then this one is skipped.
TEST (XGUIConstantTest, UninitialisedConstantsAreTransparentEmptyAndNull)
{
    // Initialisation sets this colour to opaque black, which differs from the default transparent
    // Colour(), and cleanup leaves it set. It therefore shows that the constants were initialised
    // at some time, even if they have been cleaned up since.
    if (XGUIConstant::C_componentDefaultBodyColour != Colour())
        GTEST_SKIP() << "another test of this process initialised the constants first";

    EXPECT_EQ (XGUIConstant::C_componentDefaultBodyColour.getARGB(), 0x00000000u);
    EXPECT_EQ (XGUIConstant::C_controlSelectedColour.getARGB(), 0x00000000u);
    EXPECT_EQ (XGUIConstant::C_customStopCursorPtr, nullptr);
    for (auto* path : xallOutlines())
        EXPECT_EQ (path, nullptr);
    EXPECT_FALSE (XGUIConstant::C_rs232IOImageData.isValid());
    EXPECT_EQ (XGUIConstant::C_rs232IOImageWidth, 0);
}

TEST (XGUIConstantTest, InitialisationSetsColoursOutlinesImagesAndCursor)
{
    // Called without a check of the earlier state, since the call may be repeated: whatever an
    // earlier test set up is rebuilt.
    XGUIConstant::XinitializeConstant();

    // The colour is held by reference, so the loop reads the constant itself.
    struct ColourCase { const Colour& colour; uint32 argb; };
    // The expected values are written as alpha, red, green, blue. In 0x6684a0e8, for example, the
    // alpha byte 0x66 is 102, which is 0.4 of 255. The base colour is expected to be fully
    // transparent even after initialisation, so a zero in that row is a real value and not a
    // missing one.
    const ColourCase colours[] {
        { XGUIConstant::C_componentDefaultBodyColour, 0xff000000 },
        { XGUIConstant::C_componentDefaultBaseColour, 0x00000000 },
        { XGUIConstant::C_componentDefaultBorderColour, 0xff2f4f4f },
        { XGUIConstant::C_controlSelectedColour, 0x4cffa500 },       // orange at alpha 0.3
        { XGUIConstant::C_controlOffLineColour, 0xb3ffffff },
        { XGUIConstant::C_componentMeterLedPeakColour, 0xffff0000 },
        { XGUIConstant::C_danteViewConnectionDetailIOColour, 0x6684a0e8 },
        { XGUIConstant::C_dialogScreenBackgroundColour, 0xffbfc6cd },
        { XGUIConstant::C_dialogEditorBackgroundColour, 0xffeeeeee },
        { XGUIConstant::C_3rdPartyDataColour, 0xff37ffff },
    };
    // The expected value is added to the message in hex to identify the row that failed, because
    // the numbers themselves are printed in decimal.
    for (const auto& c : colours)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << String::toHexString ((int) c.argb);

    for (auto* path : xallOutlines())
        EXPECT_NE (path, nullptr);

    // The bounds catch a wrong or missing point in an outline without painting it. The first two
    // start at the origin, but the overview outline lies at x 257 to 267 and y 40 to 60, so code
    // that draws it has to allow for that offset.
    EXPECT_EQ (XGUIConstant::C_audioInputOutputPath->getBounds(), Rectangle<float> (0, 0, 15, 8));
    EXPECT_EQ (XGUIConstant::C_controlInputOutputPath->getBounds(), Rectangle<float> (0, 0, 15, 10));
    EXPECT_EQ (XGUIConstant::C_danteOverviewIOPath->getBounds(), Rectangle<float> (257, 40, 10, 20));
    // Two points at the same height test the shape itself: at y 19 the outline covers x 6 but not
    // x 1.
    EXPECT_TRUE (XGUIConstant::C_danteDetailTransmitPath->contains (6.0f, 19.0f));
    EXPECT_FALSE (XGUIConstant::C_danteDetailTransmitPath->contains (1.0f, 19.0f));

    // Sizes of the embedded images.
    EXPECT_EQ (XGUIConstant::C_rs232IOImageWidth, 10);
    // Widths and heights are constants of their own beside the images, so they are checked
    // separately from the images' validity.
    EXPECT_EQ (XGUIConstant::C_rs232IOImageHeight, 8);
    EXPECT_EQ (XGUIConstant::C_usbIOImageWidth, 10);
    EXPECT_EQ (XGUIConstant::C_usbIOImageHeight, 8);
    EXPECT_EQ (XGUIConstant::C_interfaceImageWidth, 20);
    EXPECT_EQ (XGUIConstant::C_interfaceImageHeight, 15);
    EXPECT_EQ (XGUIConstant::C_lockImageWidth, 110);
    EXPECT_EQ (XGUIConstant::C_danteLogoImageWidth, 52);
    // The status icons of the network-view tiles: the size of the tile's icon row, the open
    // padlock the size of the closed one.
    for (auto* icon : { &XGUIConstant::C_unlockImageData, &XGUIConstant::C_warningIconImageData, &XGUIConstant::C_errorIconImageData })
        EXPECT_TRUE (icon->isValid());
    EXPECT_EQ (XGUIConstant::C_unlockImageWidth, 110);
    EXPECT_EQ (XGUIConstant::C_unlockImageHeight, 110);
    EXPECT_EQ (XGUIConstant::C_warningIconImageWidth, 30);
    EXPECT_EQ (XGUIConstant::C_warningIconImageHeight, 30);
    EXPECT_EQ (XGUIConstant::C_errorIconImageWidth, 30);
    EXPECT_EQ (XGUIConstant::C_errorIconImageHeight, 30);

    // The cursor is reached through a pointer like the outlines, while its picture is an ordinary
    // image member; both have to be there after initialisation.
    ASSERT_NE (XGUIConstant::C_customStopCursorPtr, nullptr);
    EXPECT_EQ (XGUIConstant::C_customStopCursorImageData.getWidth(), 20);
}

TEST (XGUIConstantTest, CleanupFreesOutlinesCursorAndImagesAndMayRunTwice)
{
    XGUIConstant::XinitializeConstant();
    XGUIConstant::XinitializeConstant();   // again: rebuilt, the first outlines freed (leak detector)

    // One cleanup is enough after two initialisations; the calls are not counted.
    XGUIConstant::XcleanupConstant();
    // The pointers must be null and not merely freed, since a second cleanup or a later
    // initialisation would otherwise meet dangling addresses.
    for (auto* path : xallOutlines())
        EXPECT_EQ (path, nullptr);
    EXPECT_EQ (XGUIConstant::C_customStopCursorPtr, nullptr);
    for (auto* image : xallImages())
        EXPECT_FALSE (image->isValid());
    // Colours and sizes stay.
    EXPECT_EQ (XGUIConstant::C_componentDefaultBodyColour.getARGB(), 0xff000000u);
    // The width is still 10 although the image is gone, so a size above zero does not prove that
    // the image can be drawn. Ask the image itself with isValid().
    EXPECT_EQ (XGUIConstant::C_rs232IOImageWidth, 10);

    // The second run finds null pointers and empty images and has to leave them so.
    XGUIConstant::XcleanupConstant();
    EXPECT_EQ (XGUIConstant::C_customStopCursorPtr, nullptr);
    EXPECT_EQ (XGUIConstant::C_audioInputPath, nullptr);

    XGUIConstant::XinitializeConstant();   // the other tests of this process paint with them
}
