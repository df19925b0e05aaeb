#include "KorvelJuceHeader.h"
#include "KorvelID/XGenericProtocolDescription.h"
#include "XGenericParameterTestSupport.h"

using namespace korvelgenerictest;

// The edits the protocol builder makes to its working description: messages and string tables
// filed and taken out by ID (leaving no reference behind), and the maps filed again under the IDs
// the renumbering gave.
namespace
{
    void xloadBuilt (XGenericProtocolDescription& description, const String& text)
    {
        const auto element = parse (text);
        ASSERT_NE (element, nullptr);
        description.XloadXML (element.get());
    }

    const char* const C_builderProtocol =
        "<DEFINITION PROCESS_MESSAGE_ID_LIST=\"4 7 4\">"
        "<MSG ID=\"4\" IN_OUT=\"1\"><FIELD ID=\"0\" STRING_LOOKUP_TABLE=\"2\"/></MSG><MSG ID=\"7\" IN_OUT=\"1\"/><MSG ID=\"9\"/>"
        "<STRING_TO_INT_TABLE TABLE_ID=\"2\"><ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"/></STRING_TO_INT_TABLE>"
        "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"4\"/><OUT_MESSAGE MESSAGE_ID=\"9\"/></TCP_PERIODIC_MESSAGE>"
        "</DEFINITION>";
}

TEST (XGenericProtocolBuilderEdits, ATakenOutMessageLeavesNoReferenceBehind)
{
    XGenericProtocolDescription description;
    xloadBuilt (description, C_builderProtocol);
    ASSERT_EQ (description.XgetProcessMessageList().size(), 3);

    std::unique_ptr<XGenericMessageDescription> taken (description.XtakeOutMessage (4));
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ (taken->XgetMessageID(), 4);
    EXPECT_EQ (description.XgetMessageDefinition (4), nullptr);
    ASSERT_EQ (description.XgetProcessMessageList().size(), 1);
    EXPECT_EQ (description.XgetProcessMessageList()[0]->XgetMessageID(), 7);

    const auto& periodic = description.XgetTCPPeriodicMessageList();
    EXPECT_EQ (periodic[0]->message, nullptr);
    EXPECT_EQ (periodic[0]->messageID, 4);
    EXPECT_EQ (periodic[1]->message, description.XgetMessageDefinition (9));

    EXPECT_EQ (description.XtakeOutMessage (4), nullptr);
    EXPECT_EQ (description.XtakeOutMessage (-1), nullptr);
}

TEST (XGenericProtocolBuilderEdits, AddingRefusesTakenAndInvalidIDs)
{
    XGenericProtocolDescription description;
    xloadBuilt (description, C_builderProtocol);

    struct Case { int id; bool added; };
    for (const Case c : { Case { 0, false }, Case { -3, false }, Case { 7, false }, Case { 12, true } })
    {
        SCOPED_TRACE (c.id);
        auto message = std::make_unique<XGenericMessageDescription>();
        message->XsetMessageID (c.id);
        EXPECT_EQ (description.XaddMessage (message.get()), c.added);
        if (c.added)
            EXPECT_EQ (description.XgetMessageDefinition ((unsigned int) message.release()->XgetMessageID())->XgetMessageID(), c.id);
    }

    for (const Case c : { Case { -1, false }, Case { 2, false }, Case { 0, true } })
    {
        SCOPED_TRACE (c.id);
        auto table = std::make_unique<XGenericStringToValueTable>();
        table->XsetTableID (c.id);
        EXPECT_EQ (description.XaddStringTable (table.get()), c.added);
        if (c.added)
            table.release();
    }
    EXPECT_EQ (description.XgetStringTables().size(), 2);
}

TEST (XGenericProtocolBuilderEdits, ATakenOutTableIsNoLongerResolvedByTheFields)
{
    XGenericProtocolDescription description;
    xloadBuilt (description, C_builderProtocol);
    const auto* field = description.XgetFieldDefinition (4, 0);
    ASSERT_NE (field, nullptr);
    ASSERT_NE (field->XgetStringLookupTable(), nullptr);

    std::unique_ptr<XGenericStringToValueTable> taken (description.XtakeOutStringTable (2));
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ (field->XgetStringLookupTable(), nullptr);
    EXPECT_EQ (description.XtakeOutStringTable (2), nullptr);
}

TEST (XGenericProtocolBuilderEdits, RekeyingFilesEachItemUnderItsNewID)
{
    XGenericProtocolDescription description;
    xloadBuilt (description, C_builderProtocol);

    // Renumbered in place as the builder's save does: 4, 7, 9 -> 1, 2, 3 and table 2 -> 0.
    description.XgetMessageDefinition (4)->XsetMessageID (1);
    description.XgetMessageDefinition (7)->XsetMessageID (2);
    description.XgetMessageDefinition (9)->XsetMessageID (3);
    description.XgetStringTable (2)->XsetTableID (0);
    auto* field = description.XgetMessageDefinition (4)->XgetFieldDesc (0);
    field->XsetStringLookUpTableID (0);

    ASSERT_TRUE (description.XrekeyMessagesAndStringTables());
    for (const int id : { 1, 2, 3 })
    {
        ASSERT_NE (description.XgetMessageDefinition ((unsigned int) id), nullptr) << id;
        EXPECT_EQ (description.XgetMessageDefinition ((unsigned int) id)->XgetMessageID(), id);
    }
    for (const int id : { 4, 7, 9 })
        EXPECT_EQ (description.XgetMessageDefinition ((unsigned int) id), nullptr) << id;
    EXPECT_NE (description.XgetStringTable (0), nullptr);
    EXPECT_EQ (description.XgetStringTable (2), nullptr);
    EXPECT_EQ (field->XgetStringLookupTable(), description.XgetStringTable (0));
    // The processing list and the self-sent messages still point at the same messages.
    EXPECT_EQ (description.XgetProcessMessageList()[0], description.XgetMessageDefinition (1));
    EXPECT_EQ (description.XgetTCPPeriodicMessageList()[1]->message, description.XgetMessageDefinition (3));

    // Two messages carrying one ID: refused, both maps as they were.
    description.XgetMessageDefinition (2)->XsetMessageID (1);
    EXPECT_FALSE (description.XrekeyMessagesAndStringTables());
    EXPECT_NE (description.XgetMessageDefinition (2), nullptr);
    EXPECT_EQ (description.XgetMessages().size(), 3);
}

TEST (XGenericProtocolBuilderEdits, TheSettersStoreWhatTheBuilderAccepted)
{
    XGenericProtocolDescription description;
    description.XsetRemotePort (23);
    description.XsetLocalUDPPort (24);
    description.XsetUDPServerPort (25);
    description.XsetKeepTCPConnection (false);
    description.XsetNeedUDPServer (true);
    description.XsetFixedLength (9);
    EXPECT_EQ (description.XgetRemotePort(), 23);
    EXPECT_EQ (description.XgetLocalUDPPort(), 24);
    EXPECT_EQ (description.XgetUDPServerPort(), 25);
    EXPECT_FALSE (description.XgetKeepTCPConnection());
    EXPECT_TRUE (description.XisNeedUDPServer());
    EXPECT_EQ (description.XgetFixedLength(), 9);
}
