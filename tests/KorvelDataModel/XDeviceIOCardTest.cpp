/*
 * Makes I/O cards through the object factory and checks how they keep their points, counted by
 * kind as inputs, input-outputs and outputs. The fixture loads the definition libraries first,
 * since a card finds its board there and takes its starting counts from it. The tests then push
 * custom counts through the single setters, the whole-config setter and the XML reader, which
 * share one rule: at most 256 inputs and 256 outputs, with nothing changed on refusal. Failed
 * writes and cloning are covered as well.
 */
#include "XModelTestClasses.h"
#include "XCardTestSupport.h"
#include "KorvelDataModel/KorvelBaseComponent/XDeviceIOCard.h"
#include "KorvelID/XLogCapture.h"

using namespace XModelTest;

namespace
{
    class XDeviceIOCardTest : public testing::Test
    {
    protected:
        // A fatal failure here makes googletest skip the test body, so no test looks up a board in
        // libraries that did not load.
        void SetUp() override       { ASSERT_TRUE (XCardTest::xloadLibraries()); }
        void TearDown() override    { XCardTest::xunloadLibraries(); }

        // A card made as the card component makes it: by the factory, with its board as creation data.
        static std::unique_ptr<XDeviceIOCard> xmakeCard (const String& boardName)
        {
            auto definition = XDefinitionLibraryManager::XgetInstance()->XgetDefinition (boardName);
            // The raw pointer is a view into the definition held above, which stays in scope until
            // the factory call has returned.
            auto* board = dynamic_cast<XIOBoardDefinition*> (definition.get());
            EXPECT_NE (board, nullptr) << boardName;
            // EXPECT_NE does not stop the helper, so an unknown board name goes on with ID 0 and
            // no creation data. Callers that might get null check the result before using it.
            return std::unique_ptr<XDeviceIOCard> (dynamic_cast<XDeviceIOCard*> (
                XBaseObject::XcreateObject (board != nullptr ? (int) board->XgetDefinitionID() : 0, nullptr, board)));
        }

        // The 36 counts, kind by kind: inputs, input-outputs, outputs.
        static std::vector<int> xcounts (const XDeviceIOCard& card)
        {
            std::vector<int> counts;
            // A count sits at index kind * 3 + 0, 1 or 2. The network input-outputs (kind 6) are
            // thus at 6 * 3 + 1 = 19.
            for (int kind = 0; kind < XDeviceIOCard::C_kindCount; ++kind)
                counts.insert (counts.end(), { card.XgetInputPointsForType (kind), card.XgetInputOutputPointsForType (kind),
                                               card.XgetOutputPointsForType (kind) });
            return counts;
        }
    };
}

TEST_F (XDeviceIOCardTest, ACardWithoutBoardAnswersItsFallbacks)
{
    std::unique_ptr<XDeviceIOCard> card (dynamic_cast<XDeviceIOCard*> (XBaseObject::XcreateObject (600010, nullptr, nullptr)));
    ASSERT_NE (card, nullptr);
    EXPECT_FALSE (card->XisCardConfigurable());
    EXPECT_FALSE (card->XisCardVariableIOPoints());
    EXPECT_EQ (xcounts (*card), std::vector<int> (36, 0));
    EXPECT_EQ (card->XgetCardModuleID(), 9999999);
    EXPECT_EQ (card->XgetCardSamplingRate(), 0);
    EXPECT_EQ (card->XgetCardDescription(), String());
    EXPECT_EQ (card->XgetSKU(), String());
    EXPECT_EQ (card->XgetPinLabel (3, 4, 0, 0), String());
    EXPECT_TRUE (card->XgetPossibleNumOfPoints().isEmpty());

    XLogCapture log;
    // One point is far below the limit, so the refusal comes from the card not being configurable
    // and not from the count.
    EXPECT_FALSE (card->XsetCustomInputPointsForType (0, 1));
    EXPECT_TRUE (log.XgetText().contains ("XDeviceIOCard::XsetCustomInputPointsForType: Card NON-Configurable"));
}

TEST_F (XDeviceIOCardTest, AFixedCardTakesItsBoardsCountsAndRefusesCustomCounts)
{
    const auto card = xmakeCard ("MASTER_A");
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->XgetObjectID(), 600001);
    EXPECT_FALSE (card->XisCardConfigurable());

    std::vector<int> expected (36, 0);
    expected[0 * 3 + 0] = 2;   // audio inputs
    expected[0 * 3 + 2] = 2;   // audio outputs
    expected[2 * 3 + 0] = 1;   // logic input
    expected[6 * 3 + 1] = 1;   // network input-output
    EXPECT_EQ (xcounts (*card), expected);
    // Input-outputs count towards the input total and not towards the output total: 2 audio + 1
    // logic + 1 network = 4, while the outputs stay at the 2 audio points.
    EXPECT_EQ (card->XgetInputTotal(), 4);
    EXPECT_EQ (card->XgetOutputTotal(), 2);

    const auto dante = xmakeCard ("DANTE_64");
    EXPECT_TRUE (dante->XisCardVariableIOPoints());
    EXPECT_EQ (dante->XgetMinNumberOfPoints(), 8);
    EXPECT_EQ (dante->XgetNumberOfPoints(), 64);
    // 57 is 64 - 8 + 1, the size of a range from the minimum to the full count in steps of one.
    EXPECT_EQ (dante->XgetPossibleNumOfPoints().size(), 57);
    EXPECT_EQ (dante->XgetCardModuleID(), 65524);
    EXPECT_EQ (dante->XgetSKU(), String ("DN-64"));
    EXPECT_EQ (xmakeCard ("LOGIC_IO")->XgetSKU(), String ("Logic card"));

    XLogCapture log;
    // An all-zero config breaks no limit, so its refusal shows that the fixed board alone decides.
    const int none[12] = {};
    EXPECT_FALSE (card->XsetCustomOutputPointsForType (0, 1));
    EXPECT_FALSE (card->XsetCustomCardConfig (none, none, none));
    EXPECT_EQ (xcounts (*card), expected);
    EXPECT_TRUE (log.XgetText().contains ("XDeviceIOCard::XsetCustomOutputPointsForType: Card NON-Configurable"));
    EXPECT_TRUE (log.XgetText().contains ("XDeviceIOCard->XsetCustomCardConfig: Trying to set custom config to fixed architecture card."));
}

TEST_F (XDeviceIOCardTest, CustomCountsKeepACardAtMost256InputsAndOutputs)
{
    // A configurable card holding 100 inputs: 40 audio inputs, 60 network input-outputs.
    const auto card = xmakeCard ("CUSTOM_MASTER");
    ASSERT_TRUE (card->XisCardConfigurable());
    ASSERT_TRUE (card->XsetCustomInputPointsForType (0, 40));
    ASSERT_TRUE (card->XsetCustomInputOutputPointsForType (6, 60));
    ASSERT_EQ (card->XgetInputTotal(), 100);

    enum Setter { In, InOut, Out };
    // The totals are those expected after the step. The cases run in order on one card, so each
    // starts from what the accepted steps before it left, and moving a row changes the sums of the
    // rows below.
    struct Case { Setter setter; int kind; int count; bool accepted; int inputTotal; int outputTotal; };
    // A setter replaces the kind's old count, so the limit is tested on total - old + new. With 40
    // audio inputs in a total of 100, 196 gives 100 - 40 + 196 = 256 and is taken.
    const Case cases[] = {
        { In, 0, 200, false, 100, 0 },     // 100 + 200 - 40 = 260
        { In, 0, 196, true, 256, 0 },      // exactly 256
        { InOut, 7, 1, false, 256, 0 },    // one above through the input-outputs
        { InOut, 6, 0, true, 196, 0 },
        { Out, 0, 256, true, 196, 256 },
        { Out, 1, 1, false, 196, 256 },
        { Out, 0, 0, true, 196, 0 },
        { In, 1, -1, false, 196, 0 },      // a negative count
        { In, 12, 1, false, 196, 0 },      // no such kind
        { Out, -1, 1, false, 196, 0 },
    };

    for (const auto& c : cases)
    {
        bool accepted = false;
        switch (c.setter)
        {
            case In:    accepted = card->XsetCustomInputPointsForType (c.kind, c.count); break;
            case InOut: accepted = card->XsetCustomInputOutputPointsForType (c.kind, c.count); break;
            case Out:   accepted = card->XsetCustomOutputPointsForType (c.kind, c.count); break;
        }
        EXPECT_EQ (accepted, c.accepted) << c.setter << " " << c.kind << " " << c.count;
        // The totals are compared after refused steps too, where they must equal those of the step
        // before.
        EXPECT_EQ (card->XgetInputTotal(), c.inputTotal) << c.kind << " " << c.count;
        EXPECT_EQ (card->XgetOutputTotal(), c.outputTotal) << c.kind << " " << c.count;
    }

    XLogCapture log;
    // The table leaves 196 inputs and 0 outputs with nothing in kind 2, so 61 makes 257 inputs and
    // 257 outputs exceed the limit on their own. The log is captured from here on, so the messages
    // belong to these two calls.
    EXPECT_FALSE (card->XsetCustomInputPointsForType (2, 61));
    EXPECT_FALSE (card->XsetCustomOutputPointsForType (2, 257));
    EXPECT_TRUE (log.XgetText().contains ("XDeviceIOCard::XsetCustomInputPointsForType: Exceed max number of Input points"));
    EXPECT_TRUE (log.XgetText().contains ("XDeviceIOCard::XsetCustomOutputPointsForType: Exceed max number of Output points"));

    // The starting totals of a board's own counts take part in the limit.
    const auto board = xmakeCard ("MASTER_CFG");
    EXPECT_EQ (board->XgetInputTotal(), 8);
    // 8 + 249 = 257 is one too many; 8 + 248 = 256 just fits.
    EXPECT_FALSE (board->XsetCustomInputPointsForType (1, 249));
    EXPECT_TRUE (board->XsetCustomInputPointsForType (1, 248));
}

TEST_F (XDeviceIOCardTest, AWholeCustomConfigReplacesEveryCountWithinTheLimit)
{
    const auto card = xmakeCard ("MASTER_CFG");
    int inputs[12] = {}, inputOutputs[12] = {}, outputs[12] = {};
    inputs[0] = 100;
    inputOutputs[6] = 100;
    outputs[1] = 56;
    inputs[11] = 56;
    outputs[0] = 200;

    // Inputs add up to 100 + 56 and the input-outputs add 100, making 256; outputs are 200 + 56 =
    // 256. The board's own 8 inputs are replaced, otherwise the sum would be 264.
    ASSERT_TRUE (card->XsetCustomCardConfig (inputs, inputOutputs, outputs));
    EXPECT_EQ (card->XgetInputPointsForType (0), 100);
    EXPECT_EQ (card->XgetInputOutputPointsForType (6), 100);
    EXPECT_EQ (card->XgetOutputPointsForType (1), 56);
    EXPECT_EQ (card->XgetInputTotal(), 256);
    EXPECT_EQ (card->XgetOutputTotal(), 256);

    const auto before = xcounts (*card);
    inputs[11] = 57;
    EXPECT_FALSE (card->XsetCustomCardConfig (inputs, inputOutputs, outputs));
    // Back to a valid input side, so that the negative output is the sole reason for the next
    // refusal. The output sum would be 255, hence the sign has to be checked for each count and
    // not just the total.
    inputs[11] = 56;
    outputs[2] = -1;
    EXPECT_FALSE (card->XsetCustomCardConfig (inputs, inputOutputs, outputs));
    EXPECT_EQ (xcounts (*card), before);
}

TEST_F (XDeviceIOCardTest, TheElementIsWrittenAsGivenAndReadsBackEqual)
{
    const auto card = xmakeCard ("CUSTOM_MASTER");
    ASSERT_TRUE (card->XsetCustomInputPointsForType (0, 3));
    // Counts of 0 are left out of the element, which is why a card with one custom kind has a
    // single count attribute.
    EXPECT_EQ (xwriteToText (*card), "\n<DEVICE_IO_CARD DEF_ID=\"600000\" TYPE_0_IN=\"3\">\n</DEVICE_IO_CARD>");

    ASSERT_TRUE (card->XsetCustomInputOutputPointsForType (6, 4));
    ASSERT_TRUE (card->XsetCustomOutputPointsForType (11, 2));
    const String written = xwriteToText (*card);
    EXPECT_EQ (written, "\n<DEVICE_IO_CARD DEF_ID=\"600000\" TYPE_0_IN=\"3\" _INOUT6_INOUT=\"4\" TYPE_11_OUT=\"2\">\n</DEVICE_IO_CARD>");

    // A missing attribute reads 0, also where the board gives the kind points.
    const auto read = xmakeCard ("MASTER_CFG");
    ASSERT_TRUE (read->XloadXML (xparse (written).get()));
    EXPECT_EQ (read->XgetInputPointsForType (0), 3);
    EXPECT_EQ (read->XgetOutputPointsForType (0), 0);
    EXPECT_EQ (read->XgetInputOutputPointsForType (6), 4);
    EXPECT_EQ (read->XgetInputTotal(), 7);
    EXPECT_EQ (read->XgetOutputTotal(), 2);
    // The DEF_ID in the text does not turn the reading card into another one: it keeps 600002 and
    // writes that back with the counts it read.
    EXPECT_EQ (xwriteToText (*read), written.replace ("600000", "600002"));

    // The copy starts without a board, so its definition, counts and input total can come from the
    // clone alone.
    std::unique_ptr<XDeviceIOCard> copy (dynamic_cast<XDeviceIOCard*> (XBaseObject::XcreateObject (600000, nullptr, nullptr)));
    read->XobjectClone (copy.get(), false);
    EXPECT_EQ (xcounts (*copy), xcounts (*read));
    EXPECT_EQ (copy->XgetBoardDefinition(), read->XgetBoardDefinition());
    EXPECT_EQ (copy->XgetInputTotal(), 7);

    // Every write the element needs may fail; the writer says so.
    for (int allowed = 0;; ++allowed)
    {
        const File file = File::createTempFile ("card");
        bool ok = false;
        {
            XFailingStream stream (file, allowed);
            ok = read->XupdateXML (&stream, false, false, false);
            if (ok)
            {
                file.deleteFile();
                // The budget of writes grows by one each round, so the first success uses exactly
                // as many as were allowed. Every smaller budget has then been reported as a
                // failure.
                EXPECT_EQ (stream.attempts, allowed);
                break;
            }
        }
        file.deleteFile();
        // Ends the otherwise endless loop if the write still fails with a budget of 10.
        ASSERT_LT (allowed, 10);
    }
}

TEST_F (XDeviceIOCardTest, CountsFromAFileAreCheckedBeforeTheCardTakesThem)
{
    struct Case { const char* attributes; bool loads; };
    // Inputs and outputs have separate limits, so 256 of each loads. The -3 beside 3 sums to 0 and
    // is still refused, so each count is checked by itself. The last number does not fit in a
    // 32-bit int.
    const Case cases[] = {
        { "TYPE_0_IN=\"256\" TYPE_0_OUT=\"256\"", true },
        { "TYPE_0_IN=\"200\" _INOUT0_INOUT=\"56\"", true },
        { "TYPE_0_IN=\"257\"", false },
        { "TYPE_0_IN=\"-1\"", false },
        { "_INOUT9_INOUT=\"-3\" TYPE_0_IN=\"3\"", false },
        { "TYPE_0_IN=\"200\" _INOUT0_INOUT=\"57\"", false },   // inputs plus input-outputs
        { "TYPE_0_IN=\"250\" TYPE_11_IN=\"7\"", false },         // over two kinds
        { "TYPE_3_OUT=\"128\" TYPE_4_OUT=\"129\"", false },
        { "TYPE_0_IN=\"99999999999\"", false },
    };

    for (const auto& c : cases)
    {
        const auto card = xmakeCard ("CUSTOM_MASTER");
        // A single point of kind 5 marks the old state: a refused load that cleared or partly
        // replaced the counts would lose it or change the total of 1.
        ASSERT_TRUE (card->XsetCustomInputPointsForType (5, 1));
        const auto before = xcounts (*card);

        XLogCapture log;
        EXPECT_EQ (card->XloadXML (xparse (String ("<DEVICE_IO_CARD ") + c.attributes + "/>").get()), c.loads) << c.attributes;
        if (! c.loads)
        {
            EXPECT_EQ (xcounts (*card), before) << c.attributes;
            EXPECT_EQ (card->XgetInputTotal(), 1) << c.attributes;
            EXPECT_TRUE (log.XgetText().contains ("XDeviceIOCard::XloadXMLAttribute")) << c.attributes;
        }
    }
}
