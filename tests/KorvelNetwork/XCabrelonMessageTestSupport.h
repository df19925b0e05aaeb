#pragma once

#include "NetworkTestSupport.h"
#include "KorvelNetwork/KorvelCabrelonProtocol/XCabrelonMessage.h"
#include "KorvelID/XCabrelonDeviceID.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace korveltest
{
    using Bytes = std::vector<unsigned char>;

    // "04 00 18" -> the bytes.
    inline Bytes fromHex (const std::string& text)
    {
        Bytes bytes;
        MemoryBlock block;
        block.loadFromHexString (String (text));
        bytes.assign (static_cast<const unsigned char*> (block.getData()),
                      static_cast<const unsigned char*> (block.getData()) + block.getSize());
        return bytes;
    }

    inline std::string toHex (const Bytes& bytes)
    {
        return String::toHexString (bytes.data(), (int) bytes.size()).toUpperCase().toStdString();
    }

    inline const unsigned char C_ownMac[6] = { 0x00, 0x1C, 0x2B, 0x3A, 0x49, 0x58 };
    inline const unsigned char C_peerMac[6] = { 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF };
    inline const unsigned char C_broadcastMac[6] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

    // The frames of a test are sent by a system whose MAC is C_ownMac; the frame layer's
    // system device is put back to none afterwards.
    class CabrelonFrameTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            self.XsetDeviceMac (C_ownMac);
            XCabrelonMessage::XsetSystemDevice (&self);
        }

        void TearDown() override
        {
            XCabrelonMessage::XsetSystemDevice (nullptr);
            XCabrelonMessage::C_needToGenerateCRC = true;
        }

        XCabrelonDeviceID self;
    };

    // Addresses, port type, length and checksum as a sender stamps them; gives the frame.
    inline Bytes stamp (XCabrelonMessage& message, const unsigned char* destination = C_peerMac,
                        XCabrelonPortType port = XCabrelonPortTypeTCP, bool extended = false)
    {
        message.XupdateSourceDestMacAddress (destination);
        message.XupdatePortType (port);
        const auto length = extended ? message.XupdateExtendedMessageLengthAndCRC()
                                     : (unsigned int) message.XupdateMessageLengthAndCRC();
        unsigned int size = 0;
        auto* buffer = message.XgetExtendedMessageBufferAndSize (&size);
        EXPECT_GT (length, 0u);
        EXPECT_LE (length + 2, size);
        return Bytes (buffer, buffer + jmin (size, length + 2));
    }

    // A message of kind M laid over received bytes (the bytes stay the caller's).
    template <typename M, typename... Args>
    std::unique_ptr<M> over (Bytes& bytes, bool expectMapped = true, Args&&... args)
    {
        auto message = std::make_unique<M> (std::forward<Args> (args)...);
        unsigned short offset = 0;
        EXPECT_EQ (expectMapped, message->XinitializeMessage (&offset, bytes.data(), (unsigned int) bytes.size()));
        return message;
    }

    // A message of kind M with its own buffer, ready to be filled.
    template <typename M, typename... Args>
    std::unique_ptr<M> fresh (Args&&... args)
    {
        auto message = std::make_unique<M> (std::forward<Args> (args)...);
        unsigned short offset = 0;
        EXPECT_TRUE (message->XinitializeMessage (&offset, nullptr, 0));
        return message;
    }
}
