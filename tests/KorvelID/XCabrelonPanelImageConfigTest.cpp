#include "KorvelJuceHeader.h"
#include "KorvelID/XCabrelonPanelImageConfig.h"
#include <gtest/gtest.h>

namespace
{
    TEST (XCabrelonPanelImageConfigTest, NamesCountFromOneAndRestartAfterClearing)
    {
        XCabrelonPanelImageConfig list;
        const MemoryBlock picture ("png", 3);

        EXPECT_EQ (list.XsetNextImage (picture), "PanelImage_1");
        EXPECT_EQ (list.XsetNextImage (picture), "PanelImage_2");
        EXPECT_EQ (list.XgetNumberOfImages(), 2);
        // The same bytes handed twice are listed twice.
        EXPECT_EQ (list.XgetMemoryBlockArray(), Array<MemoryBlock> ({ picture, picture }));

        list.XclearBuffer();
        EXPECT_EQ (list.XgetNumberOfImages(), 0);
        EXPECT_EQ (picture, MemoryBlock ("png", 3));
        EXPECT_EQ (list.XsetNextImage (MemoryBlock ("jpg", 3)), "PanelImage_1");
    }

    // The page may be edited or deleted while its pictures are being sent: the list holds what
    // it was given at compile time.
    TEST (XCabrelonPanelImageConfigTest, ListKeepsItsBytesWhenTheOriginalsChangeOrGo)
    {
        XCabrelonPanelImageConfig list;
        const MemoryBlock background (String::repeatedString ("background", 1000).toRawUTF8(), 10000);
        auto edited = std::make_unique<MemoryBlock> (background);
        auto deleted = std::make_unique<MemoryBlock> ("button", 6);

        list.XsetNextImage (*edited);
        list.XsetNextImage (*deleted);

        edited->fillWith (0);
        edited->setSize (20000, true);
        deleted.reset();
        edited.reset();

        ASSERT_EQ (list.XgetNumberOfImages(), 2);
        EXPECT_EQ (list.XgetMemoryBlockArray()[0], background);
        EXPECT_EQ (list.XgetMemoryBlockArray()[1], MemoryBlock ("button", 6));
    }
}
