#include "KorvelJuceHeader.h"
#include "KorvelNetwork/KorvelNetworkService/XTaldor3rdPartyControlService.h"
#include "KorvelNetwork/KorvelBaseNetwork/XTaldorStreamFramer.h"
#include "KorvelUtility/XLogger.h"
#include "FuzzCheck.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Text lines of outside controllers as they arrive on the 3rd-party control port: the bytes
// after the first are cut into lines the way a connection does it and each line is handed to the
// service, whose command listener answers with a reply length that the line's bytes choose (0,
// up to the buffer, or past it). The first byte chooses the line bound. Whatever the bytes: the
// listener gets only lines within the bound, each starting with a byte that is not CR and ending
// at its only CR; the reply that comes back is the listener's, whole, or nothing when it did not
// fit.
namespace
{
    constexpr unsigned char C_cr = 0x0D;

    class Listener : public XTaldor3rdPartyControlCommandListener
    {
    public:
        void XProcess3rdPartyConnectionOpened (int) override {}
        void XProcess3rdPartyConnectionClosed (int) override {}

        void XProcess3rdPartyControlCommand (int connectionID, const unsigned char* message, uint32 length,
                                             unsigned char* reply, uint32 capacity, uint32& replyLength) override
        {
            xcheck (connectionID == 1 && capacity == XTaldor3rdPartyControlService::C_replyCapacity && replyLength == 0);
            xcheck (message == expectedMessage && length == expectedLength);
            xcheck (length >= 1 && length <= XTaldor3rdPartyControlService::C_settings.maxLineBytes);
            xcheck (message[0] != C_cr && message[length - 1] == C_cr && std::memchr (message, C_cr, length - 1) == nullptr);

            ++calls;
            chosenLength = ((uint32) message[0] * 131u + length * 7u) % (capacity + 64u);
            fill = (unsigned char) (message[0] ^ length);
            memset (reply, fill, jmin (chosenLength, capacity));
            replyLength = chosenLength;
        }

        const unsigned char* expectedMessage = nullptr;
        uint32 expectedLength = 0;
        int calls = 0;
        uint32 chosenLength = 0;
        unsigned char fill = 0;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Dropped lines and refused replies are logged as errors; at fuzzing speed that is noise.
    static const bool quiet = [] { XLogger::C_CurrentLogLevel = XLogLevelNone; return true; }();
    ignoreUnused (quiet);

    if (size < 1 || size > (size_t) (1 << 16))
        return 0;

    static Listener listener;
    auto* service = XTaldor3rdPartyControlService::XgetInstance();
    service->XaddTaldor3rdPartyControlCommandListener (&listener);

    const uint32 bound = 1 + (uint32) data[0] * 17;
    XTaldor3rdPartyControlService::C_settings.maxLineBytes = bound;

    // The connection's own framing: longer lines than the service's bound still reach it.
    XTaldorStreamFramer framer (4 * bound + 16, KorvelTaldorFrameStartText, 64);
    MemoryBlock request (1024, true);
    MemoryBlock reply (1024, true);
    size_t fed = 1;

    while (fed < size)
    {
        fed += framer.XappendBytes (data + fed, (uint32) jmin (size - fed, (size_t) 1 + data[fed] % 61));

        const unsigned char* frame = nullptr;
        uint32 length = 0;
        KorvelTaldorFramerResult found;

        while ((found = framer.XfindFrame (frame, length)) == KorvelTaldorFramerFrame)
        {
            if (request.getSize() < length)
                request.setSize (length);

            request.copyFrom (frame, 0, length);
            framer.XconsumeFrame();

            listener.expectedMessage = static_cast<const unsigned char*> (request.getData());
            listener.expectedLength = length;
            listener.calls = 0;

            auto replyLength = (unsigned int) reply.getSize();
            unsigned char result = 0;
            service->XtcpMessageHandler (1, request, length, reply, &replyLength, &result);

            if (length > bound)
            {
                xcheck (listener.calls == 0 && replyLength == 0);
                continue;
            }

            xcheck (listener.calls == 1);

            if (listener.chosenLength > XTaldor3rdPartyControlService::C_replyCapacity)
            {
                xcheck (replyLength == 0);
                continue;
            }

            xcheck (replyLength == listener.chosenLength && reply.getSize() >= replyLength);
            const auto* bytes = static_cast<const unsigned char*> (reply.getData());
            for (uint32 index = 0; index < replyLength; ++index)
                xcheck (bytes[index] == listener.fill);
        }

        if (found == KorvelTaldorFramerOverflow)
            framer.XdropAll();
    }

    return 0;
}
