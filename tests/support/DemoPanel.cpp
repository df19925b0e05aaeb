/*
 * Builds the demo panel's files as strings: the panel itself, the definition of the binary
 * protocol and the Lua driver with its script. Small helpers each write one element or a run of
 * attributes, and text, genericProtocolFile and luaDriverFile join them into whole documents. The
 * documents refer to each other by the protocol ID, the driver ID, the message numbers and the Lua
 * object's name, so these must agree across them. Nothing is kept between calls. Only label texts
 * and the Lua script pass through attributeText; other strings go in as they are and must hold no
 * markup characters.
 */
#include "support/DemoPanel.h"
#include "support/PeerNetwork.h"

namespace korveltest
{
    namespace DemoPanel
    {
        namespace
        {
            // An attribute value: markup characters as references, and line ends and tabs too,
            // which a reader would otherwise turn into blanks.
            std::string attributeText (const std::string& text)
            {
                std::string escaped;
                // One pass over the original characters, so the ampersand of a reference just
                // written is not escaped again. The apostrophe needs no reference because the
                // attributes here are written in double quotes.
                for (const char c : text)
                {
                    switch (c)
                    {
                        case '&':  escaped += "&amp;"; break;
                        case '<':  escaped += "&lt;"; break;
                        case '>':  escaped += "&gt;"; break;
                        case '"':  escaped += "&quot;"; break;
                        case '\n': escaped += "&#10;"; break;
                        case '\t': escaped += "&#9;"; break;
                        default:   escaped += c; break;
                    }
                }
                return escaped;
            }

            // Guards and children are inserted as finished XML. Guards follow the closing quote of
            // the colour directly, so they must be empty or begin with a blank, as timeouts
            // returns them.
            std::string page (int order, int componentID, const std::string& name, const std::string& colour,
                              const std::string& guards, const std::string& children)
            {
                return "<TALDOR_PANEL DEF_ID=\"130020\" COMP_ID=\"" + std::to_string (componentID) + "\" NAME=\"" + name
                     + "\" DISPLAY_ORDER=\"" + std::to_string (order) + "\" CONTAINER_WIDTH=\"" + std::to_string (C_width)
                     + "\" CONTAINER_HEIGHT=\"" + std::to_string (C_height) + "\" BG_COLOR=\"" + colour + "\"" + guards + ">"
                     + children + "</TALDOR_PANEL>\n";
            }

            // Takes a long long so that small component numbers and the processor's ID, which
            // callers cast to it, print through one function.
            std::string number (long long value)     { return std::to_string (value); }

            // Begins with a blank, because callers append it straight after a closing quote.
            std::string place (const Area& area)
            {
                return " X=\"" + number (area.x) + "\" Y=\"" + number (area.y) + "\" WIDTH=\"" + number (area.width)
                     + "\" HEIGHT=\"" + number (area.height) + "\"";
            }

            // A horizontal slider of the dial kind, its value written at the panel's value size.
            std::string fader (int componentID, int order, const std::string& name, const Area& area, int minimum, int maximum,
                               const std::string& more, const std::string& address)
            {
                // The extra attributes follow the closing quote of STEP, so they must be empty or
                // begin with a blank. The address becomes the one child element and decides what
                // the fader controls.
                return "<COMPONENT DEF_ID=\"112000\" COMP_ID=\"" + number (componentID) + "\" NAME=\"" + name + "\" DISPLAY_ORDER=\""
                     + number (order) + "\"" + place (area) + " F_SIZE=\"" + number (C_valueFontSize) + "\" DIAL_TYPE=\"3\" MIN=\""
                     + number (minimum) + "\" MAX=\"" + number (maximum) + "\" STEP=\"1\"" + more + ">" + address + "</COMPONENT>";
            }

            // A fader on the processor's gain.
            std::string gainFader (int componentID, int order, const Area& area)
            {
                // The address is the same on each page that shows this fader, so the faders on
                // Main and on both password pages act on one gain; only number, order and place
                // differ.
                return fader (componentID, order, "Gain", area, C_gainMin, C_gainMax, "",
                              "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___0\" MID=\"3\" MT=\"0\" C=\"0\" A=\"0\" P=\"0\" DEVICE_PHYSICAL_ID=\""
                                  + number ((long long) C_processorID) + "\"/>");
            }

            // A vertical peak meter on a level reading of the processor.
            std::string peakMeter (int componentID, int order)
            {
                // Reads from the same device ID as the gain fader but names another module. It
                // takes no area: the place is fixed, and labels derives the meter's caption from
                // the same constant.
                return "<COMPONENT DEF_ID=\"112007\" COMP_ID=\"" + number (componentID) + "\" NAME=\"Peak\" DISPLAY_ORDER=\""
                     + number (order) + "\"" + place (C_peakMeter) + " METER_TYPE=\"3\" NUM_LED=\"" + number (C_meterLeds)
                     + "\" MIN=\"" + number (C_meterMin) + "\" MAX=\"" + number (C_meterMax) + "\" STEP=\"1\">"
                       "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"MTRPK__0\" MID=\"4\" MT=\"1\" C=\"0\" A=\"0\" P=\"0\" DEVICE_PHYSICAL_ID=\""
                     + number ((long long) C_processorID) + "\"/></COMPONENT>";
            }

            // A label: white text on the page's colour.
            std::string label (int componentID, int order, const Area& area, const std::string& text, int fontSize = C_labelFontSize)
            {
                // The text is escaped here, so callers pass plain text, and a line end in it
                // survives as a reference and still splits the label into two lines.
                return "<COMPONENT DEF_ID=\"112100\" COMP_ID=\"" + number (componentID) + "\" NAME=\"Label\" DISPLAY_ORDER=\""
                     + number (order) + "\"" + place (area) + " COMP_COLOR=\"transparentblack\" BORDER_COLOR=\"transparentblack\""
                       " TEXT_COLOR=\"white\" F_SIZE=\"" + number (fontSize) + "\" LABEL_TEXT=\"" + attributeText (text) + "\"/>";
            }

            // The place of the label that names a fader's device and unit, left of the fader.
            Area besideFader (const Area& fader)     { return Area { 10, fader.y, fader.x - 20, fader.height }; }

            // Beside each fader, and above the meter. A label squeezes a text wider than its box,
            // so each text is two lines that fit its box at the font size, the device above the
            // unit.
            std::string labels (int firstID, int order)
            {
                // Takes four component numbers and four orders from the given starts: 9 and 4 give
                // numbers 9 to 12 and orders 4 to 7. A fader at x 200 gets a box from 10 to 190,
                // ten short of it. The meter's box starts 30 left of the meter, shares its right
                // edge and ends 5 above it, as 20 + (y - 25) is y - 5.
                return label (firstID, order, besideFader (C_genericFader), "Protocol device\nlevel (0-100)")
                     + label (firstID + 1, order + 1, besideFader (C_gainFader), "Processor\ngain (dB)")
                     + label (firstID + 2, order + 2, besideFader (C_luaFader), "Lua device\nvolume (0-100)")
                     + label (firstID + 3, order + 3, Area { C_peakMeter.x - 30, 20, C_peakMeter.width + 30, C_peakMeter.y - 25 },
                              "Processor\npeak (dB)");
            }

            // A password page: its title says what the password opened and what the time-out
            // does (as the time-out rules of the controller have it), above the processor's gain
            // fader with its label.
            std::string passwordPageChildren (int firstID, const std::string& title, const std::string& timeout)
            {
                // Uses four component numbers from firstID on, so the pages starting at 20 and 30
                // take 20 to 23 and 30 to 33 and do not collide. A page with more children needs a
                // wider gap.
                return label (firstID, 0, C_passwordPageTitle, title, C_titleFontSize)
                     + label (firstID + 1, 1, C_passwordPageText, timeout)
                     + label (firstID + 2, 2, besideFader (C_passwordPageFader), "Processor\ngain (dB)")
                     + gainFader (firstID + 3, 3, C_passwordPageFader);
            }

            // A horizontal fader of the level of a generic-protocol or Lua-driver device, its
            // address given as the panel file writes it.
            std::string levelFader (int componentID, int order, const std::string& name, const Area& area, const std::string& kind,
                                    const std::string& address)
            {
                // The kind is the name of an attribute set to TRUE, GENERIC or LUA_DRIVER. The
                // fader's limits are the constants levelAddress writes as DSP_MIN and DSP_MAX, so
                // both ranges stay equal.
                return fader (componentID, order, name, area, C_levelMin, C_levelMax, " " + kind + "=\"TRUE\"", address);
            }

            std::string levelAddress (unsigned int protocolID, const std::string& messages, const std::string& keyAttribute)
            {
                // The PROTOCOL attribute carries the protocol's ID for the one fader and the
                // driver's ID for the other, whose messages are empty. The address is the peers'
                // one, where the demo devices are reached. The explicit std::string starts the
                // chain, as two plain character pointers cannot be added.
                return std::string ("<GENERIC_CONTROL IP=\"") + PeerNetwork::C_peerAddress + "\" PROTOCOL=\"" + number (protocolID) + "\""
                     + messages + " DSP_MAX=\"" + number (C_levelMax) + "\" DSP_MIN=\"" + number (C_levelMin) + "\">" + keyAttribute
                     + "</GENERIC_CONTROL>";
            }

            // Sets with message 1 (the device's report, message 2, answers it) and asks with
            // message 3; the channel is the one key, an unsigned byte (type 2).
            std::string genericFader (int componentID, int order)
            {
                // The message numbers are the MSG IDs in genericProtocolFile and must change with
                // them. The reply is 2 in both directions because DemoGenericDevice answers a set
                // and a question with the same report.
                return levelFader (componentID, order, "Level", C_genericFader, "GENERIC",
                                   levelAddress (C_genericProtocolID, " WRITE_MSG_ID=\"1\" WRITE_REPLY_ID=\"2\" READ_MSG_ID=\"3\" READ_REPLY_ID=\"2\"",
                                                 "<KEY_ATTR T=\"2\" V=\"" + number (C_genericChannel) + "\"/>"));
            }

            // The driver's object by its name, the one text key (type 12).
            std::string luaFader (int componentID, int order)
            {
                // The script compares this name when the fader moves and passes it on when a level
                // arrives, so all three places use the one constant.
                return levelFader (componentID, order, "Volume", C_luaFader, "LUA_DRIVER",
                                   levelAddress (C_luaDriverID, "", std::string ("<KEY_ATTR T=\"12\" V=\"") + C_luaObjectName + "\"/>"));
            }

            std::string field (int id, int type, const std::string& more)
            {
                // The extra attributes must be empty or begin with a blank. The ID is what
                // KEY_FIELDS and VALUE_FIELD refer to in the protocol file.
                return "<FIELD ID=\"" + number (id) + "\" FIELD_D_TYPE=\"" + number (type) + "\"" + more + "/>";
            }

            // Field types: 10 an unsigned byte, 15 an int16.
            std::string marker (char byte, bool checked)
            {
                // Always field 0, the first byte of a message. The cast keeps a byte above 127
                // from being printed as a negative number; a letter S is written as 83. Only the
                // incoming report asks for validation.
                return field (0, 10, " DEFINED_V=\"" + number ((unsigned char) byte) + "\"" + (checked ? " VALIDATE=\"TRUE\"" : ""));
            }

            // The second byte of all three messages, where DemoGenericDevice looks for it too.
            // PARAM_NUM 0 matches the ID of the protocol file's one KEY_PARAM_ID.
            std::string channel()   { return field (1, 10, " IS_KEY=\"TRUE\" PARAM_NUM=\"0\""); }

            std::string timeouts (bool home)
            {
                // Both password pages get the password and the log-out; only the page Both adds
                // the return home. The sentences text puts on these pages describe the resulting
                // behaviour, so change them together.
                return std::string (" PASSWORD=\"") + C_pagePassword + "\" TIMEOUT_LOGOUT=\"TRUE\"" + (home ? " TIMEOUT_HOME=\"TRUE\"" : "")
                     + " TIMEOUT_TIME=\"" + std::to_string (C_pageTimeoutSeconds) + "\"";
            }
        }

        std::string text (const Options& options)
        {
            std::string access;
            // The time-out is written only along with the password: without one, accessTimeoutMs
            // has no effect, and zero or a negative value leaves the attribute out.
            if (options.accessPassword)
            {
                access = std::string (" ACCESS_PASSWORD=\"") + C_accessPassword + "\"";
                if (options.accessTimeoutMs > 0)
                    access += " ACCESS_TIMEOUT=\"" + std::to_string (options.accessTimeoutMs) + "\"";
            }

            // The constant that timeouts writes as TIMEOUT_TIME, so the seconds shown on the pages
            // match the configured ones.
            const std::string seconds = number (C_pageTimeoutSeconds);
            // Component numbers are given by hand and do not repeat: 1 for the device, 2 to 4 for
            // the pages, 5 to 8 for Main's controls, 9 to 12 for its labels, then the blocks from
            // 20 and 30. INSTALLED_DRIVERS has to name the ID that luaDriverFile defines and
            // luaFader addresses.
            return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                   "<KORVEL><KORVEL_HEADER XML_TYPE=\"3\" XML_CONSOLE_APP=\"TaldorConsole\"></KORVEL_HEADER>\n"
                   "<TALDOR_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"Demo\" SCREEN_MENU=\"TRUE\" INSTALLED_DRIVERS=\""
                 + number (C_luaDriverID) + "\"" + access + ">\n"
                 + page (0, 2, "Main", "navy", "", gainFader (5, 0, C_gainFader) + genericFader (6, 1) + luaFader (7, 2) + peakMeter (8, 3)
                                                     + labels (9, 4))
                 + page (1, 3, "Locked", "darkgreen", timeouts (false),
                         passwordPageChildren (20, "Locked: opened with the page password",
                                               "After " + seconds + " s here this page locks and the next open page shows;\n"
                                               "left sooner, it keeps its password and opens again without it."))
                 + page (2, 4, "Both", "maroon", timeouts (true),
                         passwordPageChildren (30, "Both: opened with the page password",
                                               "After " + seconds + " s the panel returns to the first page, Main.\n"
                                               "The password stays given: this page opens again without it."))
                 + "</TALDOR_CONTROL_DEVICE></KORVEL>\n";
        }

        std::string genericProtocolFile()
        {
            // Set and report share one layout of marker, channel and int16 level, the one
            // DemoGenericDevice builds; the question stops after the channel. Message 2 alone is
            // listed for processing, and its PROCESS_PROXY takes field 1 as the key and field 2 as
            // the value.
            return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                   "<KORVEL><KORVEL_HEADER XML_TYPE=\"4\"/><LIBRARY>\n"
                   "<DEFINITION ID=\"" + number (C_genericProtocolID) + "\" NAME=\"" + C_genericProtocolName + "\" DESC=\"The demo level device\""
                   " CUSTOM=\"TRUE\" TRANSPORT=\"0\" REMOTE_PORT=\"" + number (C_genericPort) + "\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"3\""
                   " FIXED_LENGTH=\"" + number (C_genericMessageSize) + "\" PROCESS_MESSAGE_ID_LIST=\"2\">"
                   "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Channel\" DEFAULT=\"0\"/>"
                   "<MSG ID=\"1\" NAME=\"SetLevel\">" + marker (C_genericSet, false) + channel() + field (2, 15, " IS_VALUE=\"TRUE\"") + "</MSG>"
                   "<MSG ID=\"2\" NAME=\"Level\" IN_OUT=\"1\">" + marker (C_genericReport, true) + channel() + field (2, 15, "")
                 + "<PROCESS_PROXY ID=\"0\" KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/></MSG>"
                   "<MSG ID=\"3\" NAME=\"GetLevel\">" + marker (C_genericAsk, false) + channel() + "</MSG>"
                   "</DEFINITION>\n</LIBRARY></KORVEL>\n";
        }

        std::string luaDriverScript()
        {
            // On start the script connects and asks for the level, so the fader learns it before
            // anyone moves it. Received data gathers in G_pending until a line is whole: "LEVEL=4"
            // followed by "2", a line end, "LEVEL=7" and a line end gives 42, then 7. Other lines
            // are dropped. A moved fader sends the line DemoLuaDevice::setLine builds; that device
            // takes whole numbers only, so 42.0 would end in its stray bytes. Doubled backslashes
            // leave the escape for Lua to read.
            return "-- The demo level device: lines of text on its own TCP port.\n"
                   "G_id = 0\n"
                   "G_client = 0\n"
                   "G_pending = \"\"\n"
                   "function LuaDriverInitialization (id, ip, parameters)\n"
                   "    G_id = id\n"
                   "    G_client = XTCPClientSetup (id, ip, " + number (C_luaPort) + ", 0)\n"
                   "    XTCPClientSendMessage (id, G_client, \"LEVEL?\\n\")\n"
                   "end\n"
                   "function LuaTCPClientMessageReceivedCallback (client, data)\n"
                   "    G_pending = G_pending .. data\n"
                   "    local stop = string.find (G_pending, \"\\n\", 1, true)\n"
                   "    while stop ~= nil do\n"
                   "        local level = string.match (string.sub (G_pending, 1, stop - 1), \"^LEVEL=(%-?%d+)$\")\n"
                   "        G_pending = string.sub (G_pending, stop + 1)\n"
                   "        if level ~= nil then\n"
                   "            XUIUpdateRequest (G_id, \"" + C_luaObjectName + "\", level)\n"
                   "        end\n"
                   "        stop = string.find (G_pending, \"\\n\", 1, true)\n"
                   "    end\n"
                   "end\n"
                   "function LuaUIUpdatedCallback (name, value)\n"
                   "    if name == \"" + C_luaObjectName + "\" then\n"
                   "        XTCPClientSendMessage (G_id, G_client, \"LEVEL \" .. value .. \"\\n\")\n"
                   "    end\n"
                   "end\n";
        }

        std::string luaDriverFile()
        {
            // The whole script sits in one attribute, so its line ends must go through
            // attributeText. If a reader turned them into blanks, the comment that opens the
            // script would swallow all the code after it.
            return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                   "<KORVEL><KORVEL_HEADER XML_TYPE=\"15\" XML_LUA_VERSION=\"1.0.0\"/><LIBRARY><DRIVER_DEF>\n"
                   "<DEFINITION ID=\"" + number (C_luaDriverID) + "\" NAME=\"" + C_luaDriverName + "\" DESC=\"The demo level driver\""
                   " VERSION=\"1.0.0\" CUSTOM=\"TRUE\" LUA_SCRIPT=\"" + attributeText (luaDriverScript()) + "\"/>\n"
                   "</DRIVER_DEF></LIBRARY></KORVEL>\n";
        }
    }
}
