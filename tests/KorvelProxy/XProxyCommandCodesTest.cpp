#include "KorvelJuceGraphicsHeader.h"
#include "KorvelProxy/XProxyCommandCodes.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

// The remote command codes of every kind of proxy, held against each other: a class handles its
// own codes before its base class sees them, so a code that two kinds use for two commands
// leaves one of them unreachable in a proxy that is both kinds (a wall plate is a DSP
// processor, a Taldor device and a Cabrelon device), and sends the other kind's command to a
// proxy that a caller took for the wrong kind. The tables are the ones the proxies' own
// enumerations are made of, so a code added to any kind is held here too.
namespace
{
    TEST (XProxyCommandCodes, EveryCodeNamesOneCommandAcrossEveryKindOfProxy)
    {
        const auto kinds = XProxyCommandCodes::XgetAllKinds();
        ASSERT_FALSE (kinds.empty());

        // code -> the commands of that code, each with the kinds that list it
        std::map<int, std::map<std::string, std::set<std::string>>> commands;
        std::set<std::string> kindNames;

        for (const auto& kind : kinds)
        {
            SCOPED_TRACE (kind.kind);
            EXPECT_TRUE (kindNames.insert (kind.kind).second) << "listed twice";
            ASSERT_NE (kind.codes, nullptr);
            ASSERT_GT (kind.count, 0);

            for (int index = 0; index < kind.count; ++index)
            {
                const auto& entry = kind.codes[index];
                EXPECT_GE (entry.code, 0) << entry.name;
                commands[entry.code][entry.name].insert (kind.kind);
            }
        }

        for (const auto& [code, named] : commands)
        {
            if (named.size() == 1 && named.begin()->second.size() == 1)
                continue;

            std::string uses;
            for (const auto& [name, listedBy] : named)
                for (const auto& kind : listedBy)
                    uses += "\n  " + name + " (" + kind + ")";
            ADD_FAILURE() << "command code " << code << " is used " << (named.size() > 1 ? "for more than one command" : "twice")
                          << ":" << uses;
        }
    }
}
