#include "GenericMessageFuzzSupport.h"
#include "KorvelNetwork/KorvelNetworkService/XGenericDSPService.h"

#include <mutex>

// Bytes of a Qelt value message as a device sends them, through the generic DSP service's
// decoder: byte 0 of the input picks the protocol's key layout, the rest is the message, handed
// to the service as the TCP client hands a received frame. Layouts: the Qelt one (a binary key
// attribute 0 and unsigned 8-bit attributes 1 to 4), too few attributes, attributes of other
// types, a longer binary attribute, and no key at all. Whatever the bytes: the decoder reads
// only what it was given, reports at most one value per 0x1F byte, and every address it
// reports keeps the layout's attribute shape.
namespace
{
    const char* const C_layouts[] = {
        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" NAME=\"Target\" DEFAULT=\"00 00 00 00\"/>"
        "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\" NAME=\"A\" DEFAULT=\"0\"/>"
        "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"2\" NAME=\"B\" DEFAULT=\"0\"/>"
        "<KEY_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"2\" NAME=\"C\" DEFAULT=\"0\"/>"
        "<KEY_PARAM_ID ID=\"4\" PARAM_ID_D_TYPE=\"2\" NAME=\"D\" DEFAULT=\"0\"/>",

        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" NAME=\"Target\" DEFAULT=\"00\"/>"
        "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\" NAME=\"A\" DEFAULT=\"0\"/>",

        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Target\" DEFAULT=\"1\"/>"
        "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" NAME=\"A\" DEFAULT=\"text\"/>"
        "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"8\" NAME=\"B\" DEFAULT=\"-5\"/>"
        "<KEY_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"10\" NAME=\"C\" DEFAULT=\"1.5\"/>"
        "<KEY_PARAM_ID ID=\"4\" PARAM_ID_D_TYPE=\"1\" NAME=\"D\" DEFAULT=\"01 02\"/>",

        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" NAME=\"Target\" DEFAULT=\"00 00 00 00 00 00 00 00 00 00\"/>"
        "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\" NAME=\"A\" DEFAULT=\"0\"/>"
        "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"2\" NAME=\"B\" DEFAULT=\"0\"/>",

        "",
    };

    constexpr int C_layoutCount = (int) (sizeof (C_layouts) / sizeof (C_layouts[0]));
    constexpr int C_port = 4700;

    String xaddressOf (int layout)   { return "10.0.0." + String (layout + 1); }

    struct XReports : public XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (XDSPGenericParameterID* address, var& value, bool create) override
        {
            xcheck (address != nullptr && ! create && value.isInt());
            xcheck (korvelgenericfuzz::xattributeShape (*address) == shape);
            ++count;
        }

        String shape;
        int count = 0;
    };

    struct XProtocols
    {
        XProtocols()
        {
            auto& service = *XGenericDSPService::XgetInstance();
            service.XstartService();

            for (int layout = 0; layout < C_layoutCount; ++layout)
            {
                XmlElement element ("DEFINITION");
                element.setAttribute ("TRANSPORT", 0);
                element.setAttribute ("REMOTE_PORT", C_port);
                element.setAttribute ("FRAME_TYPE", 4);
                element.setAttribute ("QELT_SPECIAL_HANDLE", "TRUE");
                String error;
                if (auto keys = XXMLReader::XparseText ("<K>" + String (C_layouts[layout]) + "</K>", error))
                    for (auto* key : keys->getChildIterator())
                        element.addChildElement (new XmlElement (*key));

                auto description = std::make_unique<XGenericProtocolDescription>();
                description->XloadXML (&element);
                XDSPGenericParameterID defaults;
                description->XinitializeParameterIDData (&defaults);
                shapes.add (korvelgenericfuzz::xattributeShape (defaults));

                // No client runs: the registration only files the device's endpoint.
                String message;
                xcheck (service.XregisterGenericProtocolProcessing (xaddressOf (layout), description.get(), nullptr, message));
                descriptions.push_back (std::move (description));
            }

            service.XaddDSPServiceListener (&reports);
        }

        std::vector<std::unique_ptr<XGenericProtocolDescription>> descriptions;
        StringArray shapes;
        XReports reports;
        std::mutex lock;
    };

    XProtocols& xprotocols()
    {
        static XProtocols protocols;
        return protocols;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    auto& protocols = xprotocols();
    const std::lock_guard<std::mutex> guard (protocols.lock);
    const int layout = data[0] % C_layoutCount;

    // A copy of exactly the message's bytes, so that a read past them is caught.
    const size_t length = size - 1;
    HeapBlock<uint8_t> message (jmax ((size_t) 1, length));
    if (length > 0)
        std::memcpy (message.get(), data + 1, length);

    int ends = 0;
    for (size_t index = 0; index < length; ++index)
        ends += message[index] == 0x1F ? 1 : 0;

    protocols.reports.shape = protocols.shapes[layout];
    protocols.reports.count = 0;
    String ip = xaddressOf (layout);
    XGenericDSPService::XgetInstance()->XgenericMessageHandler (KorvelControlTransportTCP, ip, C_port, message.get(),
                                                               (unsigned int) length);
    xcheck (protocols.reports.count <= ends);
    return 0;
}
