#pragma once

#include <vector>

/*  The remote command codes of the proxies. Each kind of proxy writes the codes it handles itself
    once, as a list of (enumerator, code) pairs; XPROXY_COMMAND_CODES makes of it the kind's
    enumeration, which its handlers and its callers use, and its table of codes, which
    XProxyCommandCodes::XgetAllKinds hands out beside every other kind's.

    One code is one command in every kind. A class handles its own codes before its base class
    sees them: a code that a subclass takes for a command of its own never reaches the base's
    command of that code (a proxy kind that is several kinds at once, a wall plate being a DSP
    processor, a Taldor device and a Cabrelon device, shadows any of theirs). A command several
    kinds carry out, each in its own way (going online, the project load, a preset recall), has
    one code in one list, the shared one of XBaseProxy.h, whichever kinds handle it.

        #define XMY_DEVICE_COMMANDS(X) \
            X (XMyDeviceCommandReadThing, 48)   // no arguments
        XPROXY_COMMAND_CODES (XMyDeviceCommand, C_myDeviceCommandCodes, XMY_DEVICE_COMMANDS)

    and a line for the table in XgetAllKinds (XProxyCommandCodes.cpp). */
struct XProxyCommandCode
{
    int code;
    const char* name;   // the enumerator's name
};

struct XProxyCommandKind
{
    const char* kind;   // the class (or the classes) that handle the codes
    const XProxyCommandCode* codes;
    int count;
};

#define XPROXY_COMMAND_ENUMERATOR(name, value) name = value,
#define XPROXY_COMMAND_ENTRY(name, value) XProxyCommandCode { value, #name },

// The enumeration of the list's codes and their table, one entry per code.
#define XPROXY_COMMAND_CODES(enumName, tableName, LIST)                                   \
    enum enumName : int { LIST (XPROXY_COMMAND_ENUMERATOR) };                             \
    inline constexpr XProxyCommandCode tableName[] = { LIST (XPROXY_COMMAND_ENTRY) };

class XProxyCommandCodes
{
public:
    // The table of every kind of proxy that handles codes of its own, the shared codes first.
    static std::vector<XProxyCommandKind> XgetAllKinds();
};
