/*
 * Fills a full set of processor parameter addresses, loads them into a multi-write and a
 * multi-read frame, stamps both and reads the addresses back out of the stamped bytes. The
 * expected fields come from the kept originals, not from the sending messages. Besides the
 * transported fields it checks what must not change: the reading address keeps its own device ID,
 * and its key changes only when it is regenerated.
 */
#include "XCabrelonMessageTestSupport.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonDSPMessage.h"
#include "KorvelID/XDSPKorvelParameterID.h"

using namespace korveltest;

namespace
{
    // Entry n of a frame: names up to the entry's 8 bytes, module IDs within the 15 bits the
    // module word carries beside the write flag, every byte value of the parameter fields.
    void fillEntry (XDSPKorvelParameterID& address, unsigned short n)
    {
        // "EQ31Band" fills the 8 bytes exactly, and the last name is three bytes for two
        // characters, so a length counted in characters would differ from one in bytes.
        static const char* const names[] = { "MixA", "Compress", "", "EQ31Band", "\xc3\x84q" };
        address.XsetModuleDefinitionName (String::fromUTF8 (names[n % 5]));
        address.XsetModulePermID ((unsigned short) ((n * 467u) & 0x7FFFu));
        address.XsetDSPModType ((unsigned char) (n * 3 + 1));
        address.XsetDSPChannelID ((unsigned char) (255 - n));
        // The cast keeps the low 8 bits: n = 40 gives 280, stored as 24.
        address.XsetDSPAuxID ((unsigned char) (n * 7));
        address.XsetDSPParamID ((unsigned char) (n + 128));
    }

    void expectSameFields (const XDSPKorvelParameterID& expected, const XDSPKorvelParameterID& actual, unsigned short n)
    {
        EXPECT_EQ (expected.XgetModuleDefinitionName(), actual.XgetModuleDefinitionName()) << n;
        EXPECT_EQ (expected.XgetModulePermID(), actual.XgetModulePermID()) << n;
        EXPECT_EQ (expected.XgetDSPModType(), actual.XgetDSPModType()) << n;
        EXPECT_EQ (expected.XgetDSPChannelID(), actual.XgetDSPChannelID()) << n;
        EXPECT_EQ (expected.XgetDSPAuxID(), actual.XgetDSPAuxID()) << n;
        EXPECT_EQ (expected.XgetDSPParamID(), actual.XgetDSPParamID()) << n;
    }
}

using XCabrelonKorvelAddressTest = CabrelonFrameTest;

// Processor parameter addresses written into multi-value frames read back into processor
// parameter addresses with equal fields; the reader's device IDs and keys stay its own.
TEST_F (XCabrelonKorvelAddressTest, MultiValueFramesCarryProcessorAddresses)
{
    constexpr unsigned short count = XCabrelonDSPMultiPayloadBase::C_maxParameters;
    std::vector<std::unique_ptr<XDSPKorvelParameterID>> sent;
    for (unsigned short n = 0; n < count; ++n)
    {
        sent.push_back (std::make_unique<XDSPKorvelParameterID>());
        fillEntry (*sent.back(), n);
    }

    auto write = fresh<XCabrelonDSPMultiWriteMessage>();
    auto read = fresh<XCabrelonDSPMultiReadMessage>();
    for (unsigned short n = 0; n < count; ++n)
    {
        // The values change sign on the way: entry 51 carries -53 and entry 52 carries 44.
        write->XloadDSPParameter (n, sent[n].get(), -5000 + 97 * n);
        read->XloadDSPParameter (n, sent[n].get());
    }
    write->XloadNumberOfParameters (count);
    read->XloadNumberOfParameters (count);

    auto writeFrame = stamp (*write);
    auto readFrame = stamp (*read);
    auto writeReceived = over<XCabrelonDSPMultiWriteMessage> (writeFrame);
    auto readReceived = over<XCabrelonDSPMultiReadMessage> (readFrame);
    // ASSERT rather than EXPECT, since the loop below reads every index up to count.
    ASSERT_EQ (count, writeReceived->XreadNumberOfParametersHeld());
    ASSERT_EQ (count, readReceived->XreadNumberOfParametersHeld());

    for (unsigned short n = 0; n < count; ++n)
    {
        XDSPKorvelParameterID fromWrite, fromRead;
        // The device ID is set before the key is taken, so ownKey describes the address as it
        // stands just before the read.
        fromWrite.XsetDevicePhysicalID (0x001122334455ull);
        const int64 ownKey = fromWrite.XregenerateProxyKey();
        int value = 0;

        ASSERT_TRUE (writeReceived->XreadDSPParameter (n, &fromWrite, &value)) << n;
        ASSERT_TRUE (readReceived->XreadDSPParameter (n, &fromRead)) << n;
        expectSameFields (*sent[n], fromWrite, n);
        expectSameFields (*sent[n], fromRead, n);
        EXPECT_EQ (-5000 + 97 * n, value);
        EXPECT_EQ (0x001122334455ull, fromWrite.XgetDevicePhysicalID());
        // Has to come before the next check, because regenerating computes a new key from the
        // fields just read. That new key matches the sender's although only this side has a device
        // ID set.
        EXPECT_EQ (ownKey, fromWrite.XgenerateProxyKey());
        EXPECT_EQ (sent[n]->XregenerateProxyKey(), fromWrite.XregenerateProxyKey()) << n;
    }
}
