// Writes the control-panel page layouts that the designer's module and device-resource panels load
// by name ("Korvel_" + layout name + "_xml") as one C++ source, from the embedded definition tables:
//   - one page per DSP or control-logic module definition with at least one parameter,
//   - one page per hardware panel name of the device definitions (the mic/line input module and the
//     hardware and CPU modules of the schematic templates those devices are built from),
//   - "DeviceResource" and "TaldorDeviceResource" (the system modules of the schematic templates),
//   - "BELLAFORTE", the fixed page of a Bellaforte processor of fixed architecture (its definition
//     names no module, so the page is its heading only).
// Each page holds one control per parameter and a label naming it, marked so that the page
// multiplies it for the module's channels, outputs or frequency bands when it is opened.
//
// A build-time tool: plain C++ and expat only, run by the build on every change of the tables.
//
// Usage: korvel_page_layout_generator <resource folder> <output .cpp>

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    using Attributes = std::map<std::string, std::string>;

    struct XmlNode
    {
        std::string name;
        Attributes attributes;
        std::vector<std::unique_ptr<XmlNode>> children;
        XmlNode* parent = nullptr;

        std::string get (const std::string& key, const std::string& missing = {}) const
        {
            const auto found = attributes.find (key);
            return found != attributes.end() ? found->second : missing;
        }

        template <typename Visit>
        void visit (Visit&& visitor) const
        {
            visitor (*this);
            for (const auto& child : children)
                child->visit (visitor);
        }
    };

    //==========================================================================
    // A small tree builder over expat; the tables are the project's own files, a fault in them
    // stops the build with expat's line and message.
    struct TreeBuilder
    {
        XmlNode root;
        XmlNode* current = &root;

        static void start (void* data, const XML_Char* name, const XML_Char** attributes)
        {
            auto* builder = static_cast<TreeBuilder*> (data);
            auto node = std::make_unique<XmlNode>();
            node->name = name;
            node->parent = builder->current;
            for (int i = 0; attributes[i] != nullptr; i += 2)
                node->attributes[attributes[i]] = attributes[i + 1];
            XmlNode* raw = node.get();
            builder->current->children.push_back (std::move (node));
            builder->current = raw;
        }

        static void end (void* data, const XML_Char*)
        {
            auto* builder = static_cast<TreeBuilder*> (data);
            if (builder->current->parent != nullptr)
                builder->current = builder->current->parent;
        }
    };

    bool readFile (const std::string& path, std::string& text)
    {
        std::ifstream stream (path, std::ios::binary);
        if (! stream)
            return false;
        std::ostringstream buffer;
        buffer << stream.rdbuf();
        text = buffer.str();
        return true;
    }

    bool parseFile (const std::string& path, XmlNode& root)
    {
        std::string text;
        if (! readFile (path, text))
        {
            std::fprintf (stderr, "korvel_page_layout_generator: cannot read %s\n", path.c_str());
            return false;
        }

        TreeBuilder builder;
        XML_Parser parser = XML_ParserCreate (nullptr);
        XML_SetUserData (parser, &builder);
        XML_SetElementHandler (parser, &TreeBuilder::start, &TreeBuilder::end);
        const bool ok = XML_Parse (parser, text.data(), (int) text.size(), 1) != XML_STATUS_ERROR;
        if (! ok)
            std::fprintf (stderr, "korvel_page_layout_generator: %s line %lu: %s\n", path.c_str(),
                          (unsigned long) XML_GetCurrentLineNumber (parser), XML_ErrorString (XML_GetErrorCode (parser)));
        XML_ParserFree (parser);
        root = std::move (builder.root);
        for (auto& child : root.children)
            child->parent = &root;
        return ok;
    }

    //==========================================================================
    // How a parameter is multiplied on the page.
    enum class Spread { single, perInput, perOutput, grid };

    struct Parameter
    {
        int id = 0;
        std::string name;
        int valueType = 0;
        int moduleType = 0;
        Spread spread = Spread::single;
        bool button = false;
        std::string offText, onText;
    };

    struct ModuleDefinition
    {
        int id = 0;
        std::string name;
        std::string description;
        bool multiFrequency = false;
        std::vector<Parameter> parameters;
    };

    std::string escapeXml (const std::string& text)
    {
        std::string out;
        for (const char c : text)
        {
            switch (c)
            {
                case '&':  out += "&amp;"; break;
                case '<':  out += "&lt;"; break;
                case '>':  out += "&gt;"; break;
                case '"':  out += "&quot;"; break;
                case '\'': out += "&apos;"; break;
                default:
                    // Only characters XML 1.0 allows; control characters become blanks.
                    out += ((unsigned char) c < 0x20 && c != '\t' && c != '\n' && c != '\r') ? ' ' : c;
            }
        }
        return out;
    }

    void readModuleDefinitions (const XmlNode& root, const char* parameterTag, std::map<int, ModuleDefinition>& definitions)
    {
        root.visit ([&] (const XmlNode& node)
        {
            if (node.name != "DEFINITION" || node.parent == nullptr || node.parent->name != "LIBRARY")
                return;

            ModuleDefinition definition;
            definition.id = std::atoi (node.get ("ID").c_str());
            definition.name = node.get ("NAME");
            definition.description = node.get ("DESC", definition.name);
            definition.multiFrequency = node.get ("IS_MULTI_FREQUENCY") == "TRUE";

            for (const auto& child : node.children)
            {
                if (child->name != parameterTag)
                    continue;

                Parameter parameter;
                parameter.id = std::atoi (child->get ("ID").c_str());
                parameter.name = child->get ("NAME");
                parameter.valueType = std::atoi (child->get ("VT").c_str());
                parameter.moduleType = std::atoi (child->get ("MODTYPE").c_str());

                const std::string policy = child->get ("DUPLICATE_POLICY");
                parameter.spread = policy == "CHANNEL"       ? Spread::perInput
                                 : policy == "AUX"           ? Spread::perOutput
                                 : policy == "CHANNEL_AUX"   ? Spread::grid
                                                             : Spread::single;

                const std::string hint = child->get ("MINI_CONTROL_TYPE");
                parameter.button = hint == "MINI_CONTROL_BUTTON" || (hint.empty() && parameter.valueType == 1);
                if (child->get ("MAP_STR") == "TRUE")
                {
                    parameter.offText = child->get ("STR_0");
                    parameter.onText = child->get ("STR_1");
                }
                if (parameter.offText.empty())
                    parameter.offText = parameter.name;
                if (parameter.onText.empty())
                    parameter.onText = parameter.name;

                definition.parameters.push_back (parameter);
            }

            if (! definition.name.empty())
                definitions[definition.id] = definition;
        });
    }

    //==========================================================================
    // Page geometry: every parameter has a cell of C_cellWidth in its band; per-channel copies of
    // the parameters of one band sit side by side and repeat every C_rowStride down (inputs,
    // outputs, bands) or C_cellWidth x count + C_groupGap across (the outputs of a grid).
    constexpr int C_margin = 10;
    constexpr int C_headingHeight = 20;
    constexpr int C_cellWidth = 80;
    constexpr int C_labelHeight = 18;
    constexpr int C_controlHeight = 60;
    constexpr int C_dialWidth = 60;
    constexpr int C_buttonWidth = 70;
    constexpr int C_buttonHeight = 26;
    constexpr int C_rowGap = 4;
    constexpr int C_rowStride = C_controlHeight + C_rowGap;
    constexpr int C_channelLabelWidth = 60;
    constexpr int C_bandGap = 20;
    constexpr int C_groupGap = 10;
    constexpr int C_singlesPerRow = 8;

    class PageWriter
    {
    public:
        explicit PageWriter (const std::string& pageName) : name (pageName) {}

        // Lays out one module's parameters from (x, y); returns the right edge of what it placed
        // and raises `bottom` to the lowest edge of the unexpanded page.
        int addModule (const ModuleDefinition& definition, int x, int y, int& bottom)
        {
            addLabel (x, y, 4 * C_cellWidth, C_headingHeight, definition.description, "", "");
            y += C_headingHeight + C_rowGap;

            std::vector<const Parameter*> singles, inputs, outputs, grids;
            for (const auto& parameter : definition.parameters)
            {
                switch (parameter.spread)
                {
                    case Spread::single:    singles.push_back (&parameter); break;
                    case Spread::perInput:  inputs.push_back (&parameter); break;
                    case Spread::perOutput: outputs.push_back (&parameter); break;
                    case Spread::grid:      grids.push_back (&parameter); break;
                }
            }

            int right = x + 4 * C_cellWidth;

            // Parameters of the whole module: rows of cells, a label above each control.
            for (size_t i = 0; i < singles.size(); ++i)
            {
                const int column = (int) (i % C_singlesPerRow);
                const int row = (int) (i / C_singlesPerRow);
                const int cellX = x + column * C_cellWidth;
                const int cellY = y + row * (C_labelHeight + C_rowStride);
                addLabel (cellX, cellY, C_cellWidth, C_labelHeight, singles[i]->name, "", "");
                addControl (definition, *singles[i], cellX, cellY + C_labelHeight, "", 0, 0);
                right = std::max (right, cellX + C_cellWidth);
            }
            if (! singles.empty())
                y += (int) ((singles.size() + C_singlesPerRow - 1) / C_singlesPerRow) * (C_labelHeight + C_rowStride) + C_rowGap;

            // The per-channel bands side by side, each growing down with its count.
            int bandX = x;
            const std::string outputFlag = definition.multiFrequency ? "PER_FREQUENCY" : "PER_OUTPUT";
            const std::string outputToken = definition.multiFrequency ? "Band #f" : "Out #o";

            auto addBand = [&] (const std::vector<const Parameter*>& parameters, const std::string& flag,
                                const std::string& token, bool useAux)
            {
                if (parameters.empty())
                    return;
                const std::string spread = flag + "=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\"";
                addLabel (bandX, y + C_labelHeight, C_channelLabelWidth, C_controlHeight, "", token,
                          spread + " MULTI_Y_OFFSET=\"" + std::to_string (C_rowGap) + "\"");
                int cellX = bandX + C_channelLabelWidth;
                for (const auto* parameter : parameters)
                {
                    addLabel (cellX, y, C_cellWidth, C_labelHeight, parameter->name, "", "");
                    addControl (definition, *parameter, cellX, y + C_labelHeight, spread, 0, -1, useAux);
                    cellX += C_cellWidth;
                }
                bandX = cellX + C_bandGap;
                right = std::max (right, cellX);
            };

            addBand (inputs, "PER_INPUT", "Ch #i", false);
            addBand (outputs, outputFlag, outputToken, true);

            // The grid parameters last: they grow down with the inputs and across with the outputs.
            if (! grids.empty())
            {
                const int group = (int) grids.size() * C_cellWidth;
                const std::string columnFlag = outputFlag + "=\"TRUE\"";
                addLabel (bandX, y + 2 * C_labelHeight, C_channelLabelWidth, C_controlHeight, "", "Ch #i",
                          "PER_INPUT=\"TRUE\" CHANNEL_DIRECTION=\"Vertical\" MULTI_Y_OFFSET=\"" + std::to_string (C_rowGap) + "\"");
                const int gridX = bandX + C_channelLabelWidth;
                addLabel (gridX, y, group, C_labelHeight, "", outputToken,
                          columnFlag + " MULTI_X_OFFSET=\"" + std::to_string (C_groupGap) + "\"");
                int cellX = gridX;
                for (const auto* parameter : grids)
                {
                    addLabel (cellX, y + C_labelHeight, C_cellWidth, C_labelHeight, parameter->name, "",
                              columnFlag + " MULTI_X_OFFSET=\"" + std::to_string (group + C_groupGap - C_cellWidth) + "\"");
                    addControl (definition, *parameter, cellX, y + 2 * C_labelHeight,
                                "PER_INPUT=\"TRUE\" " + columnFlag + " CHANNEL_DIRECTION=\"Vertical\"", group + C_groupGap, -1, true);
                    cellX += C_cellWidth;
                }
                right = std::max (right, cellX);
                y += C_labelHeight;
            }

            const bool anyBand = ! inputs.empty() || ! outputs.empty() || ! grids.empty();
            bottom = std::max (bottom, anyBand ? y + C_labelHeight + C_rowStride : y);
            return right;
        }

        std::string finish (int width, int height) const
        {
            std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n"
                               "  <KORVEL_HEADER XML_TYPE=\"4\"></KORVEL_HEADER>\n";
            text += "  <EXPANABLE_PANEL DEF_ID=\"130021\" NAME=\"" + escapeXml (name) + "\" CONTAINER_WIDTH=\""
                    + std::to_string (width) + "\" CONTAINER_HEIGHT=\"" + std::to_string (height) + "\">\n";
            text += body;
            text += "  </EXPANABLE_PANEL>\n</KORVEL>\n";
            return text;
        }

    private:
        std::string place (int objectID, int x, int y, int width, int height)
        {
            ++componentID;
            return "    <COMPONENT DEF_ID=\"" + std::to_string (objectID) + "\" COMP_ID=\"" + std::to_string (componentID)
                   + "\" DISPLAY_ORDER=\"" + std::to_string (componentID) + "\" X=\"" + std::to_string (x) + "\" Y=\""
                   + std::to_string (y) + "\" WIDTH=\"" + std::to_string (width) + "\" HEIGHT=\"" + std::to_string (height) + "\"";
        }

        void addLabel (int x, int y, int width, int height, const std::string& text, const std::string& dynamicText,
                       const std::string& spread)
        {
            body += place (112100, x, y, width, height) + " F_SIZE=\"12\"";
            if (! text.empty())
                body += " LABEL_TEXT=\"" + escapeXml (text) + "\"";
            if (! dynamicText.empty())
                body += " DYNAMIC_LABEL_TEXT=\"" + escapeXml (dynamicText) + "\"";
            if (! spread.empty())
                body += " " + spread;
            body += "/>\n";
        }

        // A control in the cell at (x, y); `xStride`/`yStride` are the distance between copies
        // (0: none across, -1: the row stride down).
        void addControl (const ModuleDefinition& definition, const Parameter& parameter, int x, int y,
                         const std::string& spread, int xStride, int yStride, bool useAux = false)
        {
            const int width = parameter.button ? C_buttonWidth : C_dialWidth;
            const int height = parameter.button ? C_buttonHeight : C_controlHeight;
            const int left = x + (C_cellWidth - width) / 2;
            const int top = y + (C_controlHeight - height) / 2;

            body += place (parameter.button ? 112005 : 112000, left, top, width, height);
            body += " NAME=\"" + escapeXml (parameter.name) + "\"";
            if (parameter.button)
                body += " BUTTON_TYPE=\"4\" BUTTON_TEXT=\"" + escapeXml (parameter.offText) + "\" BUTTON_ON_TEXT=\""
                        + escapeXml (parameter.onText) + "\"";
            if (! spread.empty())
            {
                body += " " + spread;
                if (xStride > 0)
                    body += " MULTI_X_OFFSET=\"" + std::to_string (xStride - width) + "\"";
                if (yStride != 0)
                    body += " MULTI_Y_OFFSET=\"" + std::to_string (C_rowStride - height) + "\"";
            }
            if (useAux)
                body += " USE_AUX=\"TRUE\"";
            body += ">\n      <DSP_CONTROL DSP_TYPE=\"0\" MN=\"" + escapeXml (definition.name) + "\" MID=\"0\" MT=\""
                    + std::to_string (parameter.moduleType) + "\" C=\"0\" A=\"0\" P=\"" + std::to_string (parameter.id)
                    + "\"/>\n    </COMPONENT>\n";
        }

        std::string name;
        std::string body;
        int componentID = 0;
    };

    // A page of the given modules side by side.
    std::string makePage (const std::string& pageName, const std::vector<const ModuleDefinition*>& modules)
    {
        PageWriter writer (pageName);
        int x = C_margin;
        int bottom = C_margin;
        int right = C_margin;
        for (const auto* module : modules)
        {
            right = writer.addModule (*module, x, C_margin, bottom);
            x = right + 2 * C_bandGap;
        }
        return writer.finish (right + C_margin, bottom + C_margin);
    }

    //==========================================================================
    // The C++ source: each page a zero-terminated text (its counted bytes do not include the zero),
    // the names sorted for a binary search.
    void writeStringLiteral (std::ostream& out, const std::string& text)
    {
        out << "    \"";
        int column = 0;
        for (const unsigned char c : text)
        {
            if (c == '\n')
            {
                out << "\\n\"\n    \"";
                column = 0;
                continue;
            }
            if (c == '"' || c == '\\')
                out << '\\' << (char) c;
            else if (c < 0x20 || c >= 0x7f)
            {
                char escaped[8];
                std::snprintf (escaped, sizeof (escaped), "\\%03o", (unsigned) c);
                out << escaped;
            }
            else
                out << (char) c;
            if (++column > 200)
            {
                out << "\"\n    \"";
                column = 0;
            }
        }
        out << "\"";
    }

    bool writeSource (const std::string& path, const std::map<std::string, std::string>& pages)
    {
        std::ostringstream out;
        out << "// Generated at build time by korvel_page_layout_generator from the definition tables: do not edit.\n"
               "#include \"KorvelPageLayouts.h\"\n#include <cstring>\n\nnamespace\n{\n";
        int index = 0;
        for (const auto& page : pages)
        {
            out << "    const char C_page" << index++ << "[] =\n";
            writeStringLiteral (out, page.second);
            out << ";\n\n";
        }
        out << "    struct XPageEntry { const char* name; const char* data; int size; };\n\n"
               "    const XPageEntry C_pages[] = {\n";
        index = 0;
        for (const auto& page : pages)
            out << "        { \"" << page.first << "\", C_page" << index << ", (int) sizeof (C_page" << index++ << ") - 1 },\n";
        out << "    };\n}\n\n";

        out << "namespace KorvelPageLayouts\n{\n"
               "    const int namedResourceListSize = " << pages.size() << ";\n\n"
               "    const char* const namedResourceList[] = {\n";
        for (const auto& page : pages)
            out << "        \"" << page.first << "\",\n";
        out << "    };\n\n"
               "    const char* getNamedResource (const char* resourceName, int& size)\n"
               "    {\n"
               "        size = 0;\n"
               "        if (resourceName == nullptr)\n"
               "            return nullptr;\n"
               "        int low = 0, high = namedResourceListSize;\n"
               "        while (low < high)\n"
               "        {\n"
               "            const int middle = (low + high) / 2;\n"
               "            const int order = std::strcmp (C_pages[middle].name, resourceName);\n"
               "            if (order == 0)\n"
               "            {\n"
               "                size = C_pages[middle].size;\n"
               "                return C_pages[middle].data;\n"
               "            }\n"
               "            if (order < 0)\n"
               "                low = middle + 1;\n"
               "            else\n"
               "                high = middle;\n"
               "        }\n"
               "        return nullptr;\n"
               "    }\n"
               "}\n";

        // Written beside the target and moved over it, so an interrupted run leaves no half file.
        const std::string temporary = path + ".temp";
        {
            std::ofstream file (temporary, std::ios::binary | std::ios::trunc);
            file << out.str();
            if (! file)
            {
                std::fprintf (stderr, "korvel_page_layout_generator: cannot write %s\n", temporary.c_str());
                return false;
            }
        }
        return std::rename (temporary.c_str(), path.c_str()) == 0;
    }

    // "CabrelonSchematic_xml" -> "CabrelonSchematic.xml".
    std::string resourceFileName (const std::string& resourceName)
    {
        const std::string suffix = "_xml";
        if (resourceName.size() > suffix.size() && resourceName.compare (resourceName.size() - suffix.size(), suffix.size(), suffix) == 0)
            return resourceName.substr (0, resourceName.size() - suffix.size()) + ".xml";
        return resourceName;
    }

    // The definition IDs of the modules a schematic template names under a tag (HW_COMP, ...).
    std::vector<int> templateModules (const XmlNode& root, const std::string& tag)
    {
        std::vector<int> ids;
        root.visit ([&] (const XmlNode& node)
        {
            if (node.name == "COMPONENT" && node.parent != nullptr && node.parent->name == tag)
                ids.push_back (std::atoi (node.get ("DEF_ID").c_str()));
        });
        return ids;
    }
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: korvel_page_layout_generator <resource folder> <output .cpp>\n");
        return 2;
    }

    const std::string folder = std::string (argv[1]) + "/";
    std::map<int, ModuleDefinition> dspModules, ctlModules;

    {
        XmlNode dsp, ctl;
        if (! parseFile (folder + "KorvelDSPComponentConf.xml", dsp) || ! parseFile (folder + "KorvelCTLComponentConf.xml", ctl))
            return 1;
        readModuleDefinitions (dsp, "DSP_PARAMETER", dspModules);
        readModuleDefinitions (ctl, "CTL_PARAMETER", ctlModules);
    }

    // A name that both tables define (the hardware module's control-logic side) keeps the page of
    // the DSP module, the one a schematic places and a panel is opened for.
    std::map<std::string, std::string> pages;
    for (const auto* table : { &dspModules, &ctlModules })
        for (const auto& entry : *table)
            if (! entry.second.parameters.empty())
                pages.emplace ("Korvel_" + entry.second.name + "_xml", makePage (entry.second.name, { &entry.second }));

    // The hardware panels and the resource pages come from the schematic templates the device
    // definitions are built from. A template with a second system core is a Taldor processor's.
    std::map<std::string, std::set<int>> hardwarePanels;
    std::set<int> cabrelonSystem, taldorSystem;
    std::map<std::string, std::unique_ptr<XmlNode>> templates;

    ModuleDefinition bellaforte;
    bellaforte.name = "BELLAFORTE";

    for (const char* file : { "KorvelTaldorDeviceComponentConf.xml", "KorvelCabrelonDeviceComponentConf.xml" })
    {
        XmlNode devices;
        if (! parseFile (folder + file, devices))
            return 1;

        bool failed = false;
        devices.visit ([&] (const XmlNode& node)
        {
            if (node.name == "DEFINITION" && node.get ("PROCESSOR") == "BELLAFORTE" && bellaforte.description.empty())
                bellaforte.description = node.get ("DESC", bellaforte.name);

            const std::string panel = node.get ("HW_PANEL_NAME");
            const std::string child = node.get ("CHILD");
            if (failed || node.name != "DEFINITION" || panel.empty() || child.empty())
                return;

            auto& schematic = templates[child];
            if (schematic == nullptr)
            {
                schematic = std::make_unique<XmlNode>();
                if (! parseFile (folder + resourceFileName (child), *schematic))
                {
                    failed = true;
                    return;
                }
            }

            auto& panelModules = hardwarePanels[panel];
            panelModules.insert (3);    // the mic/line input module
            for (const char* tag : { "HW_COMP", "CPU_COMP" })
                for (const int id : templateModules (*schematic, tag))
                    panelModules.insert (id);

            const auto secondCore = templateModules (*schematic, "SYS_COMP_CORE2");
            auto& system = secondCore.empty() ? cabrelonSystem : taldorSystem;
            for (const int id : templateModules (*schematic, "SYS_COMP"))
                system.insert (id);
            for (const int id : secondCore)
                system.insert (id);
        });
        if (failed)
            return 1;
    }

    auto pageOf = [&] (const std::string& pageName, const std::set<int>& ids) -> bool
    {
        std::vector<const ModuleDefinition*> parts;
        for (const int id : ids)
        {
            const auto found = dspModules.find (id);
            if (found == dspModules.end())
            {
                std::fprintf (stderr, "korvel_page_layout_generator: page %s names module %d, which no table defines\n",
                              pageName.c_str(), id);
                return false;
            }
            if (! found->second.parameters.empty())
                parts.push_back (&found->second);
        }
        pages["Korvel_" + pageName + "_xml"] = makePage (pageName, parts);
        return true;
    };

    for (const auto& panel : hardwarePanels)
        if (! pageOf (panel.first, panel.second))
            return 1;
    if (! pageOf ("DeviceResource", cabrelonSystem) || ! pageOf ("TaldorDeviceResource", taldorSystem))
        return 1;
    if (bellaforte.description.empty())
        bellaforte.description = "Bellaforte DSP";
    pages["Korvel_" + bellaforte.name + "_xml"] = makePage (bellaforte.name, { &bellaforte });

    return writeSource (argv[2], pages) ? 0 : 1;
}
