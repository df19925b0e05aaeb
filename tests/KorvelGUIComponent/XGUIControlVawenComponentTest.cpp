/*
 * Puts key views through label edits, picture files, raw bitmaps and drops, then looks at the
 * model, the warnings raised and the painted pixels. Each test gets its view from xkey, which
 * loads the model from an XML element, gives it to the fixture to keep and shows a view bound to
 * it; xmodel leads back from the view to that model. Edits enter as a property row and a value,
 * and a refused edit shows as a false result and one more text in warnings.
 */
#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelControl/XControlVawenControlComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlDialComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XGUIControlVawenComponent.h"
#include "KorvelGUIComponent/KorvelControlGUIComponent/XKeyLabelBitmap.h"
#include "KorvelUtility/KorvelGUIUtility/XDragAndDropData.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XMessageBoxResponder.h"
#include "XValueViewTestSupport.h"

#include <gtest/gtest.h>

using namespace XValueViewTest;

namespace
{
    // The DEF_ID in the XML text of xkey repeats this number, so the two have to change together.
    constexpr KorvelObjectID C_keyRowID = 113003;
    constexpr auto C_imageLabelRow = static_cast<KorvelPropertyID> (206);
    constexpr auto C_imageFileRow = static_cast<KorvelPropertyID> (207);

    // Answers true to every message box and keeps the texts in order of arrival, so a test can
    // check how many warnings came and how each was worded.
    class XKeyWarnings : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String& text) override
        {
            texts.add (text);
            return true;
        }
        StringArray texts;
    };

    class XKeyTestPreset : public XProjectPreset
    {
    public:
        explicit XKeyTestPreset (uint16 id)    { presetID = id; }
        bool XgetPresetMuteAction() override   { return false; }
    };

    class XGUIControlVawenTest : public XValueViewFixture
    {
    protected:
        void SetUp() override
        {
            XValueViewFixture::SetUp();
            // The responder is a member of this fixture, so TearDown has to take the pointer back
            // before the fixture is destroyed.
            XMessageBox::XsetResponder (&warnings);
        }

        void TearDown() override
        {
            XMessageBox::XsetResponder (nullptr);
            XValueViewFixture::TearDown();
        }

        // The attributes are pasted into the element as written, behind a fixed place and size. A
        // failed load is reported with EXPECT, because the fatal ASSERT forms return without a
        // value and cannot be used in a function that returns a reference.
        XGUIControlVawenComponent& xkey (const String& attributes, KorvelGUIOperatingMode mode = KorvelGUIEditingMode)
        {
            auto model = xelement<XControlVawenControlComponent> (C_keyRowID);
            const auto parsed = XModelTest::xparse ("<COMPONENT DEF_ID=\"113003\" X=\"10\" Y=\"10\" WIDTH=\"200\" HEIGHT=\"60\" "
                                                    + attributes + "/>");
            EXPECT_TRUE (model->XloadXML (parsed.get())) << attributes;
            auto& kept = xkeep (std::move (model));
            return xshow (std::make_unique<XGUIControlVawenComponent> (&kept), mode);
        }

        // Precondition: the view is bound to an XControlVawenControlComponent, as each view from
        // xkey is.
        static XControlVawenControlComponent& xmodel (XGUIControlVawenComponent& view)
        {
            return *dynamic_cast<XControlVawenControlComponent*> (view.XgetDataModel());
        }

        // A PNG file of the size, white with black pixels at the points.
        File xpicture (const String& name, int w, int h, std::initializer_list<Point<int>> black, int64 padTo = 0)
        {
            Image picture (Image::RGB, w, h, true);
            picture.clear (picture.getBounds(), Colours::white);
            for (auto point : black)
                picture.setPixelAt (point.x, point.y, Colours::black);
            MemoryOutputStream png;
            PNGImageFormat().writeImageToStream (picture, png);
            // Zero bytes behind the PNG bring the file to exactly padTo bytes and leave the
            // picture itself as it was. padTo must be 0 or at least the encoded size, as the
            // difference is cast to an unsigned count.
            if (padTo > 0)
                png.writeRepeatedByte (0, (size_t) (padTo - (int64) png.getDataSize()));
            auto file = folder.getChildFile (name);
            file.replaceWithData (png.getData(), png.getDataSize());
            return file;
        }

        // Rows are 16 bytes long, 128 pixels, with the leftmost pixel in the highest bit; a set
        // bit is a black pixel. Pixel (14, 2) is in byte 2 * 16 + 14 / 8 = 33 under the mask 0x80
        // >> 6 = 0x02. The block has to be long enough: (113, 21) reads byte 350.
        static bool xbit (const MemoryBlock& bitmap, int x, int y)
        {
            const auto* bytes = static_cast<const uint8*> (bitmap.getData());
            return (bytes[y * 16 + x / 8] & (0x80 >> (x % 8))) != 0;
        }

        XKeyWarnings warnings;
        TemporaryFile temporary;
        // Built from temporary, which therefore has to be declared first. The TemporaryFile gives
        // only its path, and a directory is created there for the picture files.
        File folder { [this] { temporary.getFile().createDirectory(); return temporary.getFile(); }() };
    };
}

TEST_F (XGUIControlVawenTest, BitmapLabelTextsOfUpToTenCharacters)
{
    auto& view = xkey ("CONTROLLER_ID=\"0\" VAWEN_LABEL=\"Key\" LABEL_IMAGE=\"TRUE\"");
    auto& model = xmodel (view);

    var text (String ("0123456789"));
    EXPECT_TRUE (view.XupdatePropertyAttributes (C_imageLabelRow, text));
    EXPECT_EQ (model.XgetVawenLabel(), "0123456789");
    EXPECT_EQ (model.XgetImageMemoryBlock().getSize(), (size_t) XKeyLabelBitmap::C_byteCount);
    EXPECT_TRUE (warnings.texts.isEmpty());

    // Eleven characters are one too many, and the warning ends in the limit, 10. The list is not
    // cleared in this test, so the counts run 1, 2 and the newest text is the last.
    var tooLong (String ("0123456789A"));
    EXPECT_FALSE (view.XupdatePropertyAttributes (C_imageLabelRow, tooLong));
    ASSERT_EQ (warnings.texts.size(), 1);
    EXPECT_EQ (warnings.texts[0], XLiteral::XgetString (473) + "10");

    var empty (String {});
    EXPECT_FALSE (view.XupdatePropertyAttributes (C_imageLabelRow, empty));
    ASSERT_EQ (warnings.texts.size(), 2);
    EXPECT_EQ (warnings.texts[1], XLiteral::XgetString (474));
    EXPECT_EQ (model.XgetVawenLabel(), "0123456789");
}

TEST_F (XGUIControlVawenTest, ImageFilesAreCentredAndBounded)
{
    auto& view = xkey ("CONTROLLER_ID=\"0\" VAWEN_LABEL=\"Key\" LABEL_IMAGE=\"TRUE\"");
    auto& model = xmodel (view);

    // 100 × 20 lands at (14, 2): its first row and column are part of the bitmap.
    var small (xpicture ("small.png", 100, 20, { { 0, 0 }, { 99, 19 } }).getFullPathName());
    // The bitmap is 128 by 24, so the picture is shifted by (128 - 100) / 2 = 14 and (24 - 20) / 2
    // = 2. Its far corner (99, 19) moves to (113, 21).
    ASSERT_TRUE (view.XupdatePropertyAttributes (C_imageFileRow, small));
    const auto& bitmap = model.XgetImageMemoryBlock();
    ASSERT_EQ (bitmap.getSize(), (size_t) 384);
    EXPECT_TRUE (xbit (bitmap, 14, 2));
    EXPECT_TRUE (xbit (bitmap, 113, 21));
    EXPECT_FALSE (xbit (bitmap, 13, 2));
    EXPECT_FALSE (xbit (bitmap, 15, 2));
    EXPECT_EQ (model.XgetImageFileName(), small.toString());

    struct Case { String path; String message; };
    // wide and over each break one rule alone: 129 is one pixel too many while 10 rows fit, and
    // over is a single byte longer than limit, which has 2 * 1024 * 1024.
    const auto wide = xpicture ("wide.png", 129, 10, {});
    const auto limit = xpicture ("limit.png", 100, 20, { { 5, 5 } }, 2097152);
    const auto over = xpicture ("over.png", 100, 20, { { 5, 5 } }, 2097153);
    const auto garbage = folder.getChildFile ("garbage.png");
    garbage.replaceWithText ("no picture in here");
    const Case refused[] = {
        { wide.getFullPathName(), XLiteral::XgetString (476) + "128 X 24" },
        { over.getFullPathName(), XLiteral::XgetString (81) + "2097153" },
        // A file no decoder takes is refused by name; the label it had stays.
        { garbage.getFullPathName(), XLiteral::XgetString (82) + garbage.getFullPathName() },
        { folder.getChildFile ("missing.png").getFullPathName(), XLiteral::XgetString (80) + folder.getChildFile ("missing.png").getFullPathName() },
    };
    for (const auto& c : refused)
    {
        warnings.texts.clear();
        var path (c.path);
        EXPECT_FALSE (view.XupdatePropertyAttributes (C_imageFileRow, path)) << c.path;
        ASSERT_EQ (warnings.texts.size(), 1) << c.path;
        EXPECT_EQ (warnings.texts[0], c.message);
        // The picture accepted first has to survive each refusal, by name and by pixel.
        EXPECT_EQ (model.XgetImageFileName(), small.toString());
        EXPECT_TRUE (xbit (model.XgetImageMemoryBlock(), 14, 2));
    }

    // A file of exactly 2 MB is read.
    var atLimit (limit.getFullPathName());
    EXPECT_TRUE (view.XupdatePropertyAttributes (C_imageFileRow, atLimit));
    EXPECT_TRUE (xbit (model.XgetImageMemoryBlock(), 19, 7));

    // An empty path clears the picture.
    var none (String {});
    EXPECT_TRUE (view.XupdatePropertyAttributes (C_imageFileRow, none));
    EXPECT_EQ (model.XgetImageMemoryBlock().getSize(), (size_t) 0);
    EXPECT_TRUE (model.XgetImageFileName().isEmpty());
}

TEST_F (XGUIControlVawenTest, ABitmapOfAnotherLengthDrawsOnlyItsBytes)
{
    struct Case { size_t size; Point<int> set; Point<int> clear; };
    // 17 bytes fill row 0 and begin row 1, so the pixel (8, 1) would need an 18th byte. 500 bytes
    // are 116 more than 16 * 24 = 384, all of them 0xFF, so row 24 would turn dark if they were
    // drawn.
    const Case cases[] = {
        { 17, { 8 * 15 + 3, 0 }, { 8, 1 } },      // the 17th byte is the first of row 1
        { 500, { 127, 23 }, { 0, 24 } },          // bytes past one picture are not drawn
        { 384, { 64, 12 }, { 0, 24 } },
    };
    for (const auto& c : cases)
    {
        auto& view = xkey ("CONTROLLER_ID=\"0\" VAWEN_LABEL=\"Key\" LABEL_IMAGE=\"TRUE\" ACTION_TYPE=\"2\"", KorvelGUIRunTimeMode);
        MemoryBlock bytes (c.size, false);
        bytes.fillWith (0xFF);
        if (c.size == 17)
            static_cast<uint8*> (bytes.getData())[16] = 0x80;   // only the first pixel of row 1
        // The bytes go straight into the model, past the property rows, so any length can be tried
        // on a view that is already shown.
        xmodel (view).XsetImageData (bytes);
        const auto picture = xsnapshot (view);
        EXPECT_LT (picture.getPixelAt (c.set.x, c.set.y).getBrightness(), 0.2f) << c.size;
        EXPECT_TRUE (xnear (picture.getPixelAt (c.clear.x + 2, c.clear.y + 2), Colours::palegreen)) << c.size;
    }
    GuiTestSupport::screenshot ("vawen-key");
}

TEST_F (XGUIControlVawenTest, APresetDropMakesAnEmptyKeyAnActionKey)
{
    auto& view = xkey ("CONTROLLER_ID=\"4\" VAWEN_LABEL=\"Key\"");
    auto& model = xmodel (view);
    // The preset has to outlive the drops below, since the drag data is given its address.
    XKeyTestPreset preset (17);
    XDragAndDropData::Ptr data (new XDragAndDropData (14));
    data->XsetDataObjectPtr (&preset);

    ASSERT_TRUE (view.XperformControlDropAction (XDragAndDropActionCheck, data.get()));
    view.XperformControlDropAction (XDragAndDropActionDrop, data.get());
    EXPECT_EQ (model.XgetNumberOfDSPParameters(), 1);
    EXPECT_EQ (model.XgetActionType(), (int) KorvelVawenActionTypeAction);
    EXPECT_EQ (model.XgetUIRawTargetValue(), 17);

    // A key with parameters refuses a preset.
    EXPECT_FALSE (view.XperformControlDropAction (XDragAndDropActionCheck, data.get()));

    // "Clear Control" empties it again and names it after its number.
    PopupMenu menu;
    view.XpreparePopup (&menu);
    view.XperformPopupAction (XGUIControlVawenComponent::C_clearControlItem);
    EXPECT_EQ (model.XgetNumberOfDSPParameters(), 0);
    // The name counts from one: CONTROLLER_ID 4 gives Item 5.
    EXPECT_EQ (model.XgetVawenLabel(), "Item 5");
    EXPECT_EQ (model.XgetActionType(), (int) KorvelVawenActionTypeNone);
}

TEST_F (XGUIControlVawenTest, ADroppedDialGivesTheKeyItsKindOfAction)
{
    auto& key = xkey ("CONTROLLER_ID=\"0\" VAWEN_LABEL=\"Key\"");
    struct Case { int dialType; int action; };
    // Both dials go to the same key, which is not cleared between them, so the Slider drop has to
    // replace the List action of the first round.
    const Case cases[] = { { 7, KorvelVawenActionTypeList }, { 2, KorvelVawenActionTypeSlider } };
    for (const auto& c : cases)
    {
        auto& dial = xkeep (XControlDialTest::XDialFixture::xloadDial ("DIAL_TYPE=\"" + String (c.dialType) + "\" WIDTH=\"80\" HEIGHT=\"60\""));
        auto& dialView = xshow (std::make_unique<XGUIControlDialComponent> (&dial));
        // The drag data gets the address of this array of base pointers, not of the view, so the
        // array has to live until the drop is done.
        Array<XBaseObject*> dragged { static_cast<XBaseObject*> (&dialView) };
        XDragAndDropData::Ptr data (new XDragAndDropData (7));
        data->XsetDataObjectPtr (&dragged);

        ASSERT_TRUE (key.XperformControlDropAction (XDragAndDropActionCheck, data.get()));
        key.XperformControlDropAction (XDragAndDropActionDrop, data.get());
        EXPECT_EQ (xmodel (key).XgetActionType(), c.action) << c.dialType;
        // Unlike a preset, a dial leaves no raw target: the value is -1.
        EXPECT_EQ (xmodel (key).XgetUIRawTargetValue(), -1);
    }

    // Anything but views or a preset is refused.
    XDragAndDropData::Ptr other (new XDragAndDropData (4));
    EXPECT_FALSE (key.XperformControlDropAction (XDragAndDropActionCheck, other.get()));
}
