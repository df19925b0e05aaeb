#include "XDSPViewTestSupport.h"
#include "KorvelUtility/XLiteral.h"
#include "support/FileSizeLimit.h"
#include "support/FileWriting.h"

using namespace XDSPViewTest;

/*  Module value files written and read through the module menu (items 85 and 86), with the file
    chooser answered by script, and the FIR filter's "Load Coefficients" row. */
class XGUIDSPModuleFileTest : public XDSPViewFixture
{
protected:
    // The equaliser shown alone in the editor and selected.
    XGUIDSPModuleComponent& xequaliser()
    {
        module = &xaddModule (C_peqID, { 40, 40, 140, 110 }, 1, "EQ");
        auto& shown = xshowEditor();
        auto& view = xmoduleView (*module);
        shown.XguiComponentSingleSelectRequestHandler (&view);
        return view;
    }

    // The first value of the module's file: its element's four numbers, and the value.
    static std::unique_ptr<XmlElement> xfirstValue (const File& file)
    {
        String error;
        auto root = XXMLReader::XparseFile (file, error);
        if (root == nullptr)
            return nullptr;
        for (auto* set : root->getChildIterator())
            for (auto* preset : set->getChildIterator())
                if (auto* value = preset->getFirstChildElement())
                    return std::make_unique<XmlElement> (*value);
        return nullptr;
    }

    static int xxmllint (const File& file)
    {
        ChildProcess lint;
        if (! lint.start (StringArray { "xmllint", "--noout", file.getFullPathName() }))
            return -1;
        lint.readAllProcessOutput();
        return lint.waitForProcessToFinish (20000) ? (int) lint.getExitCode() : -1;
    }

    XDSPModuleComponent* module = nullptr;
};

// Item 85 over an existing file replaces it with a well-formed file that item 86 reads back to
// the same values; the user is told the file's name, and the folder is remembered.
TEST_F (XGUIDSPModuleFileTest, AnExportReplacesTheFileWithOneThatImportsBackEqual)
{
    auto& view = xequaliser();
    const auto items = xmenuOf (view);
    ASSERT_EQ (items.count (85), 1u);
    EXPECT_TRUE (items.at (85).enabled);
    EXPECT_TRUE (items.at (86).enabled);

    const File target = files.getChildFile ("eq.dspxml");
    ASSERT_TRUE (target.replaceWithText ("an older file"));
    chooser.answer = target;
    view.XperformPopupAction (85);

    ASSERT_EQ (chooser.asked.size(), 1);
    EXPECT_EQ (chooser.asked[0], "1|" + XLiteral::XgetString (288) + "|*.dspxml");
    ASSERT_EQ (boxes.texts.size(), 1);
    EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxInfo);
    EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (289) + "eq.dspxml");
    EXPECT_EQ (XSystemSetting::XgetInstance()->lastBrowsedFolder, files);
    EXPECT_EQ (xxmllint (target), 0);
    EXPECT_EQ (korveltest::tempsBeside (files.getChildFile ("eq.dspxml")), StringArray());
    const String exported = target.loadFileAsString();

    // Change the first value, then read the file back: the value returns.
    auto first = xfirstValue (target);
    ASSERT_NE (first, nullptr);
    const auto mt = (uint8) first->getIntAttribute ("MT"), ch = (uint8) first->getIntAttribute ("C");
    const auto aux = (uint8) first->getIntAttribute ("A"), parameter = (uint8) first->getIntAttribute ("P");
    var before;
    ASSERT_TRUE (module->XgetCurrentValue (mt, ch, aux, parameter, before));
    var changed ((double) before + 3.0);
    ASSERT_TRUE (module->XsetCurrentValue (mt, ch, aux, parameter, changed));

    boxes.texts.clear();
    boxes.kinds.clear();
    view.XperformPopupAction (86);
    EXPECT_EQ (chooser.asked[1], "0|" + XLiteral::XgetString (288) + "|*.dspxml");
    ASSERT_EQ (boxes.texts.size(), 1);
    EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (290));
    var after;
    ASSERT_TRUE (module->XgetCurrentValue (mt, ch, aux, parameter, after));
    EXPECT_EQ ((double) after, (double) before);

    // Written again, the values give the same file.
    const File again = files.getChildFile ("again.dspxml");
    chooser.answer = again;
    view.XperformPopupAction (85);
    EXPECT_EQ (again.loadFileAsString(), exported);

    // A cancelled chooser does nothing.
    boxes.texts.clear();
    chooser.answer = File();
    view.XperformPopupAction (85);
    view.XperformPopupAction (86);
    EXPECT_TRUE (boxes.texts.isEmpty());
}

// An export that cannot be written whole (the file-size limit of a full disk) leaves the file
// the user chose exactly as it was, shows the module's message, and leaves no work file.
TEST_F (XGUIDSPModuleFileTest, AnExportCutShortLeavesTheOldFileByteForByte)
{
    auto& view = xequaliser();
    const File target = files.getChildFile ("eq.dspxml");
    MemoryBlock old;
    for (int i = 0; i < 200; ++i)
        old.append ("old values ", 11);
    ASSERT_TRUE (target.replaceWithData (old.getData(), old.getSize()));
    chooser.answer = target;

    const int answered = korveltest::underFileSizeLimit (512, [&]
    {
        view.XperformPopupAction (85);
        return boxes.kinds.size() == 1 && boxes.kinds[0] == (int) KorvelMessageBoxWarning && boxes.texts[0].isNotEmpty();
    });
    EXPECT_EQ (answered, 1);

    MemoryBlock now;
    ASSERT_TRUE (target.loadFileAsData (now));
    EXPECT_TRUE (now == old);
    EXPECT_EQ (korveltest::tempsBeside (files.getChildFile ("eq.dspxml")), StringArray());
}

// Import of a file that is not a module value file: the model's message, the values unchanged.
TEST_F (XGUIDSPModuleFileTest, AnImportOfAnotherFileShowsTheModulesMessage)
{
    auto& view = xequaliser();
    const File other = files.getChildFile ("other.dspxml");
    ASSERT_TRUE (other.replaceWithText ("<?xml version=\"1.0\"?><NOTHING/>"));
    chooser.answer = other;
    view.XperformPopupAction (86);
    ASSERT_EQ (boxes.kinds.size(), 1);
    EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxWarning);
    EXPECT_NE (boxes.texts[0], XLiteral::XgetString (290));
}

// The custom FIR filter's "Load Coefficients" row: the question names the most taps of the
// band setting, the loaded taps become the module's coefficient value, and the row answers
// whether they were stored.
TEST_F (XGUIDSPModuleFileTest, TheCoefficientRowLoadsAFileAndAnswersWhatHappened)
{
    struct Case
    {
        const char* name;
        int bands;
        int maximum;
        bool proceed;
        int values;       // -1: the chooser is cancelled
        bool stored;
    };
    const Case cases[] = {
        { "100 values, one band", 1, 128, true, 100, true },
        { "declined", 1, 128, false, 100, false },
        { "chooser cancelled", 1, 128, true, -1, false },
        { "too many values", 1, 128, true, 200, false },
        { "ten bands", 10, 4096, true, 1000, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TearDown();
        SetUp();
        boxes.texts.clear();
        boxes.kinds.clear();
        auto& fir = xaddModule (C_firID + 1, { 40, 40, 140, 110 }, 1, "FIR");
        var bands (c.bands);
        ASSERT_TRUE (fir.XupdatePropertyAttributes ((KorvelPropertyID) 180, bands));
        xshowEditor();
        auto& view = xmoduleView (fir);

        String text;
        for (int i = 0; i < jmax (0, c.values); ++i)
            text << String (0.001 * (i + 1)) << (i + 1 < c.values ? "," : "\n");
        const File coefficients = files.getChildFile ("taps.txt");
        ASSERT_TRUE (coefficients.replaceWithText (text));
        chooser.answer = c.values >= 0 ? coefficients : File();
        boxes.answer = c.proceed;

        var press;
        EXPECT_EQ (view.XupdatePropertyAttributes ((KorvelPropertyID) 181, press), c.stored);
        ASSERT_GE (boxes.texts.size(), 1);
        EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxOkCancel);
        EXPECT_EQ (boxes.texts[0], XLiteral::XgetString (405) + String (c.maximum) + XLiteral::XgetString (406));
        EXPECT_EQ (chooser.asked.size(), c.proceed ? 1 : 0);

        var stored;
        const bool has = fir.XgetCurrentValue (0, 255, 0, 6, stored) && stored.getBinaryData() != nullptr;
        if (c.stored)
        {
            ASSERT_EQ (boxes.texts.size(), 2);
            EXPECT_EQ (boxes.texts[1], XLiteral::XgetString (408) + String (c.values));
            ASSERT_TRUE (has);
            EXPECT_EQ ((int) stored.getBinaryData()->getSize(), 4 * c.values);
        }
        else if (c.proceed && c.values > 0)
        {
            ASSERT_EQ (boxes.texts.size(), 2);
            EXPECT_EQ (boxes.kinds[1], (int) KorvelMessageBoxWarning);
        }
        else
        {
            EXPECT_EQ (boxes.texts.size(), 1);
        }
        chooser.asked.clear();
    }
}
