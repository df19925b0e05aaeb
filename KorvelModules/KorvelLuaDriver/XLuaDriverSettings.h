#pragma once

// The bounds and times of a Lua driver's script processor. Driver scripts reach the controller
// over the network (the driver cache), so everything a script can make grow or wait on is
// bounded here; past a bound the script gets a console error and the processor goes on.
struct XLuaDriverSettings
{
    // Bytes the script state may hold; an allocation past it fails as "not enough memory".
    size_t maxMemoryBytes = 32 * 1024 * 1024;

    // How long one entry into the script (the start, one callback, one tick) may run; a count
    // hook checks it every hookInstructionCount virtual-machine instructions. A stop waits at
    // most this long for a script in progress.
    int maxCallMs = 2000;
    int hookInstructionCount = 1000;

    // The longest XSleep; a longer one sleeps this long and says so on the console.
    int maxSleepMs = 1000;

    // Endpoints of each kind that one script may hold open at the same time.
    int maxTCPServers = 8;
    int maxTCPClients = 8;
    int maxUDPServers = 8;
    int maxURLClients = 8;

    // Background requests that one HTTP client of a script may have waiting.
    int maxQueuedRequests = 16;

    // The whole time of one HTTP request of a script: a background one gets this long, a
    // synchronous one this or what is left of the script's call, whichever is shorter.
    int urlRequestTimeoutMs = 5000;

    // The console keeps the last this many characters.
    int maxConsoleChars = 256 * 1024;

    // Controls whose changes one processor keeps for its start; a change of a further control
    // is dropped with a log line.
    int maxKeptValues = 4096;

    // The script timer's shortest interval.
    int minTimerIntervalMs = 50;

    // Waits for an endpoint's threads when it is closed, and for the processor's thread when the
    // processor is deleted.
    int endpointStopWaitMs = 120000;
    int threadStopWaitMs = 10000;

    // The wait for a listener call in progress on another thread when a listener is removed.
    int listenerRemoveWaitMs = 10000;
};
