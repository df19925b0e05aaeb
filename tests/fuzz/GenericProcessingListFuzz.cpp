#include "GenericMessageFuzzSupport.h"
#include "KorvelNetwork/KorvelGenericProtocol/XGenericMessageProcessingList.h"

// Device bytes matched against a protocol's list of received messages as the generic service
// matches them (see GenericMessageFuzzSupport.h for the input): the bytes are cut into frames,
// each one a length byte and that many bytes; for each frame the list is marked in use, the
// template address reset to the protocol's keys, the list walked until the first message that
// interprets the frame, and each of that message's processing proxies read. Whatever the bytes:
// the mark is taken once and given back, the walk ends, no listed message is ever due, and the
// address keeps its shape.
namespace
{
    constexpr int C_maxMessages = 32;
    constexpr int C_maxFrames = 16;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace korvelgenericfuzz;

    XInput input;
    if (! xread (data, size, input))
        return 0;

    XGenericMessageProcessingList list (&input.protocol, "10.77.0.2", 4001, 0);
    int listed = 0;
    for (auto* description : input.protocol.XgetProcessMessageList())
    {
        if (listed >= C_maxMessages)
            break;
        auto message = std::make_unique<XGenericMessage> (description);
        if (list.XaddProcessingMessage (message.get(), -1, -1, -1))
        {
            message.release();
            ++listed;
        }
    }
    xcheck (list.XgetMessageBufferList().size() == listed);

    auto* address = new XDSPGenericParameterID();
    list.XsetProcessingParameterIDObject (address);
    input.protocol.XinitializeParameterIDData (address);
    const String shape = xattributeShape (*address);

    size_t position = 0;
    for (int frame = 0; frame < C_maxFrames && position < input.size; ++frame)
    {
        const size_t length = jmin ((size_t) input.bytes[position], input.size - position - 1);
        HeapBlock<uint8_t> bytes (jmax ((size_t) 1, length));
        if (length > 0)
            std::memcpy (bytes.get(), input.bytes + position + 1, length);
        position += length + 1;

        xcheck (list.XsetInUse (true));
        xcheck (! list.XsetInUse (true));

        input.protocol.XinitializeParameterIDData (list.XgetParamID());
        int walked = 0;
        int index = listed > 0 ? 0 : -1;
        while (index >= 0)
        {
            auto* message = list.XgetNextMessage (index);
            xcheck (message != nullptr && ++walked <= listed);
            xcheck (! list.XisTimeout (walked - 1, 200));
            if (message->XinterpretMessageBuffer (bytes.get(), (int) length))
            {
                xcheckInterpretation (*message, bytes.get(), length, *list.XgetParamID());
                break;
            }
        }

        xcheck (xattributeShape (*list.XgetParamID()) == shape);
        xcheck (list.XsetInUse (false));
    }

    list.XsetReadyToCleanup();
    xcheck (list.XokayToCleanup());
    return 0;
}
