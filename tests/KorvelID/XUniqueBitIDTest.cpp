#include "KorvelID/XUniqueBitID.h"
#include "XLogCapture.h"

#include <limits>
#include <set>

namespace
{
    int holderA, holderB;
    const void* const a = &holderA;
    const void* const b = &holderB;

    template <typename Registry, typename ID>
    struct Width
    {
        using RegistryType = Registry;
        using IDType = ID;
        static constexpr ID C_stop = std::numeric_limits<ID>::max();
    };

    struct Width16 : Width<XUnique16BitID, uint16> { static constexpr const char* C_name = "XUnique16BitID"; };
    struct Width32 : Width<XUnique32BitID, uint32> { static constexpr const char* C_name = "XUnique32BitID"; };
    struct Width64 : Width<XUnique64BitID, uint64> { static constexpr const char* C_name = "XUnique64BitID"; };
}

template <typename W>
class XUniqueBitIDTest : public ::testing::Test
{
protected:
    using ID = typename W::IDType;
    static constexpr ID C_stop = W::C_stop;

    typename W::RegistryType registry;
};

using Widths = ::testing::Types<Width16, Width32, Width64>;
TYPED_TEST_SUITE (XUniqueBitIDTest, Widths);

TYPED_TEST (XUniqueBitIDTest, CountsFromOneAndReusesReleasedIDsFirst)
{
    auto& r = this->registry;
    EXPECT_EQ (r.XnextID (a), 1u);
    EXPECT_EQ (r.XnextID (a), 2u);
    EXPECT_EQ (r.XnextID (b), 3u);

    r.XreleaseID (2);
    EXPECT_FALSE (r.XisIDUsed (2, b));
    EXPECT_EQ (r.XnextID (b), 2u);
    EXPECT_TRUE (r.XisIDUsed (2, a));
    EXPECT_EQ (r.XnextID (a), 4u);

    // Several released IDs all come back before counting goes on.
    for (int id : { 1, 3, 4 })
        r.XreleaseID (static_cast<typename TestFixture::ID> (id));
    std::set<uint64> reused;
    for (int i = 0; i < 3; ++i)
        reused.insert (r.XnextID (a));
    EXPECT_EQ (reused, (std::set<uint64> { 1, 3, 4 }));
    EXPECT_EQ (r.XnextID (a), 5u);
}

TYPED_TEST (XUniqueBitIDTest, AddedIDRaisesTheCounter)
{
    auto& r = this->registry;
    r.XaddID (100, a);
    EXPECT_EQ (r.XnextID (a), 101u);
    EXPECT_EQ (r.XnextID (a), 102u);

    // A lower added ID leaves the counter where it is.
    r.XaddID (50, b);
    EXPECT_EQ (r.XnextID (a), 103u);
}

TYPED_TEST (XUniqueBitIDTest, IDUsedDependsOnTheHolderAndZeroIsAlwaysUsed)
{
    auto& r = this->registry;
    EXPECT_TRUE (r.XisIDUsed (0, a));
    EXPECT_TRUE (r.XisIDUsed (0, nullptr));
    EXPECT_FALSE (r.XisIDUsed (5, a));

    r.XaddID (5, a);
    EXPECT_FALSE (r.XisIDUsed (5, a));
    EXPECT_TRUE (r.XisIDUsed (5, b));

    r.XreleaseID (5);
    EXPECT_FALSE (r.XisIDUsed (5, b));
}

TYPED_TEST (XUniqueBitIDTest, DuplicateAddIsLoggedAndTheFirstHolderKeepsTheID)
{
    auto& r = this->registry;
    const String message = String (TypeParam::C_name) + "::XaddID: Duplicate ID already exists ID=\"5\"";
    {
        XLogCapture log;
        r.XaddID (5, a);
        r.XaddID (5, a);
        EXPECT_TRUE (log.XgetText().isEmpty()) << log.XgetText();
    }
    {
        XLogCapture log;
        r.XaddID (5, b);
        EXPECT_EQ (log.XcountErrorLines (message), 1) << log.XgetText();
    }
    EXPECT_FALSE (r.XisIDUsed (5, a));
    EXPECT_TRUE (r.XisIDUsed (5, b));
}

TYPED_TEST (XUniqueBitIDTest, ReleasedZeroIsPassedOverAndUnknownReleasedIDIsHandedOut)
{
    auto& r = this->registry;
    r.XreleaseID (0);
    EXPECT_EQ (r.XnextID (a), 1u);

    // 7 was never registered; releasing it still makes it the next ID, even past the 0.
    r.XreleaseID (7);
    EXPECT_EQ (r.XnextID (a), 7u);
    EXPECT_EQ (r.XnextID (a), 8u);
}

TYPED_TEST (XUniqueBitIDTest, NeverHandsOutZero)
{
    auto& r = this->registry;
    r.XsetMinID (0);
    EXPECT_EQ (r.XnextID (a), 1u);

    // An owner may register 0 itself; counting still never gives it.
    r.XaddID (0, b);
    EXPECT_EQ (r.XnextID (a), 2u);
}

TYPED_TEST (XUniqueBitIDTest, WrapsAroundAtTheStopValueToFreeLowerIDs)
{
    auto& r = this->registry;
    const auto stop = TestFixture::C_stop;
    for (int id = 1; id <= 3; ++id)
        r.XaddID (static_cast<typename TestFixture::ID> (id), a);

    r.XsetMinID (stop - 1);
    EXPECT_EQ (r.XnextID (a), stop - 1);

    // The stop value itself is never counted out; the search goes on from 1 and skips used IDs.
    EXPECT_EQ (r.XnextID (b), 4u);
    EXPECT_EQ (r.XnextID (b), 5u);
    EXPECT_TRUE (r.XisIDUsed (stop - 1, b));
    EXPECT_FALSE (r.XisIDUsed (stop, b));

    // A released stop value is handed out like any released ID.
    r.XreleaseID (stop);
    EXPECT_EQ (r.XnextID (a), stop);

    // That raised the counter to the stop value: the next ID is again a lower one.
    EXPECT_EQ (r.XnextID (a), 6u);
}

TYPED_TEST (XUniqueBitIDTest, CleanupUndoesTheMinimumAndForgetsEverything)
{
    auto& r = this->registry;
    r.XsetMinID (1000);
    EXPECT_EQ (r.XnextID (a), 1000u);
    r.XaddID (5, a);
    r.XreleaseID (7);

    r.Xcleanup();
    EXPECT_FALSE (r.XisIDUsed (1000, b));
    EXPECT_FALSE (r.XisIDUsed (5, b));
    EXPECT_EQ (r.XnextID (a), 1u);
    EXPECT_EQ (r.XnextID (a), 2u);    // 7 is no longer among the released IDs
}

TEST (XUnique64BitID, StartsAtTheMinimumSetByTheOwner)
{
    XUnique64BitID r;
    const uint64 start = uint64 (1) << 48;
    r.XsetMinID (start);
    EXPECT_EQ (r.XnextID (a), start);
    EXPECT_EQ (r.XnextID (a), start + 1);
}

TEST (XUnique16BitID, FullRegistryGivesZeroUntilAnIDIsReleased)
{
    XUnique16BitID r;
    for (uint32 expected = 1; expected < 65535; ++expected)
        ASSERT_EQ (r.XnextID (a), expected);

    // 65535 is the stop value: the range 1..65534 is now used up.
    EXPECT_EQ (r.XnextID (b), 0u);
    EXPECT_EQ (r.XnextID (b), 0u);
    EXPECT_FALSE (r.XisIDUsed (65535, b));

    r.XreleaseID (300);
    EXPECT_EQ (r.XnextID (b), 300u);
    EXPECT_EQ (r.XnextID (b), 0u);

    // A never-registered ID below the counter is found by the wrap-around. A registered 0 and
    // a registered stop value do not make the search miss it.
    r.Xcleanup();
    for (uint32 id = 0; id <= 65535; ++id)
        if (id != 4321)
            r.XaddID (static_cast<uint16> (id), a);
    EXPECT_EQ (r.XnextID (b), 4321u);
    EXPECT_EQ (r.XnextID (b), 0u);
}

TEST (XUnique16BitID, CounterNearTheStopValueWithItsIDInUse)
{
    XUnique16BitID r;
    r.XsetMinID (65534);
    r.XaddID (65534, a);
    EXPECT_EQ (r.XnextID (b), 1u);
}
