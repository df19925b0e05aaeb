#pragma once

#include "XPageEditorTestSupport.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectScheduleContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectThirdPartyControlContainer.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectScheduleComponent.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectThirdPartyControlComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchedulerEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSM3rdPartyControlEditor.h"
#include "KorvelID/XDSPKorvelParameterID.h"
#include "KorvelUtility/KorvelGUIUtility/XTableCellComponents.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include <map>
#include <memory>
#include <tuple>

/*  What the tests of the site master's list editors and tables share: a project whose devices
    answer the module look-ups from tables the test fills (the look-ups themselves are the
    project's tests' business), schedules and 3rd-party entries made by the factory, the tables
    and editors shown in windows of the display, the cells of a row, an edit typed into a name
    cell by the real keyboard, and a recording resize listener. Message thread only. */
namespace XSiteListTest
{
    // Device project IDs answered with names, modules and parameter ranges set by the test.
    class XListTestProject : public XProjectContainer
    {
    public:
        struct XRange
        {
            double maximum, minimum;
            int maximumRaw, minimumRaw;
            String unit;
        };

        String XgetProjectDeviceModuleName (unsigned short device, unsigned short module) override
        {
            const auto found = modules.find ({ device, module });
            return found != modules.end() ? found->second : String();
        }

        String XgetProjectDeviceModuleParamName (unsigned short device, unsigned short module, unsigned char parameter) override
        {
            const auto found = parameters.find ({ device, module, parameter });
            return found != parameters.end() ? found->second : String();
        }

        void XgetProjectDeviceModuleParamRange (unsigned short device, unsigned short module, unsigned char parameter,
                                                double& maximum, double& minimum, int& maximumRaw, int& minimumRaw,
                                                String& unit) override
        {
            const auto found = ranges.find ({ device, module, parameter });
            if (found == ranges.end())
                return;
            maximum = found->second.maximum;
            minimum = found->second.minimum;
            maximumRaw = found->second.maximumRaw;
            minimumRaw = found->second.minimumRaw;
            unit = found->second.unit;
        }

        const String& XgetChildComponentName (unsigned short id) override
        {
            const auto found = devices.find (id);
            return found != devices.end() ? found->second : none;
        }

        std::map<unsigned short, String> devices;
        std::map<std::pair<unsigned short, unsigned short>, String> modules;
        std::map<std::tuple<unsigned short, unsigned short, unsigned char>, String> parameters;
        std::map<std::tuple<unsigned short, unsigned short, unsigned char>, XRange> ranges;
        const String none;
    };

    // Every size a table reports.
    class XRecordingResizeListener : public XEditorListResizedListener
    {
    public:
        void XlistResized (int width, int height) override    { sizes.add ({ width, height }); }
        Array<Point<int>> sizes;
    };

    // The address of a parameter of a Cabrelon processor.
    struct XAddress
    {
        unsigned short device;
        unsigned short module;
        unsigned char channel, aux, parameter;
    };

    class XSiteListFixture : public XPageEditorTest::XPageEditorFixture
    {
    protected:
        void TearDown() override
        {
            GuiTestSupport::closeModalComponents();
            tables.clear();
            XPageEditorTest::XPageEditorFixture::TearDown();
            thirdPartyList.reset();
            project.reset();
        }

        XListTestProject& xproject()
        {
            if (project == nullptr)
                project = std::make_unique<XListTestProject>();
            return *project;
        }

        XProjectScheduleContainer& xschedules()    { return *xproject().XgetProjectScheduleContainer(); }

        // A schedule made by the factory in the project's list.
        XProjectScheduleComponent& xaddSchedule (const String& name, uint16 preset, int64 start,
                                                 KorvelScheduleRecurringType type = KorvelScheduleOneTime, int64 end = 0)
        {
            auto& list = xschedules();
            auto* entry = dynamic_cast<XProjectScheduleComponent*> (
                XBaseObject::XcreateObject (XProjectScheduleComponent::C_objectID, dynamic_cast<XBaseObject*> (&list), nullptr));
            if (entry == nullptr)
                throw std::runtime_error ("no schedule made");
            entry->XsetName (name);
            entry->XsetPresetID (preset);
            entry->XsetDateTime (start);
            entry->XsetRecurringType (type);
            entry->XsetEndDateTime (end != 0 ? end : start);
            list.XaddChild (entry);
            return *entry;
        }

        // The project's 3rd-party list (made by the factory under the project).
        XProjectThirdPartyControlContainer& xcontrols()
        {
            if (thirdPartyList == nullptr)
                thirdPartyList.reset (dynamic_cast<XProjectThirdPartyControlContainer*> (
                    XBaseObject::XcreateObject (XProjectThirdPartyControlContainer::C_objectID, &xproject(), nullptr)));
            return *thirdPartyList;
        }

        static void xsetAddress (XDSPKorvelParameterID& id, const XAddress& a)
        {
            id.XsetDSPDeviceType (KorvelDSPTypeCabrelon);
            id.XsetDeviceProjectPermID (a.device);
            id.XsetModulePermID (a.module);
            // Addresses compare equal only with a module definition name.
            id.XsetModuleDefinitionName ("MODULE_" + String (a.module));
            id.XsetDSPChannelID (a.channel);
            id.XsetDSPAuxID (a.aux);
            id.XsetDSPParamID (a.parameter);
        }

        // A 3rd-party entry made by the factory in the project's list.
        XProjectThirdPartyControlComponent& xaddControl (const String& name, const XAddress& address)
        {
            auto& list = xcontrols();
            auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (
                XBaseObject::XcreateObject (XProjectThirdPartyControlComponent::C_objectID, dynamic_cast<XBaseObject*> (&list), nullptr));
            if (entry == nullptr)
                throw std::runtime_error ("no entry made");
            XDSPKorvelParameterID id;
            xsetAddress (id, address);
            entry->XsetParameterIDData (&id);
            entry->XsetName (name);
            list.XaddChild (entry);
            return *entry;
        }

        // A table of the test in a window of its own at the top left of the screen.
        template <typename Table>
        Table& xshowTable()
        {
            tables.push_back (std::make_unique<Table>());
            auto& table = static_cast<Table&> (*tables.back());
            auto& host = xwindow ({ 10, 10, 1060, 760 });
            host.addAndMakeVisible (table);
            return table;
        }

        // The editor the factory makes for a list, shown in a window of its own.
        template <typename Editor>
        Editor& xshowListEditor (XBaseContainer& list, Rectangle<int> area = { 10, 10, 1060, 760 })
        {
            return xshowEditorOf<Editor> (list, &xwindow (area));
        }

        // The cell component of a row and column, of the wanted kind; null when none.
        template <typename Cell>
        static Cell* xcell (TableListBox& table, int row, int column)
        {
            return dynamic_cast<Cell*> (table.getCellComponent (column, row));
        }

        // The user picks an item of a combo cell (popup menus take no click without a window
        // manager): the combo box tells its cell, then the deferred messages run.
        static void xchoose (XComboBoxTableComponent& cell, int itemID)
        {
            cell.XgetComboBox().setSelectedId (itemID, sendNotificationSync);
            GuiTestSupport::pumpMessages (40);
        }

        // Replaces a name cell's text through the real keyboard and presses Return.
        static bool xtypeName (XTextEditorTableComponent& cell, const String& text)
        {
            auto& editor = cell.XgetEditor();
            if (! xclick (editor.localPointToGlobal (editor.getLocalBounds().getCentre())) || ! GuiTestSupport::takeFocus (editor))
                return false;
            editor.selectAll();
            bool ok = GuiTestSupport::runXdotool ({ "type", "--delay", "5", text });
            GuiTestSupport::pumpMessages (40);
            ok = ok && GuiTestSupport::runXdotool ({ "key", "Return" });
            GuiTestSupport::pumpMessages (60);
            return ok;
        }

        // A real click on a table's button cell.
        static bool xpressCellButton (TableListBox& table, int row, int column)
        {
            auto* cell = xcell<XButtonTableComponent> (table, row, column);
            if (cell == nullptr)
                return false;
            auto* button = cell->XgetUIComponent();
            return xclick (button->localPointToGlobal (button->getLocalBounds().getCentre()));
        }

        // Local time of the machine, as the tables read and write it.
        static int64 xlocal (int year, int month, int day, int hour, int minute)
        {
            return Time (year, month - 1, day, hour, minute, 0, 0, true).toMilliseconds();
        }

        std::unique_ptr<XListTestProject> project;
        std::unique_ptr<XProjectThirdPartyControlContainer> thirdPartyList;
        std::vector<std::unique_ptr<Component>> tables;
    };
}
