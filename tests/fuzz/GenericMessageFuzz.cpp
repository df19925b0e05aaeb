#include "GenericMessageFuzzSupport.h"

// A protocol's messages built from values and interpreted again, and device bytes interpreted
// by every message of the protocol (see GenericMessageFuzzSupport.h for the input). Whatever the
// description: a build stays inside the message area and its fields account for every byte
// built; a failed build leaves no message; interpretations take no more than the bytes given;
// reading processing proxies never changes the shape of the parameter address.
namespace
{
    constexpr int C_maxMessages = 16;

    var xvalueFrom (const uint8_t* bytes, size_t size, int pick)
    {
        int32 number = 0;
        std::memcpy (&number, bytes, jmin (size, sizeof (number)));
        switch (pick % 4)
        {
            case 0:  return number;
            case 1:  return (double) number * 1.0e6;
            case 2:  return String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) jmin (size, (size_t) 40));
            default: return (int64) number * (1 << 20);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace korvelgenericfuzz;

    XInput input;
    if (! xread (data, size, input))
        return 0;

    XDSPGenericParameterID address;
    input.protocol.XinitializeParameterIDData (&address);
    const String shape = xattributeShape (address);

    const auto messages = xmessages (input.protocol, C_maxMessages);
    for (int m = 0; m < messages.size(); ++m)
    {
        XGenericMessage message (messages[m]);

        var first = xvalueFrom (input.bytes, input.size, m + 1);
        var second = xvalueFrom (input.bytes, input.size, m + 2);
        Array<var*> proxies { &first, nullptr, &second };
        int counter = m * 100;
        const bool loaded = message.XloadMessageParamID (&address, &proxies, xvalueFrom (input.bytes, input.size, m),
                                                         var (50000 + m), counter);

        int length = -1;
        const unsigned char* built = message.XgenerateMessageBuffer (length);
        xcheck (length >= 0 && length <= XGenericMessage::C_maxBufferSize);
        xcheck (built != nullptr || length == 0);
        if (! loaded)
            xcheck (built == nullptr);

        int existing = -1;
        message.XgetExistingMessageBuffer (existing);
        xcheck (existing == length);

        if (built != nullptr)
        {
            int widths = 0;
            for (const int width : message.XgetFieldDataWidth())
                widths += width;
            xcheck (widths == length);

            // The built bytes copied out: interpreting overwrites nothing of them, but a copy
            // shows a read past them to the sanitizers.
            HeapBlock<uint8_t> copy ((size_t) jmax (1, length));
            std::memcpy (copy.get(), built, (size_t) length);
            XDSPGenericParameterID readBack;
            input.protocol.XinitializeParameterIDData (&readBack);
            xcheckInterpretation (message, copy.get(), (size_t) length, readBack);
        }

        XDSPGenericParameterID received;
        input.protocol.XinitializeParameterIDData (&received);
        HeapBlock<uint8_t> bytes (jmax ((size_t) 1, input.size));
        if (input.size > 0)
            std::memcpy (bytes.get(), input.bytes, input.size);
        xcheckInterpretation (message, bytes.get(), input.size, received);
    }

    xcheck (xattributeShape (address) == shape);
    return 0;
}
