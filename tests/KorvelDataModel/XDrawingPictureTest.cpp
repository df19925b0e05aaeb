/*
 * Checks how the image element and the page button find, keep and list their pictures.
 * XPictureHolder forwards each operation to whichever of the two it holds, so the same test body
 * runs over the object IDs of both. Pictures come from a data folder made for each test, from the
 * embedded resources, from a picked file or from the element's XML. The later tests follow a
 * picture into a panel image list, where it takes a numbered name, and through a second compile.
 */
#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelDataModel/KorvelDrawingComponent/XPictureData.h"
#include "XDrawingElementTestSupport.h"

using namespace XModelTest;
using namespace XDrawingTest;

namespace
{
    // The picture operations of the image element and the page button, which behave alike.
    struct XPictureHolder
    {
        // The holder owns the element. Each operation casts it anew and takes it for a page button
        // when it isn't an image element, so any other class, or a null element, would end in a
        // null pointer being used.
        std::unique_ptr<XDrawingComponent> element;

        XDrawingImageComponent* Ximage() const         { return dynamic_cast<XDrawingImageComponent*> (element.get()); }
        XDrawingPageButtonComponent* Xbutton() const   { return dynamic_cast<XDrawingPageButtonComponent*> (element.get()); }

        void XsetImageName (const String& name)        { Ximage() != nullptr ? Ximage()->XsetImageName (name) : Xbutton()->XsetImageName (name); }
        String XgetImageName() const                   { return Ximage() != nullptr ? Ximage()->XgetImageName() : Xbutton()->XgetImageName(); }
        // Returns the element's own block rather than a copy, so a test sees the bytes as they are
        // after the latest load.
        MemoryBlock& Xdata() const                     { return *(Ximage() != nullptr ? Ximage()->XgetImageDataPtr() : Xbutton()->XgetImageDataPtr()); }
        bool XhasImageData() const                     { return Ximage() != nullptr ? Ximage()->XhasImageData() : Xbutton()->XhasImageData(); }
        bool XisImageLocation() const                  { return Ximage() != nullptr ? Ximage()->XisImageLocation() : Xbutton()->XisImageLocation(); }

        bool XloadByName (String& message)
        {
            return Ximage() != nullptr ? Ximage()->XloadImageDataFromImageName (message) : Xbutton()->XloadImageDataFromImageName (message);
        }
        bool XloadFile (const String& path, String& message)
        {
            return Ximage() != nullptr ? Ximage()->XloadImageDataFromFile (path, message) : Xbutton()->XloadImageDataFromFile (path, message);
        }
        bool XenterInto (XCabrelonPanelImageConfig& config, KorvelResultStatus& status, String& message)
        {
            return Ximage() != nullptr ? Ximage()->XgenerateImageList (config, status, message)
                                       : Xbutton()->XgenerateImageList (config, status, message);
        }
        // The picture's name row of the property sheet: 31 for the image, 84 for the button.
        void Xrename (const String& name)
        {
            var value (name);
            element->XupdatePropertyAttributes (static_cast<KorvelPropertyID> (Ximage() != nullptr ? 31 : 84), value);
        }
    };

    MemoryBlock xbytes (int count, uint8 fill)
    {
        MemoryBlock block ((size_t) count);
        block.fillWith (fill);
        return block;
    }
}

class XDrawingPictureTest : public XDrawingFixture
{
protected:
    XPictureHolder xholder (KorvelObjectID id, const String& attributes = {})
    {
        return { xloadElement (id, attributes) };
    }

    // GoogleTest makes a new fixture object for each test, so each one starts with an empty data
    // folder. The former folder setting comes back when the object is destroyed, also after a
    // failed assertion.
    XDataFolderScope data;
};

//==============================================================================
TEST_F (XDrawingPictureTest, PicturesAreFoundByNameInTheDataFolderAndAmongTheEmbeddedResources)
{
    ASSERT_TRUE (data.folder.getChildFile ("pics").createDirectory());
    // The name set below contains the subfolder, as names are taken relative to the data folder.
    ASSERT_TRUE (data.folder.getChildFile ("pics/logo.png").replaceWithData ("LOGO", 4));
    int blankSize = 0;
    const char* blank = BinaryData::getNamedResource ("BlankImage_png", blankSize);
    ASSERT_NE (blank, nullptr);

    for (KorvelObjectID id : { 112101, 112016, 112023 })
    {
        SCOPED_TRACE (id);
        auto holder = xholder (id);
        String message;

        holder.XsetImageName ("pics/logo.png");
        EXPECT_TRUE (holder.XloadByName (message));
        EXPECT_EQ (holder.Xdata(), MemoryBlock ("LOGO", 4));
        EXPECT_TRUE (holder.XhasImageData());

        // An embedded picture is found under its file name with "." and "-" made "_".
        holder.XsetImageName ("BlankImage.png");
        // The new data folder has no file of this name, so the search goes on to the resources and
        // finds BlankImage_png.
        EXPECT_TRUE (holder.XloadByName (message));
        EXPECT_EQ (holder.Xdata(), MemoryBlock (blank, (size_t) blankSize));

        // Nothing found: message 80 with the data-folder path, the bytes stay.
        holder.XsetImageName ("missing.png");
        EXPECT_FALSE (holder.XloadByName (message));
        EXPECT_EQ (message, XLiteral::XgetString (80) + data.folder.getFullPathName() + "/missing.png");
        // A failed load must not clear the picture: the blank image loaded just before is still
        // there.
        EXPECT_EQ (holder.Xdata(), MemoryBlock (blank, (size_t) blankSize));

        holder.XsetImageName ({});
        // An empty name is refused with message 83 alone, without a path, unlike a file that can't
        // be found.
        EXPECT_FALSE (holder.XloadByName (message));
        EXPECT_EQ (message, XLiteral::XgetString (83));
    }
}

TEST_F (XDrawingPictureTest, ANameFromAFileNeverLeavesTheDataFolderWhileAPickedFileIsRead)
{
    // The file lies beside the data folder and really exists, so a refusal below is due to its
    // place and not to a missing file. The folder's own name is part of the file name, which keeps
    // it apart from files of other runs.
    const File outside = data.folder.getSiblingFile (data.folder.getFileName() + "_outside.png");
    ASSERT_TRUE (outside.replaceWithData ("SECRET", 6));

    for (KorvelObjectID id : { 112101, 112016 })
    {
        auto holder = xholder (id);
        String message;
        // Both ways out of the folder are tried, a relative path through the parent and a full
        // path. The holder is new and has no bytes yet, so an empty block proves that nothing was
        // read.
        for (const String& name : { "../" + outside.getFileName(), outside.getFullPathName() })
        {
            holder.XsetImageName (name);
            EXPECT_FALSE (holder.XloadByName (message)) << name;
            EXPECT_TRUE (holder.Xdata().isEmpty()) << name;
        }

        // The user picked the file: it is read where it lies.
        EXPECT_TRUE (holder.XloadFile (outside.getFullPathName(), message));
        EXPECT_EQ (holder.Xdata(), MemoryBlock ("SECRET", 6));
    }
    // The data folder's cleanup doesn't reach a sibling file, so it is deleted here.
    outside.deleteFile();
}

TEST_F (XDrawingPictureTest, PicturesAboveTwoMegabytesAreRefusedWithTheirSize)
{
    const File exact = data.folder.getChildFile ("exact.png"), over = data.folder.getChildFile ("over.png");
    // The limit itself is accepted: 2 * 1024 * 1024 = 2097152 bytes load, and one byte more is
    // refused. The temporary block lives until the whole statement ends, so its data pointer is
    // still valid during the write.
    ASSERT_TRUE (exact.replaceWithData (xbytes (2097152, 1).getData(), 2097152));
    ASSERT_TRUE (over.replaceWithData (xbytes (2097153, 2).getData(), 2097153));

    auto holder = xholder (112016);
    String message;
    holder.XsetImageName ("exact.png");
    EXPECT_TRUE (holder.XloadByName (message));
    EXPECT_EQ (holder.Xdata().getSize(), 2097152u);

    EXPECT_FALSE (holder.XloadFile (over.getFullPathName(), message));
    EXPECT_EQ (message, XLiteral::XgetString (81) + "2097153");
    // The refused file leaves the earlier picture in place, which the size shows: still 2097152
    // and not 2097153.
    EXPECT_EQ (holder.Xdata().getSize(), 2097152u);
}

TEST_F (XDrawingPictureTest, ARenamedPictureIsOutdatedUntilItIsReloadedByName)
{
    ASSERT_TRUE (data.folder.getChildFile ("b.png").replaceWithData ("BBB", 3));

    for (KorvelObjectID id : { 112101, 112016 })
    {
        auto holder = xholder (id, "IMAGE=\"a.png\" IMAGE_DATA=\"" + XPictureData::XencodeMemoryBlock (MemoryBlock ("AA", 2)) + "\"");
        ASSERT_TRUE (holder.XhasImageData());
        holder.Xrename ("b.png");
        // XhasImageData tells whether the bytes belong to the current name, not whether there are
        // any. After the rename it is false although the two old bytes are still held, and loading
        // by name sets it again.
        EXPECT_FALSE (holder.XhasImageData());
        EXPECT_EQ (holder.Xdata(), MemoryBlock ("AA", 2));

        String message;
        EXPECT_TRUE (holder.XloadByName (message));
        EXPECT_TRUE (holder.XhasImageData());
        EXPECT_EQ (holder.Xdata(), MemoryBlock ("BBB", 3));

        // A picked file leaves the flag to the caller.
        holder.Xrename ("c.png");
        EXPECT_TRUE (holder.XloadFile (data.folder.getChildFile ("b.png").getFullPathName(), message));
        // The bytes were read, yet the picture still counts as outdated, because
        // XloadImageDataFromFile doesn't touch the flag. A caller that picks a file has to settle
        // name and flag itself.
        EXPECT_FALSE (holder.XhasImageData());
    }
}

TEST_F (XDrawingPictureTest, PicturesTakeTheirPanelImageListNamesInOrder)
{
    const String bytes = XPictureData::XencodeMemoryBlock (MemoryBlock ("PNG", 3));
    XCabrelonPanelImageConfig config;
    KorvelResultStatus status = KorvelResultStatusOK;
    String message;

    // With bytes, or with neither name nor bytes (an empty picture), the picture is entered.
    std::vector<XPictureHolder> entered;
    entered.push_back (xholder (112101, "IMAGE=\"a.png\" IMAGE_DATA=\"" + bytes + "\""));
    entered.push_back (xholder (112016, "IMAGE=\"b.png\" IMAGE_DATA=\"" + bytes + "\""));
    entered.push_back (xholder (112101, ""));
    entered.push_back (xholder (112022, ""));   // a text button without a picture, as any button

    int number = 0;
    for (auto& holder : entered)
    {
        EXPECT_FALSE (holder.XisImageLocation());
        EXPECT_TRUE (holder.XenterInto (config, status, message));
        // Numbers start at 1 and follow the order of entry, while the block array starts at 0.
        // PanelImage_3 is therefore block 2, which is empty because that picture has no bytes.
        EXPECT_EQ (holder.XgetImageName(), "PanelImage_" + String (++number));
        EXPECT_TRUE (holder.XisImageLocation());
    }
    EXPECT_EQ (config.XgetNumberOfImages(), 4);
    EXPECT_EQ (config.XgetMemoryBlockArray()[0], MemoryBlock ("PNG", 3));
    EXPECT_TRUE (config.XgetMemoryBlockArray()[2].isEmpty());
    EXPECT_EQ (status, KorvelResultStatusOK);
    EXPECT_TRUE (message.isEmpty());

    // A name without bytes is reported and keeps its name.
    for (KorvelObjectID id : { 112101, 112016 })
    {
        auto holder = xholder (id, "IMAGE=\"gone.png\"");
        // A missing picture is no failure of the call: it returns true, adds nothing to the list
        // and raises the status to a warning.
        EXPECT_TRUE (holder.XenterInto (config, status, message));
        EXPECT_EQ (holder.XgetImageName(), String ("gone.png"));
        EXPECT_FALSE (holder.XisImageLocation());
    }
    EXPECT_EQ (config.XgetNumberOfImages(), 4);
    EXPECT_EQ (status, KorvelResultStatusWarning);
    // The message is added to and not replaced, so each of the two elements leaves its own line.
    EXPECT_EQ (message, XLiteral::XgetString (84) + "gone.png\n" + XLiteral::XgetString (84) + "gone.png\n");

    // An error already raised stays an error.
    status = KorvelResultStatusError;
    auto holder = xholder (112101, "IMAGE=\"gone.png\"");
    EXPECT_TRUE (holder.XenterInto (config, status, message));
    EXPECT_EQ (status, KorvelResultStatusError);
}

// The compile works on the pages themselves, so an empty picture keeps the list name it took.
// The next compile, or one after the project was saved and read again, enters it again under
// its new number instead of reporting a missing file and keeping a number that the new list
// gives to another picture.
TEST_F (XDrawingPictureTest, AnEmptyPictureOfAnEarlierCompileIsEnteredAgainUnderItsNewNumber)
{
    const String bytes = XPictureData::XencodeMemoryBlock (MemoryBlock ("PNG", 3));
    for (KorvelObjectID id : { 112101, 112016 })
    {
        SCOPED_TRACE (id);
        auto empty = xholder (id, "");
        auto picture = xholder (id, "IMAGE=\"a.png\" IMAGE_DATA=\"" + bytes + "\"");
        XCabrelonPanelImageConfig first;
        KorvelResultStatus status = KorvelResultStatusOK;
        String message;
        ASSERT_TRUE (empty.XenterInto (first, status, message));
        ASSERT_EQ (empty.XgetImageName(), String ("PanelImage_1"));

        // Read back as a saved project would: the list name and the list flag, no bytes.
        auto reread = xholder (id, "IMAGE=\"PanelImage_1\" SYS=\"TRUE\"");
        ASSERT_TRUE (reread.XisImageLocation());

        XCabrelonPanelImageConfig second;
        // The picture with bytes goes first on purpose. It takes number 1, the number the empty
        // picture had in the first list, so the empty one must move to 2 and the reread one to 3.
        // Entered first, the empty picture would get 1 again and a stale name would go unnoticed.
        EXPECT_TRUE (picture.XenterInto (second, status, message));
        EXPECT_TRUE (empty.XenterInto (second, status, message));
        EXPECT_TRUE (reread.XenterInto (second, status, message));
        EXPECT_EQ (picture.XgetImageName(), String ("PanelImage_1"));
        EXPECT_EQ (empty.XgetImageName(), String ("PanelImage_2"));
        EXPECT_EQ (reread.XgetImageName(), String ("PanelImage_3"));
        EXPECT_EQ (second.XgetNumberOfImages(), 3);
        EXPECT_TRUE (second.XgetMemoryBlockArray()[1].isEmpty());
        EXPECT_EQ (status, KorvelResultStatusOK);
        EXPECT_TRUE (message.isEmpty()) << message;

        // A file the user named like a list name but that is not in the list is still missing.
        auto named = xholder (id, "IMAGE=\"PanelImage_9\"");
        EXPECT_TRUE (named.XenterInto (second, status, message));
        EXPECT_EQ (named.XgetImageName(), String ("PanelImage_9"));
        EXPECT_EQ (status, KorvelResultStatusWarning);
    }
}
