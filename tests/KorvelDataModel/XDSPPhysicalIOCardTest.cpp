/*
 * Tests the physical I/O cards that the factory builds from the ids in C_cardKinds: their
 * identity, points, buffer and channel numbers, resets, labels, XML and cloning. Most tests take
 * the same path: xcard creates the card, XsetCardSlotNumber gives it a slot and a point count, and
 * only then are points, names and numbers read back. Buffer numbers also need
 * XsetInOutIOBufferOffset, whose answer depends on the slot and point count set before it. Label
 * changes travel the other way, from the card up to its parent, so a recording page stands in as
 * the parent there. Refused input is checked twice, by the result and by the exact text caught in
 * an XLogCapture opened before the call.
 */
#include "XPhysicalIOCardTestSupport.h"
#include "XDeviceTestSupport.h"
#include "KorvelID/XLogCapture.h"
#include "KorvelUtility/XLiteral.h"
#include <functional>

using namespace XPhysicalIOCardTest;

namespace
{
    // A null object gives false, because dynamic_cast of a null pointer is null. A class derived
    // from Kind passes too, so this tests "is a" and not the exact class.
    template <typename Kind>
    bool xis (XBaseObject* object)    { return dynamic_cast<Kind*> (object) != nullptr; }

    // The expected facts for one card id. The card's own ioType and the pointType of its points
    // are separate numbers: 65505 is a card of type 5 whose points have type 15.
    struct XCardKindCase
    {
        KorvelObjectID id;
        std::function<bool (XBaseObject*)> isKind;
        int ioType;
        const char* typeName;
        // The component name once the card sits in slot 5. Some kinds end in the slot, as "Relay
        // Card S5" does; others, such as "Serial", are named the same in whatever slot, so the
        // column holds the complete name and not a prefix.
        const char* nameInSlot5;
        bool input;
        int pointType;
    };

    // Apart from 65505, 65520 and 65521, the ids come in pairs, the output card first and its
    // input card next. Both cards of a pair share class, ioType, pointType and slot name, and
    // differ in type name and direction. A new kind needs a row here to be covered by the factory
    // test.
    const XCardKindCase C_cardKinds[] = {
        { 65505, xis<XDSPRelayPhysicalOutputCardComponent>, 5, "Relay Out", "Relay Card S5", false, 15 },
        { 65506, xis<XDSPSerialPhysicalIOCardComponent>, 7, "Serial Out", "Serial", false, 15 },
        { 65507, xis<XDSPSerialPhysicalIOCardComponent>, 7, "Serial In", "Serial", true, 15 },
        { 65508, xis<XDSPNetworkControlPhysicalIOCardComponent>, 7, "Network Control Out", "Network Voltage", false, 16 },
        { 65509, xis<XDSPNetworkControlPhysicalIOCardComponent>, 7, "Network Control In", "Network Voltage", true, 16 },
        { 65510, xis<XDSPNetworkLogicPhysicalIOCardComponent>, 3, "Network Logic Out", "Network Logic", false, 15 },
        { 65511, xis<XDSPNetworkLogicPhysicalIOCardComponent>, 3, "Network Logic In", "Network Logic", true, 15 },
        { 65512, xis<XDSPAudioPhysicalIOCardComponent>, 4, "USB Out", "USB Card S5", false, 14 },
        { 65513, xis<XDSPAudioPhysicalIOCardComponent>, 4, "USB In", "USB Card S5", true, 14 },
        { 65514, xis<XDSPAudioPhysicalIOCardComponent>, 4, "AES/EBU Out", "AES/EBU Card S5", false, 14 },
        { 65515, xis<XDSPAudioPhysicalIOCardComponent>, 4, "AES/EBU In", "AES/EBU Card S5", true, 14 },
        { 65520, xis<XDSPTriggerActionIOCardComponent>, 5, "Trigger Action", "Action Trigger Module", false, 15 },
        { 65521, xis<XDSPControlPhysicalIOCardComponent>, 8, "Control In", "GPIO Voltage Card S5", true, 16 },
        { 65522, xis<XDSPLogicPhysicalIOCardComponent>, 5, "Logic Out", "GPIO Card S5", false, 15 },
        { 65523, xis<XDSPLogicPhysicalIOCardComponent>, 5, "Logic In", "GPIO Card S5", true, 15 },
        { 65524, xis<XDSPNetworkPhysicalIOCardComponent>, 2, "Dante Out", "Dante Card", false, 14 },
        { 65525, xis<XDSPNetworkPhysicalIOCardComponent>, 2, "Dante In", "Dante Card", true, 14 },
        { 65526, xis<XDSPAudioPhysicalIOCardComponent>, 4, "Analog Out", "Analog Audio Card S5", false, 14 },
        { 65527, xis<XDSPAudioPhysicalIOCardComponent>, 4, "Analog In", "Analog Audio Card S5", true, 14 },
    };
}

// Adds nothing to the fixture; the class only gives these tests a suite name of their own.
class XDSPPhysicalIOCardTest : public XCardFixture {};

//==============================================================================
TEST_F (XDSPPhysicalIOCardTest, TheFactoryMakesEveryKindWithOnePointPerChannel)
{
    for (const auto& c : C_cardKinds)
    {
        SCOPED_TRACE (c.id);
        auto card = xcard (c.id);
        // Has to be an ASSERT, since the card is dereferenced next. A failure leaves the test at
        // once, so the rows after it go unchecked; the trace above names the id that stopped it.
        ASSERT_NE (card, nullptr);
        EXPECT_TRUE (c.isKind (card.get()));
        EXPECT_EQ (card->XgetIOType(), c.ioType);
        EXPECT_EQ (card->XgetCardTypeName(), c.typeName);
        EXPECT_EQ (card->XisInputCard(), c.input);
        // The direction can also be asked by id, without a card at hand. Both answers must agree,
        // or code that decides before creating a card would treat it differently from code that
        // asks the card.
        EXPECT_EQ (XDSPPhysicalIOCardComponent::XisObjectAnInputCard (c.id), c.input);
        EXPECT_EQ (card->XgetIOBehaviour(), c.input ? 1 : 0);
        EXPECT_FALSE (card->XallowDelete());
        EXPECT_FALSE (card->XallowCopy());

        // The slot comes first, then the number of points. The two values differ so that swapped
        // arguments would show in the checks of slot, name and point count below.
        card->XsetCardSlotNumber (5, 4);
        EXPECT_EQ (card->XgetComponentName(), c.nameInSlot5);
        EXPECT_EQ (card->XgetCardSlotNumber(), 5);
        EXPECT_EQ (card->XgetNumberOfPointsPerCard(), 4u);
        EXPECT_EQ (card->XgetNumberOfInGroup(), 4);

        // An input card brings signals in: its points are outputs.
        const int points = c.input ? card->XgetNumberOfOutputConnection() : card->XgetNumberOfInputConnection();
        EXPECT_EQ (points, 4);
        // The points sit on one side only, so the opposite side must be empty. Counting just the
        // expected side would miss a card that built points on both.
        EXPECT_EQ (c.input ? card->XgetNumberOfInputConnection() : card->XgetNumberOfOutputConnection(), 0);
        for (int i = 0; i < points; ++i)
        {
            // Asking the wrong side would find no point, so the accessor follows the card's
            // direction. The cast also proves that the points are hardware points and not the
            // ordinary kind.
            auto* point = dynamic_cast<XDSPPhysicalIO*> (c.input ? card->XgetOutputPoint (i) : card->XgetInputPoint (i));
            ASSERT_NE (point, nullptr) << i;
            EXPECT_EQ (point->XgetIOIDPtr().XgetPointType(), c.pointType);
            EXPECT_EQ (point->XgetPointBehavior(), c.input ? 1 : 0);
        }
    }
}

TEST_F (XDSPPhysicalIOCardTest, AudioCardsTakeTheirTypeFromTheDefinition)
{
    // Both directions of a type share its number: 65515 and 65514, the AES/EBU input and output
    // cards, both give 1.
    const std::pair<KorvelObjectID, int> cases[] = { { 65527, 0 }, { 65526, 0 }, { 65515, 1 }, { 65514, 1 }, { 65513, 2 }, { 65512, 2 } };
    for (const auto& [id, type] : cases)
    {
        auto card = xcard<XDSPAudioPhysicalIOCardComponent> (id);
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (card->XgetAudioCardType(), type) << id;
    }

    auto usb = xcard<XDSPAudioPhysicalIOCardComponent> (65512);
    EXPECT_EQ (usb->XgetCardTypeName(), "USB Out");
    EXPECT_FALSE (usb->XisInputCard());
    // Eight points instead of the four used in the factory test leave the name unchanged, so the
    // suffix follows the slot and not the point count.
    usb->XsetCardSlotNumber (5, 8);
    EXPECT_EQ (usb->XgetComponentName(), "USB Card S5");

    // Without its definition the card knows no type.
    XDSPTest::xremoveDSPDefinition (65514);
    auto bare = xcard<XDSPAudioPhysicalIOCardComponent> (65514);
    // The type 0 is also what the analog cards 65526 and 65527 report, so it can't tell a missing
    // definition from an analog card. The empty type name and the behaviour 99, which is neither 0
    // nor 1, can.
    EXPECT_EQ (bare->XgetAudioCardType(), 0);
    EXPECT_TRUE (bare->XgetCardTypeName().isEmpty());
    EXPECT_EQ (bare->XgetIOBehaviour(), 99);
}

TEST_F (XDSPPhysicalIOCardTest, AnotherSlotRenamesTheCardWithoutRebuildingItsPoints)
{
    auto card = xcard (65523);
    ASSERT_NE (card, nullptr);
    card->XsetCardSlotNumber (3, 8);
    ASSERT_EQ (card->XgetNumberOfOutputConnection(), 8);
    EXPECT_EQ (card->XgetComponentName(), "GPIO Card S3");
    // Kept to compare addresses after the move. Equal pointers show that the same point object
    // survived, so whatever refers to the point still refers to a live one when only the slot
    // changes.
    auto* first = card->XgetOutputPoint (0);

    card->XsetCardSlotNumber (4, 8);
    EXPECT_EQ (card->XgetComponentName(), "GPIO Card S4");
    EXPECT_EQ (card->XgetOutputPoint (0), first);

    // More points than a list holds are refused; the card keeps its points.
    XLogCapture log;
    // The slot repeats the present one, so the count is the only thing that can be refused. A
    // count of 256 is still accepted, as the test of buffers past sixteen bits shows.
    card->XsetCardSlotNumber (4, 300);
    EXPECT_EQ (log.XcountErrorLines ("XModuleConnectivityComponent: group count refused :300"), 1);
    EXPECT_EQ (card->XgetNumberOfPointsPerCard(), 8u);
    EXPECT_EQ (card->XgetNumberOfOutputConnection(), 8);
}

//==============================================================================
TEST_F (XDSPPhysicalIOCardTest, EachKindNumbersItsPointsBuffersAndChannels)
{
    // One card set up in a slot, with the numbers expected from it. The point is a zero-based
    // index that must be below points, otherwise there is no buffer to compare.
    struct XCase
    {
        KorvelObjectID id;
        unsigned int slot, points;
        uint16 offset;     // as the schematic sets it for the kind
        int point;
        uint16 buffer;
        int channelOffset;
    };

    // Buffer and channel offset are separate sums. The relay card in slot 3 gets buffer 0 + 4 x 2
    // + 2 = 10, stepping by 4 per slot, while its channel offset is (3 - 1) x 8 = 16, stepping by
    // its 8 points. The serial card in slot 5 gets buffer 4 x 4 + 1 = 17 but channel offset 4. The
    // Dante card ignores its slot: slot 31 still gives 64 + 2 = 66 and channel offset 0.
    const XCase cases[] = {
        { 65527, 3, 8, 0, 2, 18, 16 },      // audio: offset + (slot - 1) x points + p
        { 65526, 1, 8, 0, 2, 2, 0 },
        { 65505, 3, 8, 0, 2, 10, 16 },      // relay: offset + 4 x (slot - 1) + p
        { 65524, 31, 64, 64, 2, 66, 0 },    // Dante: offset + p
        { 65521, 1, 8, 256, 2, 258, 0 },    // control
        { 65520, 32, 16, 128, 2, 130, 0 },  // trigger action
        { 65522, 2, 8, 0, 0, 8, 8 },        // logic
        { 65506, 5, 4, 0, 1, 17, 4 },       // serial: 4 buffers per slot; channel offset slot - 1
        { 65511, 33, 16, 64, 3, 67, 0 },    // network logic
        { 65508, 34, 8, 320, 1, 321, 0 },   // network control
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.id) + " slot " + String (c.slot));
        auto card = xcard (c.id);
        ASSERT_NE (card, nullptr);
        card->XsetCardSlotNumber (c.slot, c.points);
        // Called after the slot and point count because the result says whether the card's buffers
        // fit under those figures.
        EXPECT_TRUE (card->XsetInOutIOBufferOffset (c.offset));
        EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (c.point), c.buffer);
        EXPECT_EQ (card->XgetModuleChannelOffset(), c.channelOffset);
    }
}

// Buffer numbers are 16 bits wide and 0xFFFF is kept to mean "no buffer", so 65534 is the highest
// usable one. This test walks a control card across that border.
TEST_F (XDSPPhysicalIOCardTest, ABufferPastSixteenBitsIsNoBufferAndStopsTheCompile)
{
    auto card = xcard (65521);
    ASSERT_NE (card, nullptr);
    // Slot 255 with 256 points puts the last point at 254 x 256 + 255 = 65279 before any offset is
    // added. From here the offset alone decides whether the card fits.
    card->XsetCardSlotNumber (255, 256);

    XLogCapture log;
    // 320 + 254 x 256 + 255 = 65599 would wrap onto buffer 63 of another card.
    EXPECT_FALSE (card->XsetInOutIOBufferOffset (320));
    // The offset 320 was refused, yet the card still counts with it: point 190 gives 320 + 65024 +
    // 190 = 65534 below. A caller must therefore act on the false result, because the points that
    // still fit go on returning ordinary numbers.
    EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (255), 0xFFFF);
    EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (190), 65534);
    EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (191), 0xFFFF);   // 0xFFFF itself is no buffer
    EXPECT_EQ (log.XcountErrorLines ("XDSPControlPhysicalIOCardComponent::XsetInOutIOBufferOffset: No IO buffer number left for the card in slot 255 :65599"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDSPControlPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: IO buffer past 16 bits :65599 for point #255 in slot 255"), 1);
    // With offset 0 the last point lands on 65279, so the same card is accepted again; a refusal
    // does not stick.
    EXPECT_TRUE (card->XsetInOutIOBufferOffset (0));
}

TEST_F (XDSPPhysicalIOCardTest, APointTheCardLacksHasNoBuffer)
{
    auto card = xcard (65527);
    ASSERT_NE (card, nullptr);
    card->XsetCardSlotNumber (1, 8);

    XLogCapture log;
    // With 8 points the valid indexes are 0 to 7, so 8 and -1 are the nearest misses on either
    // side. The result is the same 0xFFFF that an overflowing buffer gives, and only the log text
    // tells the two causes apart.
    EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (8), 0xFFFF);
    EXPECT_EQ (card->XgetIOBufferForPhysicalPoint (-1), 0xFFFF);
    EXPECT_EQ (log.XcountErrorLines ("XDSPAudioPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: Invalid point index :8"), 1);
    EXPECT_EQ (log.XcountErrorLines ("XDSPAudioPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: Invalid point index :-1"), 1);
}

//==============================================================================
TEST_F (XDSPPhysicalIOCardTest, ALeavingCardResetsItsChannelsInTheSystemModules)
{
    // The channels expected to be reset in each of the three modules; an empty array means that
    // the module must stay untouched.
    struct XCase
    {
        KorvelObjectID id;
        unsigned int slot;
        Array<int> hardware, system, cpu;
    };

    // Slot 2 with 8 points starts at channel (2 - 1) x 8 = 8 and so ends at 15. The trigger card
    // ignores both slot and point count here: it has 8 points, yet triggers 0 to 63 are reset.
    const XCase cases[] = {
        { 65527, 2, xrange (8, 15), xrange (8, 15), {} },   // analog input: hardware and system module
        { 65526, 2, {}, {}, {} },                           // analog output: nothing
        { 65522, 2, xrange (8, 15), {}, {} },               // logic output: hardware module only
        { 65523, 2, {}, {}, {} },                           // logic input: nothing
        { 65521, 2, {}, {}, {} },                           // control: nothing
        { 65520, 32, {}, {}, xrange (0, 63) },              // trigger action: every trigger of the CPU
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Fresh modules for each row keep the resets of one card out of the next row's lists. They
        // are declared before the card and so outlive it, which matters because the card is handed
        // raw pointers.
        auto hardware = xsystemModule();
        auto system = xsystemModule();
        auto cpu = xsystemModule();
        auto card = xcard (c.id);
        ASSERT_NE (card, nullptr);
        card->XsetCardSlotNumber (c.slot, 8);
        // Attached only after the slot is set. Setting the slot of a trigger card that already has
        // its modules resets triggers by itself, as the next test shows, and this test wants only
        // what the explicit reset does.
        card->XsetSystemModules (hardware.get(), system.get(), cpu.get());

        card->XresetSystemModuleParameters();
        EXPECT_EQ (xresetChannels (hardware.get()), c.hardware);
        EXPECT_EQ (xresetChannels (system.get()), c.system);
        EXPECT_EQ (xresetChannels (cpu.get()), c.cpu);

        // Without system modules there is nothing to reset.
        card->XsetSystemModules (nullptr, nullptr, nullptr);
        // Nothing is compared here: the call just has to return without touching a null module.
        card->XresetSystemModuleParameters();
    }
}

TEST_F (XDSPPhysicalIOCardTest, ATriggerCardRebuiltWithFewerPointsResetsTheTriggersItLost)
{
    auto hardware = xsystemModule();
    auto cpu = xsystemModule();
    auto card = xcard (65520);
    ASSERT_NE (card, nullptr);
    // Here the modules are attached before the slot call, because the reset under test happens
    // inside that call and XresetSystemModuleParameters is not called. The system module is left
    // null to show that the trigger card does without it.
    card->XsetSystemModules (hardware.get(), nullptr, cpu.get());

    card->XsetCardSlotNumber (32, 16);
    EXPECT_EQ (card->XgetNumberOfInputConnection(), 16);
    // The 16 points keep triggers 0 to 15, so of the 64 triggers 16 to 63 are reset.
    EXPECT_EQ (xresetChannels (cpu.get()), xrange (16, 63));
    EXPECT_TRUE (xresetChannels (hardware.get()).isEmpty());
}

//==============================================================================
TEST_F (XDSPPhysicalIOCardTest, ADanteOutputChannelNeedsALabelOfItsOwn)
{
    auto card = xcard (65524);
    ASSERT_NE (card, nullptr);
    // An output card carries its channels as input points, which is why the labels below go
    // through the input side.
    card->XsetCardSlotNumber (31, 4);
    ASSERT_EQ (card->XgetNumberOfInputConnection(), 4);
    String stage ("Stage");
    card->XsetInputPointLabel (1, stage);
    auto* point = card->XgetInputPoint (0);

    String empty, message;
    // Point 0 asks for an empty label. The refusal comes back as false together with a text in
    // message, which is cleared before the next check so that an old text can't pass for a new
    // one.
    EXPECT_FALSE (card->XtriggerConnectivityComponentCheckLabelName (false, point, nullptr, empty, message));
    EXPECT_EQ (message, "Dante Output label cannot be empty. Please retry.");

    message.clear();
    // Point 1 already carries "Stage", so point 0 is refused the same name.
    EXPECT_FALSE (card->XtriggerConnectivityComponentCheckLabelName (false, point, nullptr, stage, message));
    // The first check ties the message to text number 225 and the second pins its wording, so a
    // shifted text table would fail even though the card still uses the right number.
    EXPECT_EQ (message, XLiteral::XgetString (225) + "Stage");
    EXPECT_TRUE (message.startsWith ("Detected duplicate label name for Dante output channels :"));

    // The channel that carries the label may keep it; another label is free.
    message.clear();
    String foyer ("Foyer");
    EXPECT_TRUE (card->XtriggerConnectivityComponentCheckLabelName (false, card->XgetInputPoint (1), nullptr, stage, message));
    EXPECT_TRUE (card->XtriggerConnectivityComponentCheckLabelName (false, point, nullptr, foyer, message));
    // Neither accepted label wrote a message, so the text stays empty on success.
    EXPECT_TRUE (message.isEmpty());

    // A Dante input card's channels are not checked.
    auto input = xcard (65525);
    input->XsetCardSlotNumber (31, 4);
    // The empty label that the output card refused passes here, which shows that direction and not
    // just the class decides.
    EXPECT_TRUE (input->XtriggerConnectivityComponentCheckLabelName (false, input->XgetOutputPoint (0), nullptr, empty, message));
}

TEST_F (XDSPPhysicalIOCardTest, PointLabelsAreSetOnlyOnExistingPoints)
{
    auto card = xcard (65527);
    ASSERT_NE (card, nullptr);
    card->XsetCardSlotNumber (1, 4);
    String label ("Mic 2");
    // Only this call names a real point. Index 4 is one past the end, -1 lies before the start,
    // and an input card has no input points at all, so the other three calls must change nothing.
    card->XsetOutputPointLabel (1, label);
    card->XsetOutputPointLabel (4, label);
    card->XsetOutputPointLabel (-1, label);
    card->XsetInputPointLabel (0, label);
    EXPECT_EQ (card->XgetOutputPoint (1)->XgetPointLabel(), "Mic 2");
    // Point 1 is left out because it rightly has the label. The rest show that no bad index was
    // clamped or wrapped onto a neighbour.
    for (int i : { 0, 2, 3 })
        EXPECT_NE (card->XgetOutputPoint (i)->XgetPointLabel(), "Mic 2") << i;
}

namespace
{
    // A parent that records the device points a card hands a label change to.
    class XRecordingPage : public XModelTest::XTestPage
    {
    public:
        // Turns each call into one line of text, so a test can compare index, type, behaviour,
        // flags and label at once. It returns true without acting on the change.
        bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* component, XComponent* origin, bool flag,
                                                       String& label) override
        {
            // A component that is no point is still recorded, with -1 in each number, so an
            // unexpected call shows up in the comparison instead of crashing.
            auto* point = dynamic_cast<XIO*> (component);
            // The words "propagate", "flag" and "origin" appear only when they apply, so leaving
            // one out of an expected text asserts that it was false.
            calls.add (String (propagate ? "propagate " : "") + "index " + String (point != nullptr ? point->XgetPointIndex() : -1)
                       + " type " + String (point != nullptr ? point->XgetIOIDPtr().XgetPointType() : -1) + " behaviour "
                       + String (point != nullptr ? point->XgetPointBehavior() : -1) + (flag ? " flag " : " ") + label
                       + (origin == this ? " origin" : ""));
            return true;
        }
        // Grows with each call until a test clears it, so clear it between checks that compare the
        // whole list.
        StringArray calls;
    };
}

TEST_F (XDSPPhysicalIOCardTest, ALabelReachesTheDeviceAsThePointOfTheOtherSide)
{
    // Declared before the card so that it is destroyed after it; the card is given its address as
    // parent.
    XRecordingPage parent;
    auto card = xcard (65527, &parent);
    ASSERT_NE (card, nullptr);
    card->XsetCardSlotNumber (2, 8);
    card->XsetCardOrderNumberOfThisType (1);

    String label ("Lectern");
    EXPECT_TRUE (card->XtriggerConnectivityComponentPostLabelChangeProcessing (true, card->XgetOutputPoint (2), &parent, label));
    // Point 2 in slot 2 with 8 points becomes device index (2 - 1) x 8 + 2 = 10. The card's point
    // has type 14 and behaviour 1, while the device point has type 4 and behaviour 0. The card was
    // called with true, yet it tells the parent propagate false and flag true.
    EXPECT_EQ (parent.calls, StringArray ("index 10 type 4 behaviour 0 flag Lectern origin"));

    // An output card's input point becomes a device output; a point of another component is not handed over.
    parent.calls.clear();
    auto output = xcard (65526, &parent);
    output->XsetCardSlotNumber (1, 8);
    EXPECT_TRUE (output->XtriggerConnectivityComponentPostLabelChangeProcessing (true, output->XgetInputPoint (7), nullptr, label));
    // The point belongs to the other card. The answer is still true, so the result alone does not
    // tell that nothing was passed on; the single entry in calls does.
    EXPECT_TRUE (output->XtriggerConnectivityComponentPostLabelChangeProcessing (true, card->XgetOutputPoint (0), nullptr, label));
    EXPECT_EQ (parent.calls, StringArray ("index 7 type 4 behaviour 1 flag Lectern"));

    // The trigger card keeps its labels to itself.
    parent.calls.clear();
    auto trigger = xcard (65520, &parent);
    trigger->XsetCardSlotNumber (32, 4);
    String empty, message;
    EXPECT_TRUE (trigger->XtriggerConnectivityComponentPostLabelChangeProcessing (true, trigger->XgetInputPoint (0), nullptr, label));
    // The empty label is accepted here, unlike on the Dante output card.
    EXPECT_TRUE (trigger->XtriggerConnectivityComponentCheckLabelName (true, trigger->XgetInputPoint (0), nullptr, empty, message));
    EXPECT_TRUE (parent.calls.isEmpty());
}

//==============================================================================
TEST_F (XDSPPhysicalIOCardTest, TheCardAttributesComeInTheirOrderAndReadBack)
{
    auto card = xcard (65527);
    ASSERT_NE (card, nullptr);
    card->XsetCardSlotNumber (3, 8);
    card->XsetCardOrderNumberOfThisType (1);

    // Without a name override the attribute is still written, empty.
    const String text = XDeviceTest::xwriteAttributes (*card);
    // Compares only the end of the text, so attributes written ahead of these may change freely.
    // The order of these four is fixed.
    EXPECT_TRUE (text.endsWith (" Slot=\"3\" PointsPerCard=\"8\" NameOverride=\"\" TypeOrder=\"1\"")) << text;

    auto read = xcard (65527);
    // The written text already starts with a space, so it can follow the element name directly.
    ASSERT_TRUE (read->XloadXMLAttribute (XDeviceTest::xparse ("<COMPONENT" + text + "/>").get()));
    EXPECT_EQ (read->XgetCardSlotNumber(), 3);
    EXPECT_EQ (read->XgetNumberOfPointsPerCard(), 8u);
    EXPECT_EQ (read->XgetCardOrderNumberOfThisType(), 1u);
    EXPECT_TRUE (read->XgetCardNameOverride().isEmpty());
}

TEST_F (XDSPPhysicalIOCardTest, TheNameOverrideIsEscapedAndReadsBackUnchanged)
{
    // Holds all five characters that XML escapes: ampersand, double quote, both angle brackets and
    // apostrophe.
    const String name ("Desk & \"Booth\" <1> 'A'");
    auto card = xcard (65522);
    ASSERT_NE (card, nullptr);
    // The name is converted before it is put into the element, otherwise its quotes would end the
    // attribute early. PointsPerCard and TypeOrder are absent, and the read still succeeds.
    ASSERT_TRUE (card->XloadXMLAttribute (XDeviceTest::xparse ("<COMPONENT Slot=\"2\" NameOverride=\"" + XXMLUtility::XconvertTextForXML (name)
                                                                + "\"/>").get()));
    EXPECT_EQ (card->XgetCardNameOverride(), name);

    const String text = XDeviceTest::xwriteAttributes (*card);
    EXPECT_TRUE (text.contains (" NameOverride=\"Desk &amp; &quot;Booth&quot; &lt;1&gt; &apos;A&apos;\"")) << text;

    auto read = xcard (65522);
    auto element = XDeviceTest::xparse ("<COMPONENT" + text + "/>");
    // A character left unescaped would make the text unreadable as XML, so a null element is
    // reported here with the text, before it is dereferenced.
    ASSERT_NE (element, nullptr) << text;
    ASSERT_TRUE (read->XloadXMLAttribute (element.get()));
    EXPECT_EQ (read->XgetCardNameOverride(), name);
}

TEST_F (XDSPPhysicalIOCardTest, FiguresNoProcessorHasFailTheRead)
{
    // A null logLine marks a row that must be read without a complaint being looked for; rows with
    // a text also check that the card stayed empty.
    struct XCase
    {
        KorvelObjectID id;
        const char* attributes;
        bool read;
        const char* logLine;
    };

    // The rows sit on the borders. For kinds numbered by slot, 0 and 256 are refused, and 256
    // points pass where 257 do not. A missing Slot counts as 0, so the relay card with no
    // attributes fails while the trigger card passes.
    const XCase cases[] = {
        { 65527, " Slot=\"0\" PointsPerCard=\"8\"", false, "XDSPAudioPhysicalIOCardComponent::XloadXMLAttribute: Invalid slot number :0" },
        { 65506, " Slot=\"0\"", false, "XDSPSerialPhysicalIOCardComponent::XloadXMLAttribute: Invalid slot number :0" },
        { 65505, "", false, "XDSPRelayPhysicalOutputCardComponent::XloadXMLAttribute: Invalid slot number :0" },
        { 65522, " Slot=\"-1\"", false, "XDSPLogicPhysicalIOCardComponent::XloadXMLAttribute: Invalid slot number :-1" },
        { 65522, " Slot=\"256\"", false, "XDSPLogicPhysicalIOCardComponent::XloadXMLAttribute: Invalid slot number :256" },
        { 65522, " Slot=\"1\" PointsPerCard=\"257\"", false, "XDSPLogicPhysicalIOCardComponent::XloadXMLAttribute: Invalid number of points per card :257" },
        { 65522, " Slot=\"1\" PointsPerCard=\"-8\"", false, "XDSPLogicPhysicalIOCardComponent::XloadXMLAttribute: Invalid number of points per card :-8" },
        { 65522, " Slot=\"1\" TypeOrder=\"-1\"", false, "XDSPLogicPhysicalIOCardComponent::XloadXMLAttribute: Invalid card order :-1" },
        { 65522, " Slot=\"1\" PointsPerCard=\"256\" TypeOrder=\"23\"", true, nullptr },
        // Cards alone of their kind number nothing by their slot: slot 0 is harmless there.
        { 65524, " Slot=\"0\" PointsPerCard=\"64\"", true, nullptr },
        { 65520, "", true, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (String (c.id) + c.attributes);
        auto card = xcard (c.id);
        ASSERT_NE (card, nullptr);
        XLogCapture log;
        // The parsed element is a temporary that lives until the end of this statement, so the raw
        // pointer stays valid for the call but must not be kept.
        EXPECT_EQ (card->XloadXMLAttribute (XDeviceTest::xparse ("<COMPONENT" + String (c.attributes) + "/>").get()), c.read);
        if (c.logLine != nullptr)
        {
            EXPECT_EQ (log.XcountErrorLines (c.logLine), 1);
            // Nothing of the refused figures is taken.
            EXPECT_EQ (card->XgetCardSlotNumber(), 0);
            EXPECT_EQ (card->XgetNumberOfPointsPerCard(), 0u);
            EXPECT_EQ (card->XgetCardOrderNumberOfThisType(), 0u);
        }
    }
}

TEST_F (XDSPPhysicalIOCardTest, ACardElementWithItsPointsReadsBackTheSame)
{
    auto card = xcard (65526);
    ASSERT_NE (card, nullptr);
    card->XsetCardSlotNumber (2, 4);
    card->XsetCardOrderNumberOfThisType (1);
    String label ("Zone <B>");
    card->XsetInputPointLabel (3, label);

    const String text = XModelTest::xwriteToText (*card);
    EXPECT_TRUE (text.startsWith ("\n<COMPONENT DEF_ID=\"65526\"")) << text;
    // The label's angle brackets are escaped in the point element too, and both GI and NU carry
    // the zero-based index 3.
    EXPECT_TRUE (text.contains ("<PA_IN DEF_ID=\"280014\" LBL=\"Zone &lt;B&gt;\" BLBL=\" 4\" GT=\"1\" GI=\"3\" PT=\"14\" NU=\"3\">")) << text;

    auto read = xcard (65526);
    auto element = XDeviceTest::xparse (text);
    ASSERT_NE (element, nullptr);
    ASSERT_TRUE (read->XloadXML (element.get()));
    // The points come from the XML read alone; XsetCardSlotNumber is never called on this card.
    EXPECT_EQ (read->XgetNumberOfInputConnection(), 4);
    EXPECT_EQ (read->XgetInputPoint (3)->XgetPointLabel(), "Zone <B>");
    // Writing the copy again catches anything the reader dropped that the checks above don't ask
    // for.
    EXPECT_EQ (XModelTest::xwriteToText (*read), text);
}

TEST_F (XDSPPhysicalIOCardTest, AClonedCardCarriesItsFiguresButNotTheSystemModules)
{
    auto hardware = xsystemModule();
    auto card = xcard (65523);
    ASSERT_NE (card, nullptr);
    ASSERT_TRUE (card->XloadXMLAttribute (XDeviceTest::xparse ("<COMPONENT Slot=\"3\" PointsPerCard=\"8\" TypeOrder=\"2\" NameOverride=\"Hall\"/>").get()));
    EXPECT_TRUE (card->XsetInOutIOBufferOffset (5));
    card->XsetSystemModules (hardware.get(), hardware.get(), hardware.get());

    auto copy = xcard (65523);
    // The copy gets modules of its own first. Without this the null checks below would pass even
    // if cloning left the target's modules alone; with it they show that cloning clears them.
    copy->XsetSystemModules (hardware.get(), hardware.get(), hardware.get());
    card->XobjectClone (copy.get(), false);
    EXPECT_EQ (copy->XgetCardSlotNumber(), 3);
    EXPECT_EQ (copy->XgetNumberOfPointsPerCard(), 8u);
    EXPECT_EQ (copy->XgetCardOrderNumberOfThisType(), 2u);
    EXPECT_EQ (copy->XgetCardNameOverride(), "Hall");
    EXPECT_EQ (copy->XgetInOutIOBufferOffset(), 5);
    EXPECT_EQ (copy->XgetCardTypeName(), "Logic In");
    EXPECT_TRUE (copy->XisInputCard());
    XDSPCompilableComponent *h = nullptr, *s = nullptr, *c = nullptr;
    copy->XgetSystemModules (h, s, c);
    EXPECT_EQ (h, nullptr);
    EXPECT_EQ (s, nullptr);
    EXPECT_EQ (c, nullptr);

    XLogCapture log;
    // The target here is a module and not a card, so the clone must be refused with a log entry.
    card->XobjectClone (hardware.get(), false);
    EXPECT_EQ (log.XcountErrorLines ("XDSPPhysicalIOCardComponent::XobjectClone: Invalid object type!"), 1);
}
