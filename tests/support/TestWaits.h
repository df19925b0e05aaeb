#pragma once

namespace korveltest
{
    // How long a test waits for something that must come: a datagram, a connection, a reply, a
    // log line, a state that a thread or the message loop brings. The wait ends as soon as it
    // comes, so the bound costs nothing when the code works; it is only reached when the code
    // is at fault. It is no guess of the machine's speed: a fresh-clone run builds and tests side
    // by side on every core (a load of 20 on 8 cores was seen), where a datagram on the loopback
    // took more than 2 s to be seen.
    constexpr int C_faultWaitMs = 10000;
}
