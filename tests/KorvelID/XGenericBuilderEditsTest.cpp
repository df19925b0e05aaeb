/*
 * Builds descriptions in memory through their setters and checks what an edit changes and what it
 * must leave alone. Two messages stand side by side so that an item created by one can be offered
 * to the other for deletion. The later tests try number bounds on single fields and a swap of
 * field numbers on a proxy parameter description.
 */
#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XGenericMessageDescription.h"
#include "KorvelID/XGenericProxyParamDescription.h"
#include <gtest/gtest.h>

/*  The edits the protocol builder makes to a message description: its own fields and proxies
    deleted, foreign ones refused, a parameter number outside PARAM_NUM's 8 signed bits refused,
    field renumbering maps applied all at once. */
namespace
{
    TEST (XGenericBuilderEditsTest, OnlyAMessagesOwnFieldsAndProxiesAreDeletedAndAProxyFieldLeavesItsList)
    {
        XGenericMessageDescription message, other;
        auto* kept = message.xcreateField();
        auto* proxy = message.xcreateField();
        proxy->XsetFieldSourceAsProxy();
        // The field became a proxy only after its creation, so the list is rebuilt before its
        // count is taken.
        message.xregenerateDynamicProxyFieldList();
        auto* foreign = other.xcreateField();
        auto* entry = message.xcreateProcessingProxy();
        ASSERT_EQ (message.XgetNumOfDynamicProxyData(), 1u);

        EXPECT_FALSE (message.XdeleteField (foreign));
        EXPECT_FALSE (message.XdeleteField (nullptr));
        EXPECT_EQ (message.XgetNumOfFields(), 2u);
        // Deletion also takes the field out of the proxy list, with no second rebuild: the list
        // count falls from 1 to 0 and index 0 then gives null.
        EXPECT_TRUE (message.XdeleteField (proxy));
        EXPECT_EQ (message.XgetNumOfFields(), 1u);
        EXPECT_EQ (message.XgetFieldDesc (0), kept);
        EXPECT_EQ (message.XgetNumOfDynamicProxyData(), 0u);
        EXPECT_EQ (message.XgetDynamicProxyField (0), nullptr);

        EXPECT_FALSE (message.XdeleteProcessingProxy (other.xcreateProcessingProxy()));
        EXPECT_TRUE (message.XdeleteProcessingProxy (entry));
        EXPECT_EQ (message.XgetNumOfProxyParams(), 0u);
        EXPECT_EQ (other.XgetNumOfFields(), 1u);
    }

    TEST (XGenericBuilderEditsTest, AParameterNumberIsStoredOnlyWhenPARAM_NUMHoldsIt)
    {
        const std::pair<int, bool> cases[] = { { -2, false }, { -1, true }, { 0, true }, { 127, true }, { 128, false },
                                               { 255, false }, { 256, false }, { 100000, false } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.first);
            XGenericFieldDescription field;
            field.XsetFieldSourceAsDeviceKey();
            // 9 is a valid earlier value, so a refused number shows as 9 still standing.
            field.XsetParameterNumber (9);
            EXPECT_EQ (field.XsetParameterNumber (c.first), c.second);
            EXPECT_EQ (field.XgetParameterNumber(), c.second ? c.first : 9);
        }
        XGenericFieldDescription value;
        value.XsetFieldSourceAsDSPValue();
        // 3 is in range, but a field with this source takes no parameter number, so the setter
        // refuses it and the getter gives -1.
        EXPECT_FALSE (value.XsetParameterNumber (3));
        EXPECT_EQ (value.XgetParameterNumber(), -1);
    }

    TEST (XGenericBuilderEditsTest, RenumberingMapsAreAppliedAllAtOnce)
    {
        XGenericProxyParamDescription proxy;
        proxy.XinitializeNewProxyParamDescription (3);
        proxy.XsetFieldNumberForParam (0, 1);
        proxy.XsetFieldNumberForParam (1, 2);
        proxy.XsetFieldNumberForValue (2);
        proxy.XsetHCInfoForParam (2, "05", KorvelGenericFieldBinary);
        HashMap<int, int> map;
        map.set (1, 2);
        map.set (2, 1);
        proxy.XrenumberFieldNumbers (map);
        // Applied one pair after the other, the map would turn 1 into 2 and back into 1. Applied
        // together, keys 1 and 2 become 2 and 1, the unset third key stays -1, and the value field
        // goes from 2 to 1.
        EXPECT_EQ (proxy.XgetKeyFieldNumbers(), Array<int> ({ 2, 1, -1 }));
        EXPECT_EQ (proxy.XgetFieldNumberForValue(), 1);
        EXPECT_NE (proxy.XgetHardCodedEntry (2), nullptr);

        // A negative count is taken as zero keys, and the three keys set up before are dropped.
        proxy.XinitializeNewProxyParamDescription (-4);
        EXPECT_EQ (proxy.XgetNumOfKeyFields(), 0);
    }
}
