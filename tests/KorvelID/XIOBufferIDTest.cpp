#include "KorvelID/XUniqueAudioIOBufferID.h"
#include "KorvelID/XUniqueLogicIOBufferID.h"
#include "XLogCapture.h"

#include <functional>
#include <memory>

namespace
{
    constexpr uint16 C_invalid = 0xFFFF;

    // One kind of physical point of an allocator: its getter, the name in its log line and the
    // range it must hand out (first > last for an empty one).
    struct Kind
    {
        const char* name;
        std::function<uint16()> next;
        int first, last;
    };

    // Drains one kind: it must give first..last in rising order, then fail with its log line.
    void xexpectRange (const char* className, const Kind& kind)
    {
        for (int expected = kind.first; expected <= kind.last; ++expected)
            ASSERT_EQ (kind.next(), expected) << className << "::" << kind.name;

        XLogCapture log;
        EXPECT_EQ (kind.next(), C_invalid) << kind.name;
        EXPECT_EQ (log.XcountErrorLines (String (className) + "::" + kind.name + ": Object ID exceed maximum count"), 1)
            << log.XgetText();
    }

    struct AudioLayout { int analog, network, reserved; int ai[2], ni[2], ao[2], no[2]; uint16 inPin, outPin; };
    struct LogicLayout { int logic, control, trigger, reserved; int li[2], lo[2], ci[2], co[2], to[2]; uint16 inPin, outPin; };
}

TEST (XUniqueCabrelonAudioIOBufferID, LayoutOfTheIDSpace)
{
    const AudioLayout layouts[] = {
        { 8, 16, 4, { 0, 7 }, { 8, 23 }, { 24, 31 }, { 32, 47 }, 52, 53 },
        { 2, 0, 0, { 0, 1 }, { 2, 1 }, { 2, 3 }, { 4, 3 }, 4, 5 },
        { 0, 3, 1, { 0, -1 }, { 0, 2 }, { 3, 2 }, { 3, 5 }, 7, 8 },
        { 0, 0, 0, { 0, -1 }, { 0, -1 }, { 0, -1 }, { 0, -1 }, 0, 1 },
    };

    for (const auto& l : layouts)
    {
        SCOPED_TRACE (String (l.analog) + "/" + String (l.network) + "/" + String (l.reserved));
        XUniqueCabrelonAudioIOBufferID ids (l.analog, l.network, l.reserved);
        EXPECT_EQ (ids.XgetEmptyInputPinID(), l.inPin);
        EXPECT_EQ (ids.XgetEmptyOutputPinID(), l.outPin);
        EXPECT_EQ (ids.XgetLargestIOBufferID(), l.outPin);

        const Kind kinds[] = {
            { "XgetNextAnalogInputID", [&] { return ids.XgetNextAnalogInputID(); }, l.ai[0], l.ai[1] },
            { "XgetNextNetworkInputID", [&] { return ids.XgetNextNetworkInputID(); }, l.ni[0], l.ni[1] },
            { "XgetNextAnalogOutputID", [&] { return ids.XgetNextAnalogOutputID(); }, l.ao[0], l.ao[1] },
            { "XgetNextNetworkOutputID", [&] { return ids.XgetNextNetworkOutputID(); }, l.no[0], l.no[1] },
        };
        for (const auto& kind : kinds)
            xexpectRange ("XUniqueCabrelonAudioIOBufferID", kind);

        // Module buffers start right after the pins; pins are the same on every call.
        EXPECT_EQ (ids.XgetNextIOBufferID(), l.outPin + 1);
        EXPECT_EQ (ids.XgetEmptyInputPinID(), l.inPin);
        EXPECT_EQ (ids.XgetEmptyOutputPinID(), l.outPin);
    }
}

TEST (XUniqueCabrelonLogicIOBufferID, LayoutOfTheIDSpace)
{
    const LogicLayout layouts[] = {
        { 8, 16, 8, 0, { 0, 7 }, { 8, 15 }, { 16, 31 }, { 32, 47 }, { 48, 55 }, 56, 57 },
        { 1, 2, 0, 3, { 0, 0 }, { 1, 1 }, { 2, 3 }, { 4, 5 }, { 6, 5 }, 9, 10 },
        { 0, 0, 4, 0, { 0, -1 }, { 0, -1 }, { 0, -1 }, { 0, -1 }, { 0, 3 }, 4, 5 },
    };

    for (const auto& l : layouts)
    {
        SCOPED_TRACE (String (l.logic) + "/" + String (l.control) + "/" + String (l.trigger) + "/" + String (l.reserved));
        XUniqueCabrelonLogicIOBufferID ids (l.logic, l.control, l.trigger, l.reserved);
        EXPECT_EQ (ids.XgetEmptyInputPinID(), l.inPin);
        EXPECT_EQ (ids.XgetEmptyOutputPinID(), l.outPin);
        EXPECT_EQ (ids.XgetLargestIOBufferID(), l.outPin);

        const Kind kinds[] = {
            { "XgetNextLogicInputID", [&] { return ids.XgetNextLogicInputID(); }, l.li[0], l.li[1] },
            { "XgetNextLogicOutputID", [&] { return ids.XgetNextLogicOutputID(); }, l.lo[0], l.lo[1] },
            { "XgetNextControlInputID", [&] { return ids.XgetNextControlInputID(); }, l.ci[0], l.ci[1] },
            { "XgetNextControlOutputID", [&] { return ids.XgetNextControlOutputID(); }, l.co[0], l.co[1] },
            { "XgetNextTriggerOutputID", [&] { return ids.XgetNextTriggerOutputID(); }, l.to[0], l.to[1] },
        };
        for (const auto& kind : kinds)
            xexpectRange ("XUniqueCabrelonLogicIOBufferID", kind);

        EXPECT_EQ (ids.XgetNextIOBufferID(), l.outPin + 1);
    }
}

TEST (XUniqueCabrelonAudioIOBufferID, PhysicalIDsAreNeverReleased)
{
    XUniqueCabrelonAudioIOBufferID ids (2, 0, 0);
    EXPECT_EQ (ids.XgetNextAnalogInputID(), 0);
    ids.XreleaseIOBufferID (0);
    EXPECT_EQ (ids.XgetNextAnalogInputID(), 1);
    EXPECT_EQ (ids.XgetNextAnalogInputID(), C_invalid);
}

TEST (XUniqueCabrelonAudioIOBufferID, LayoutTooLargeForTheIDSpaceGivesNoOverlappingIDs)
{
    // 2 x 30000 + 2 x 3000 IDs do not fit below 0xFFF4: worked out in 16 bits the module buffers
    // would start at 466, inside the analog inputs.
    XLogCapture log;
    XUniqueCabrelonAudioIOBufferID ids (30000, 3000, 0);
    EXPECT_EQ (log.XcountErrorLines ("XUniqueCabrelonAudioIOBufferID: The IO counts exceed the buffer ID space, pin base=66000"), 1)
        << log.XgetText();
    EXPECT_EQ (ids.XgetEmptyInputPinID(), C_invalid);
    EXPECT_EQ (ids.XgetEmptyOutputPinID(), C_invalid);
    EXPECT_EQ (ids.XgetNextIOBufferID(), C_invalid);
    EXPECT_EQ (ids.XgetNextAnalogInputID(), 0);
    EXPECT_EQ (ids.XgetNextNetworkOutputID(), 63000);

    XUniqueTaldorLogicIOBufferID taldor (0xFFF3);
    EXPECT_EQ (taldor.XgetEmptyOutputPinID(), C_invalid);
    EXPECT_EQ (taldor.XgetNextIOBufferID(), C_invalid);
}

TEST (XUniqueTaldorIOBufferID, PinsAndModuleBuffersFromThePinBase)
{
    struct Case { uint16 pinBase; uint16 inPin, outPin, firstBuffer; };
    for (const auto& c : { Case { 4096, 4096, 4097, 4098 }, Case { 0, 0, 1, 2 }, Case { 100, 100, 101, 102 } })
    {
        XUniqueTaldorAudioIOBufferID audio (c.pinBase);
        XUniqueTaldorLogicIOBufferID logic (c.pinBase);
        EXPECT_EQ (audio.XgetEmptyInputPinID(), c.inPin);
        EXPECT_EQ (audio.XgetEmptyOutputPinID(), c.outPin);
        EXPECT_EQ (logic.XgetEmptyInputPinID(), c.inPin);
        EXPECT_EQ (logic.XgetEmptyOutputPinID(), c.outPin);
        EXPECT_EQ (audio.XgetNextIOBufferID(), c.firstBuffer);
        EXPECT_EQ (logic.XgetNextIOBufferID(), c.firstBuffer);
    }
}

TEST (XUniqueTaldorIOBufferID, ReleasedBufferIsGivenAgainBeforeHigherOnes)
{
    XUniqueTaldorLogicIOBufferID ids (4096);
    EXPECT_EQ (ids.XgetNextIOBufferID(), 4098);
    EXPECT_EQ (ids.XgetNextIOBufferID(), 4099);
    EXPECT_EQ (ids.XgetNextIOBufferID(), 4100);
    ids.XreleaseIOBufferID (4099);
    EXPECT_EQ (ids.XgetNextIOBufferID(), 4099);
    EXPECT_EQ (ids.XgetNextIOBufferID(), 4101);

    // Releasing what was never given, or a pin, changes nothing and logs nothing.
    XLogCapture log;
    ids.XreleaseIOBufferID (5000);
    ids.XreleaseIOBufferID (4097);
    EXPECT_EQ (ids.XgetNextIOBufferID(), 4102);
    EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
}

TEST (XUniqueTaldorIOBufferID, LargestIDIsTheHighestBufferHeld)
{
    XUniqueTaldorAudioIOBufferID ids (4096);
    EXPECT_EQ (ids.XgetLargestIOBufferID(), 4097);
    ids.XgetNextIOBufferID();
    ids.XgetNextIOBufferID();
    EXPECT_EQ (ids.XgetLargestIOBufferID(), 4099);

    // 4099 is still held after 4098 is released, so the netlist still needs buffer 4099.
    ids.XreleaseIOBufferID (4098);
    EXPECT_EQ (ids.XgetLargestIOBufferID(), 4099);

    ids.XgetNextIOBufferID();    // 4098 again
    ids.XgetNextIOBufferID();    // 4100
    ids.XreleaseIOBufferID (4100);
    EXPECT_EQ (ids.XgetLargestIOBufferID(), 4099);
    ids.XreleaseIOBufferID (4099);
    ids.XreleaseIOBufferID (4098);
    EXPECT_EQ (ids.XgetLargestIOBufferID(), 4097);

    // An ID marked held counts too; an ID below the module buffers does not.
    ids.XaddObjectID (5000);
    ids.XaddObjectID (10);
    EXPECT_EQ (ids.XgetLargestIOBufferID(), 5000);
}

TEST (XUniqueTaldorIOBufferID, PerKindGettersAlwaysRefuse)
{
    XUniqueTaldorAudioIOBufferID audio (4096);
    XUniqueTaldorLogicIOBufferID logic (0);
    const std::pair<String, std::function<uint16()>> getters[] = {
        { "XUniqueTaldorAudioIOBufferID::XgetNextAnalogInputID", [&] { return audio.XgetNextAnalogInputID(); } },
        { "XUniqueTaldorAudioIOBufferID::XgetNextNetworkInputID", [&] { return audio.XgetNextNetworkInputID(); } },
        { "XUniqueTaldorAudioIOBufferID::XgetNextAnalogOutputID", [&] { return audio.XgetNextAnalogOutputID(); } },
        { "XUniqueTaldorAudioIOBufferID::XgetNextNetworkOutputID", [&] { return audio.XgetNextNetworkOutputID(); } },
        { "XUniqueTaldorLogicIOBufferID::XgetNextLogicInputID", [&] { return logic.XgetNextLogicInputID(); } },
        { "XUniqueTaldorLogicIOBufferID::XgetNextControlInputID", [&] { return logic.XgetNextControlInputID(); } },
        { "XUniqueTaldorLogicIOBufferID::XgetNextLogicOutputID", [&] { return logic.XgetNextLogicOutputID(); } },
        { "XUniqueTaldorLogicIOBufferID::XgetNextControlOutputID", [&] { return logic.XgetNextControlOutputID(); } },
        { "XUniqueTaldorLogicIOBufferID::XgetNextTriggerOutputID", [&] { return logic.XgetNextTriggerOutputID(); } },
    };

    for (const auto& getter : getters)
    {
        XLogCapture log;
        EXPECT_EQ (getter.second(), C_invalid);
        EXPECT_EQ (getter.second(), C_invalid);
        EXPECT_EQ (log.XcountErrorLines (getter.first + ": Should not be called. Error"), 2) << log.XgetText();
    }

    // The refusals take nothing from the module buffers.
    EXPECT_EQ (audio.XgetNextIOBufferID(), 4098);
    EXPECT_EQ (logic.XgetNextIOBufferID(), 2);
}

TEST (XUniqueTaldorIOBufferID, ExhaustedModuleBuffers)
{
    // Pin base 0xFFF0 leaves two module buffers, 0xFFF2 and 0xFFF3.
    XUniqueTaldorAudioIOBufferID audio (0xFFF0);
    EXPECT_EQ (audio.XgetNextIOBufferID(), 0xFFF2);
    EXPECT_EQ (audio.XgetNextIOBufferID(), 0xFFF3);
    {
        XLogCapture log;
        EXPECT_EQ (audio.XgetNextIOBufferID(), C_invalid);
        EXPECT_EQ (audio.XgetLargestIOBufferID(), C_invalid);
        EXPECT_EQ (log.XcountErrorLines ("XUniqueAudioIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"), 1)
            << log.XgetText();
        EXPECT_EQ (log.XcountErrorLines ("XUniqueAudioIOBufferID::XgetLargestIOBufferID: Object ID exceed maximum count"), 1)
            << log.XgetText();
    }
    audio.XreleaseIOBufferID (0xFFF2);
    EXPECT_EQ (audio.XgetLargestIOBufferID(), 0xFFF3);
    EXPECT_EQ (audio.XgetNextIOBufferID(), 0xFFF2);

    // The full space of an ordinary allocator, held through XaddObjectID.
    XUniqueTaldorLogicIOBufferID logic (4096);
    for (int id = 4098; id <= 0xFFF3; ++id)
        logic.XaddObjectID (static_cast<uint16> (id));
    XLogCapture log;
    EXPECT_EQ (logic.XgetNextIOBufferID(), C_invalid);
    EXPECT_EQ (logic.XgetLargestIOBufferID(), C_invalid);
    EXPECT_EQ (log.XcountErrorLines ("XUniqueLogicIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"), 1)
        << log.XgetText();
    EXPECT_EQ (log.XcountErrorLines ("XUniqueLogicIOBufferID::XgetLargestIOBufferID: Object ID exceed maximum count"), 1)
        << log.XgetText();
}

TEST (XUniqueTaldorIOBufferID, AddObjectIDHoldsTheIDAndRefusesDuplicates)
{
    XUniqueTaldorAudioIOBufferID ids (4096);
    ids.XaddObjectID (4098);
    EXPECT_EQ (ids.XgetNextIOBufferID(), 4099);
    {
        XLogCapture log;
        ids.XaddObjectID (4098);
        EXPECT_EQ (log.XcountErrorLines ("XUniqueAudioIOBufferID::XaddObjectID: Duplicate. Cannot add ID:4098"), 1)
            << log.XgetText();
    }

    // The duplicate did not count twice: one release frees it.
    ids.XreleaseIOBufferID (4098);
    EXPECT_EQ (ids.XgetNextIOBufferID(), 4098);

    XUniqueTaldorLogicIOBufferID logic (0);
    logic.XaddObjectID (7);
    XLogCapture log;
    logic.XaddObjectID (7);
    EXPECT_EQ (log.XcountErrorLines ("XUniqueLogicIOBufferID::XaddObjectID: Duplicate. Cannot add ID:7"), 1) << log.XgetText();
}

TEST (XUniqueCabrelonIOBufferID, CleanupEmptiesEverySetAndKeepsTheLayout)
{
    XUniqueCabrelonAudioIOBufferID audio (8, 16, 4);
    audio.XgetNextAnalogInputID();
    audio.XgetNextNetworkInputID();
    audio.XgetNextAnalogOutputID();
    audio.XgetNextNetworkOutputID();
    audio.XgetNextIOBufferID();
    audio.XgetNextIOBufferID();
    audio.XCleanup();
    EXPECT_EQ (audio.XgetLargestIOBufferID(), 53);
    EXPECT_EQ (audio.XgetNextAnalogInputID(), 0);
    EXPECT_EQ (audio.XgetNextNetworkInputID(), 8);
    EXPECT_EQ (audio.XgetNextAnalogOutputID(), 24);
    EXPECT_EQ (audio.XgetNextNetworkOutputID(), 32);
    EXPECT_EQ (audio.XgetNextIOBufferID(), 54);
    EXPECT_EQ (audio.XgetEmptyInputPinID(), 52);

    XUniqueCabrelonLogicIOBufferID logic (8, 16, 8, 0);
    logic.XgetNextLogicInputID();
    logic.XgetNextLogicOutputID();
    logic.XgetNextControlInputID();
    logic.XgetNextControlOutputID();
    logic.XgetNextTriggerOutputID();
    logic.XgetNextIOBufferID();
    logic.XCleanup();
    EXPECT_EQ (logic.XgetNextLogicInputID(), 0);
    EXPECT_EQ (logic.XgetNextLogicOutputID(), 8);
    EXPECT_EQ (logic.XgetNextControlInputID(), 16);
    EXPECT_EQ (logic.XgetNextControlOutputID(), 32);
    EXPECT_EQ (logic.XgetNextTriggerOutputID(), 48);
    EXPECT_EQ (logic.XgetNextIOBufferID(), 58);
    EXPECT_EQ (logic.XgetEmptyOutputPinID(), 57);
}

TEST (XUniqueIOBufferID, UsableThroughTheAbstractBases)
{
    std::unique_ptr<XUniqueAudioIOBufferID> audio = std::make_unique<XUniqueCabrelonAudioIOBufferID> (1, 0, 0);
    std::unique_ptr<XUniqueLogicIOBufferID> logic = std::make_unique<XUniqueTaldorLogicIOBufferID> (4096);
    EXPECT_EQ (audio->XgetNextAnalogInputID(), 0);
    EXPECT_EQ (audio->XgetNextIOBufferID(), 4);
    XLogCapture log;
    EXPECT_EQ (logic->XgetNextLogicInputID(), C_invalid);
    EXPECT_EQ (logic->XgetNextIOBufferID(), 4098);
}
