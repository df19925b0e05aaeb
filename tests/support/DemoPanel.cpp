#include "support/DemoPanel.h"

namespace korveltest
{
    namespace DemoPanel
    {
        namespace
        {
            std::string page (int order, int componentID, const std::string& name, const std::string& colour,
                              const std::string& guards, const std::string& children)
            {
                return "<TALDOR_PANEL DEF_ID=\"130020\" COMP_ID=\"" + std::to_string (componentID) + "\" NAME=\"" + name
                     + "\" DISPLAY_ORDER=\"" + std::to_string (order) + "\" CONTAINER_WIDTH=\"" + std::to_string (C_width)
                     + "\" CONTAINER_HEIGHT=\"" + std::to_string (C_height) + "\" BG_COLOR=\"" + colour + "\"" + guards + ">"
                     + children + "</TALDOR_PANEL>\n";
            }

            // A horizontal slider of the dial kind, bound to the processor's gain.
            std::string gainFader (int componentID)
            {
                return "<COMPONENT DEF_ID=\"112000\" COMP_ID=\"" + std::to_string (componentID) + "\" NAME=\"Gain\" DISPLAY_ORDER=\"0\""
                       " X=\"" + std::to_string (C_faderX) + "\" Y=\"" + std::to_string (C_faderY)
                     + "\" WIDTH=\"" + std::to_string (C_faderWidth) + "\" HEIGHT=\"" + std::to_string (C_faderHeight) + "\""
                       " DIAL_TYPE=\"3\" MIN=\"" + std::to_string (C_gainMin) + "\" MAX=\"" + std::to_string (C_gainMax)
                     + "\" STEP=\"1\">"
                       "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"GAIN___0\" MID=\"3\" MT=\"0\" C=\"0\" A=\"0\" P=\"0\" DEVICE_PHYSICAL_ID=\""
                     + std::to_string (C_processorID) + "\"/></COMPONENT>";
            }

            std::string timeouts (bool home)
            {
                return std::string (" PASSWORD=\"") + C_pagePassword + "\" TIMEOUT_LOGOUT=\"TRUE\"" + (home ? " TIMEOUT_HOME=\"TRUE\"" : "")
                     + " TIMEOUT_TIME=\"" + std::to_string (C_pageTimeoutSeconds) + "\"";
            }
        }

        std::string text (const Options& options)
        {
            std::string access;
            if (options.accessPassword)
            {
                access = std::string (" ACCESS_PASSWORD=\"") + C_accessPassword + "\"";
                if (options.accessTimeoutMs > 0)
                    access += " ACCESS_TIMEOUT=\"" + std::to_string (options.accessTimeoutMs) + "\"";
            }

            return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                   "<KORVEL><KORVEL_HEADER XML_TYPE=\"3\" XML_CONSOLE_APP=\"TaldorConsole\"></KORVEL_HEADER>\n"
                   "<TALDOR_CONTROL_DEVICE DEF_ID=\"701003\" COMP_ID=\"1\" NAME=\"Demo\" SCREEN_MENU=\"TRUE\"" + access + ">\n"
                 + page (0, 2, "Main", "navy", "", gainFader (5))
                 + page (1, 3, "Locked", "darkgreen", timeouts (false), "")
                 + page (2, 4, "Both", "maroon", timeouts (true), "")
                 + "</TALDOR_CONTROL_DEVICE></KORVEL>\n";
        }
    }
}
