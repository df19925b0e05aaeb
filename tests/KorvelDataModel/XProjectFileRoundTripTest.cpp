#include "KorvelJuceHeader.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelID/XLogCapture.h"

#include <gtest/gtest.h>
#include <memory>

// What a project file read and written again keeps: each list reads back every child it writes.
namespace
{
    std::unique_ptr<XProjectPresetContainer> xnewPresetList()
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (78100, nullptr, nullptr));
        std::unique_ptr<XProjectPresetContainer> list (dynamic_cast<XProjectPresetContainer*> (made.get()));
        if (list != nullptr)
            made.release();
        return list;
    }
}

// The preset list takes presets only. Another object under its child tag would be written under
// its own tag, which the list does not read: the file read and saved again would lose it. The
// reading fails instead (the file stays as it was), with a log line naming the object ID.
TEST (XProjectPresetListReading, TakesPresetsOnly)
{
    struct Row { KorvelObjectID id; bool read; };
    const Row rows[] = {
        { 78101, true },     // a preset
        { 7, false },        // a DSP module
        { 78103, false },    // a schedule
        { 78100, false },    // a preset list
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (String (row.id).toStdString());
        auto list = xnewPresetList();
        ASSERT_NE (list, nullptr);
        const auto element = XModelTest::xparse ("<PROJECT_PRESET_LIST DEF_ID=\"78100\"><PROJECT_PRESET DEF_ID=\"" + String (row.id)
                                                 + "\" ID=\"3\" NAME=\"Evening\"/></PROJECT_PRESET_LIST>");
        XLogCapture log;
        EXPECT_EQ (list->XloadXML (element.get()), row.read);
        EXPECT_EQ (list->XgetNumberOfChild(), row.read ? 1 : 0);
        EXPECT_EQ (log.XcountLinesContaining ("Object ID " + String (row.id) + " cannot be placed in this container"), row.read ? 0 : 1);
        if (row.read)
            EXPECT_EQ (list->XgetPresetName (3), String ("Evening"));
    }
}
