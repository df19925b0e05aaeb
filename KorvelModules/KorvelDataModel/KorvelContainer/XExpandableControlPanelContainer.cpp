/*
 * Multiplies a page drawn for one channel into the page of a module with many, and hands the
 * page's reading and writing to the panel base. An expansion first compares its counts and names
 * with those kept from the last one, then takes the old copies off the page and lets each
 * remaining template lay out its grid, with itself as the first cell and clones for the rest.
 * Afterwards it stores the figures and sizes the page. The order matters: a copy still present
 * when the templates are gathered would be multiplied too. Modules are held as bare pointers
 * between calls, so they must outlive their use here.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelControl/XControlGraphComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"
#include "KorvelUtility/XLogger.h"
#include <limits>

// Goes into C_kindValues, the one table that both writing and resource loading pass on, so the two
// sides agree on the spelling.
const char* const XExpandableControlPanelContainer::C_elementTag = "EXPANABLE_PANEL";

// The page has no page file of its own and accepts no pasted component (it keeps the container
// base's answer): only its tag and its log prefix count.
const XControlPanelContainer::XPanelKindValues XExpandableControlPanelContainer::C_kindValues {
    XExpandableControlPanelContainer::C_elementTag, KorvelXMLTypeNone, 0, "XExpandableControlPanelContainer"
};

namespace
{
    const char* const C_logPrefix = "XExpandableControlPanelContainer->XexpandMultiChannelControlElements: ";

    // Room left beyond the children when an expansion sizes the page.
    constexpr int C_pageMargin = 10;

    // Figures read from a template file are summed in 64 bits and cut to the int range, never wrapped.
    int xclampToInt (int64 value)
    {
        // The limits are widened to int64 so that the comparison is made before the cast. A sum of
        // 3000000000 comes out as 2147483647 instead of turning negative.
        return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(), value);
    }

    // Place of cell `index` along one axis: each step is the element's extent plus the gap. Origin
    // 20, extent 40 and gap 5 put cell 3 at 20 + 3 * 45 = 155. Index 0 gives the origin itself,
    // and a negative gap makes neighbours overlap.
    int xcellPosition (int origin, int index, int extent, int gap)
    {
        return xclampToInt ((int64) origin + (int64) index * ((int64) extent + (int64) gap));
    }

    // Highest value of a control that picks one of `count` channels, with `offset` as the value of
    // the first. Eight channels give 7 with offset 0 and 8 with offset 1.
    int xdynamicMaximum (int offset, int count)
    {
        return xclampToInt ((int64) offset + (int64) count - 1);
    }

    // Compares position by position and case-sensitively, so the same names in another order count
    // as a change and lead to a new expansion.
    bool xsameNames (const StringArray& stored, const Array<String*>* names)
    {
        if (names == nullptr || names->isEmpty())
            return stored.isEmpty();

        if (names->size() != stored.size())
            return false;

        for (int index = 0; index < names->size(); ++index)
        {
            const String* name = names->getUnchecked (index);
            if ((name != nullptr ? *name : String()) != stored[index])
                return false;
        }

        return true;
    }

    // A null entry is stored as an empty text instead of being left out, so each name keeps its
    // channel's index. The names are copied as text, so the caller's strings may go away after the
    // call.
    void xcopyNames (StringArray& stored, const Array<String*>* names)
    {
        stored.clear();
        if (names == nullptr)
            return;

        for (const String* name : *names)
            stored.add (name != nullptr ? *name : String());
    }
}

// The figures of one expansion, as each template reads them.
struct XExpandableControlPanelContainer::XExpansionFigures
{
    // The three counts arrive here already limited to 0 up to C_maxChannelCount; the grid loops
    // rely on that.
    int inputCount;
    int outputCount;
    int bandCount;
    // Borrowed from the caller for the length of one expansion, and null when no list was given.
    int channelOffset;
    const Array<String*>* inputNames;
    const Array<String*>* outputNames;
    // Passed on as given, without the limit. They are only compared with, never looped over, and a
    // value of 0 or less switches the comparison off.
    int physicalInputs;
    int physicalOutputs;
};

//==============================================================================
bool XExpandableControlPanelContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdatePanelXML (stream, first, second, third, C_kindValues);
}

bool XExpandableControlPanelContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xloadPanelXMLFromResource (resourceName, C_kindValues);
}

void XExpandableControlPanelContainer::XsetAssociatedCompilableComponentModified()
{
    // Covers the modules of the latest expansion call, including one that returned early because
    // its figures had not changed. Entries may be null.
    for (auto* module : associatedModules)
        if (module != nullptr)
            module->XpropagateParentModifiedState (true);
}

//==============================================================================
bool XExpandableControlPanelContainer::xsameInputPointNames (const Array<String*>* names) const
{
    return xsameNames (lastInputPointNames, names);
}

bool XExpandableControlPanelContainer::xsameOutputPointNames (const Array<String*>* names) const
{
    return xsameNames (lastOutputPointNames, names);
}

void XExpandableControlPanelContainer::xcopyInputPointNames (const Array<String*>* names)
{
    xcopyNames (lastInputPointNames, names);
}

void XExpandableControlPanelContainer::xcopyOutputPointNames (const Array<String*>* names)
{
    xcopyNames (lastOutputPointNames, names);
}

// The first module with the definition name wins when several share it. Both IDs are written on
// every path, so a caller never reads stale ones.
XCompilableComponent* XExpandableControlPanelContainer::xobtainCompilableModuleInfo (const String& definitionName,
                                                                                    unsigned short& deviceProjectID,
                                                                                    unsigned short& componentID) const
{
    for (auto* module : associatedModules)
    {
        if (module != nullptr && module->XgetModuleDefinitionName() == definitionName)
        {
            deviceProjectID = module->XgetAssociatedDeviceProjectID();
            componentID = module->XgetComponentID();
            return module;
        }
    }

    deviceProjectID = 0;
    componentID = 0;
    return nullptr;
}

//==============================================================================
bool XExpandableControlPanelContainer::XexpandMultiChannelControlElements (int inputCount, int outputCount, int bandCount,
                                                                          int channelOffset,
                                                                          const Array<String*>* inputNames,
                                                                          const Array<String*>* outputNames,
                                                                          int physicalInputs, int physicalOutputs,
                                                                          Array<XCompilableComponent*>& modules)
{
    // Taken over before the comparison below, so a call with unchanged figures still replaces the
    // module list.
    associatedModules = modules;

    // The stored counts start at -1, so a first call with counts of 0 or more cannot match and
    // does expand.
    if (inputCount == lastInputCount && outputCount == lastOutputCount && bandCount == lastBandCount
        && xsameInputPointNames (inputNames) && xsameOutputPointNames (outputNames))
        return true;

    // Has to come before the templates are gathered. From here on, the elements left on the page
    // are the ones that were not made by an expansion.
    xremoveExpandedCopies();

    // The figures come from a module, but the grid is bounded whatever they say; a count below
    // 0 counts as none.
    auto bounded = [] (int count, const char* what)
    {
        if (count > C_maxChannelCount)
        {
            XLogger::Xlog (XLogLevelError, String (C_logPrefix) + what + " count " + String (count) + " cut to "
                                               + String (C_maxChannelCount));
            // A count of 300 becomes 256 with a log line, while the value below 0 handled next
            // turns into 0 silently.
            return C_maxChannelCount;
        }
        return jmax (0, count);
    };

    const XExpansionFigures figures { bounded (inputCount, "input"), bounded (outputCount, "output"),
                                      bounded (bandCount, "frequency band"), channelOffset, inputNames, outputNames,
                                      physicalInputs, physicalOutputs };

    // A copy of the child list, because xexpandTemplate adds children to the page. Walking the
    // live list would run over an array that changes under the loop and would reach the fresh
    // copies.
    const Array<XBaseObject*> templates (XgetAllChildrenArray());
    for (auto* child : templates)
        if (auto* element = dynamic_cast<XExpandableComponent*> (child))
            xexpandTemplate (*element, figures);

    // The counts are stored as given, not as limited, because the next call compares its raw
    // counts with them. A module with 300 inputs is expanded for 256 and still matches when 300
    // comes in again.
    lastInputCount = inputCount;
    lastOutputCount = outputCount;
    lastBandCount = bandCount;
    xcopyInputPointNames (inputNames);
    xcopyOutputPointNames (outputNames);

    // Measured only after every template has placed its cells, so the page can grow for new copies
    // as well as shrink after old ones were removed.
    int width = 0;
    int height = 0;
    XdetermineMinimumContainerSize (width, height);
    XsetContainerSize (xclampToInt ((int64) width + C_pageMargin), xclampToInt ((int64) height + C_pageMargin));
    return true;
}

bool XExpandableControlPanelContainer::XexpandMultiChannelControlElements (int inputCount, int outputCount, int bandCount,
                                                                          int channelOffset,
                                                                          const Array<const String*>& inputNames,
                                                                          const Array<const String*>& outputNames,
                                                                          int physicalInputs, int physicalOutputs,
                                                                          Array<XCompilableComponent*>& modules)
{
    // Copies held for the call: the expansion keeps texts, never the pointers it was given.
    OwnedArray<String> inputCopies, outputCopies;
    Array<String*> inputList, outputList;
    auto copy = [] (const Array<const String*>& names, OwnedArray<String>& copies, Array<String*>& list)
    {
        // A null name stays a null entry in the list, so the names after it keep their channel
        // index.
        for (const String* name : names)
            list.add (name != nullptr ? copies.add (new String (*name)) : nullptr);
    };
    copy (inputNames, inputCopies, inputList);
    copy (outputNames, outputCopies, outputList);

    return XexpandMultiChannelControlElements (inputCount, outputCount, bandCount, channelOffset, &inputList, &outputList,
                                               physicalInputs, physicalOutputs, modules);
}

void XExpandableControlPanelContainer::xremoveExpandedCopies()
{
    // Works on a copy of the list, since each removal alters the page's own list during the walk.
    const Array<XBaseObject*> snapshot (XgetAllChildrenArray());
    for (auto* child : snapshot)
        if (auto* element = dynamic_cast<XExpandableComponent*> (child); element != nullptr && element->XisExpandedComponent())
            XremoveChild (child);

    // Done once after the last removal, not per child, so the order is settled before the
    // templates are expanded again.
    XreArrangeChildDisplayOrder();
}

// Expands one template in four steps: find its module, adjust its range and names, choose the
// grid, then fill the cells. The first two touch the template alone and therefore come before the
// loop that clones it. An element without any per-channel mark goes through the same loop as a
// single cell.
void XExpandableControlPanelContainer::xexpandTemplate (XExpandableComponent& element, const XExpansionFigures& figures)
{
    // Null for elements that are no controls, such as labels. They are still multiplied and
    // placed, but are bound to nothing.
    auto* templateControl = dynamic_cast<XControlBaseComponent*> (&element);

    // The module the template's control is bound to.
    XCompilableComponent* module = nullptr;
    unsigned short deviceProjectID = 0;
    unsigned short moduleID = 0;
    String moduleName;
    // This value stays when no module is found, so such a control is treated as one of this device
    // type, including the check of physical connections below.
    KorvelDSPType deviceType = KorvelDSPTypeCabrelon;

    if (templateControl != nullptr)
    {
        // A single module is taken whatever definition name the control carries. With several, the
        // control's definition name picks the one it belongs to.
        if (associatedModules.size() == 1)
        {
            module = associatedModules.getFirst();
            if (module != nullptr)
            {
                deviceProjectID = module->XgetAssociatedDeviceProjectID();
                moduleID = module->XgetComponentID();
                moduleName = module->XgetComponentName();
            }
        }
        else
        {
            module = xobtainCompilableModuleInfo (templateControl->XgetDSPParameterModDefName(), deviceProjectID, moduleID);
        }

        if (module != nullptr)
            deviceType = module->XgetDSPDeviceType();

        templateControl->XupdateKorvelDSPParameterDSPDeviceType (deviceType);
    }

    // Read once, before the loop, as the origin of the grid. Cell 0 lands exactly here, so the
    // template does not drift from one expansion to the next.
    int x0 = 0, y0 = 0, width = 0, height = 0;
    element.XgetComponentDimension (x0, y0, width, height);
    auto* parent = element.XgetParent();
    const KorvelObjectID objectID = element.XgetObjectID();
    const int xGap = element.XgetPerChannelXOffset();
    const int yGap = element.XgetPerChannelYOffset();

    const int inputCount = figures.inputCount;
    const int outputCount = figures.outputCount;
    const int bandCount = figures.bandCount;

    // A mark counts only when there is something to count. The output mark also accepts a module
    // with inputs but no outputs, whose columns then follow the inputs. The card mark has no
    // count, so alone it gives a single cell that still goes through the per-channel steps.
    const bool perInput = element.XisControlPerInputChannel() && inputCount > 0;
    const bool perOutput = element.XIsControlPerOutputChannel() && (inputCount > 0 || outputCount > 0);
    const bool perBand = element.XIsControlPerFrequencyChannel() && bandCount > 0;
    const bool perCard = element.XisControlPerCardChannel();
    const bool useAux = templateControl != nullptr && templateControl->XIsUseAux()
                        && (inputCount > 0 || outputCount > 0 || bandCount > 0);

    // The range follows the count, first matching rule only.
    if (element.XisDynamicInputMax() && inputCount > 0)
    {
        if (templateControl != nullptr)
            templateControl->XsetUIRawMaxValue (xdynamicMaximum (element.XgetDynamicMaxOffset(), inputCount));
        // The names follow only inside the branch whose range rule applied. The list may be null
        // here.
        if (element.XisDynamicInputLabel())
            element.XsetDynamicDisplayNames (figures.inputNames);
    }
    else if (element.XisDynamicOutputMax() && outputCount > 0)
    {
        if (templateControl != nullptr)
            templateControl->XsetUIRawMaxValue (xdynamicMaximum (element.XgetDynamicMaxOffset(), outputCount));
        if (element.XisDynamicOutputLabel())
            element.XsetDynamicDisplayNames (figures.outputNames);
    }
    else if (element.XisDynamicFrequencyMax() && bandCount > 0 && templateControl != nullptr)
    {
        templateControl->XsetUIRawMaxValue (xdynamicMaximum (element.XgetDynamicMaxOffset(), bandCount));
    }

    // The grid: rows by columns, and whether the rows run down the page.
    const bool vertical = element.XisPerChannelVertical();
    // The first matching case decides: an element marked for inputs, outputs and bands gets inputs
    // by outputs, and the bands add no cells. Four inputs and two outputs give 4 rows by 2
    // columns, so 8 cells of which 7 are copies.
    int rows = 1;
    int columns = 1;
    // A grid with one direction should run down the page when marked vertical, whether its count
    // sits in the rows or in the columns. Inputs alone fill rows and keep the flag; outputs or
    // bands alone fill columns, so the flag is turned round for them.
    bool rowsDown = vertical;

    if (perInput && perOutput)          { rows = inputCount; columns = outputCount; }
    else if (perInput && perBand)       { rows = inputCount; columns = bandCount; }
    else if (perInput)                  { rows = inputCount; }
    else if (perOutput)                 { columns = outputCount > 0 ? outputCount : inputCount; rowsDown = ! vertical; }
    else if (perBand)                   { columns = bandCount; rowsDown = ! vertical; }
    else if (perCard)                   { rowsDown = ! vertical; }

    const bool perChannel = perInput || perOutput || perBand || perCard;
    // Stays false until one cell has run to the end of the loop body, so the template is dealt
    // with before any copy is made.
    bool firstCellDone = false;

    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            // The first cell is the template itself; every further one a copy of it.
            XExpandableComponent* cell = &element;
            // Owns the copy until the page takes it, so a copy given up halfway is deleted when
            // the pass ends.
            std::unique_ptr<XBaseObject> copy;

            if (firstCellDone)
            {
                copy.reset (XBaseObject::XcreateObject (objectID, parent, nullptr));
                cell = dynamic_cast<XExpandableComponent*> (copy.get());
                if (cell == nullptr)
                {
                    XLogger::Xlog (XLogLevelError, String (C_logPrefix) + "Error creating object, skipping this object");
                    continue;
                }

                // The clone comes first and the cell's own values after it, so nothing taken over
                // from the template replaces them.
                element.XobjectClone (cell, true);
                cell->XsetComponentID (0);
                cell->XsetDisplayOrder (-1);
                // The mark xremoveExpandedCopies looks for. Without it the copy would survive the
                // next expansion and be multiplied as a template.
                cell->XsetExpandedComponent();
            }

            auto* control = dynamic_cast<XControlBaseComponent*> (cell);

            if (auto* label = dynamic_cast<XDrawingLabelComponent*> (cell))
                label->XsubstitudeDynamicLabel (columns, row, column, figures.inputNames, figures.outputNames);
            else if (auto* graph = dynamic_cast<XControlGraphComponent*> (cell))
                graph->XsetNumberOfFrequencyBand ((unsigned char) bandCount);

            if (control != nullptr)
            {
                control->XsetDSPParameterModuleID (moduleID);
                control->XsetDSPParameterDeviceProjectID (deviceProjectID);
                control->XsetAWDSPParameterModuleName (moduleName);
            }

            if (perChannel)
            {
                if (deviceType == KorvelDSPTypeCabrelon && control != nullptr)
                {
                    // Cells beyond the physical connections are disabled online. With 8 inputs of
                    // which 4 are physical, rows 4 to 7 are disabled and rows 0 to 3 enabled.
                    // Equal counts disable nothing.
                    const bool missingInput = figures.physicalInputs > 0 && inputCount != figures.physicalInputs
                                              && row >= figures.physicalInputs;
                    const bool missingOutput = figures.physicalOutputs > 0 && outputCount != figures.physicalOutputs
                                               && column >= figures.physicalOutputs;
                    control->XsetOnlineControlDisabled (missingInput || missingOutput);
                }

                // A control of several parameters cannot be split per channel: it stays one element.
                if (templateControl != nullptr && templateControl->XgetNumberOfDSPParameters() > 1)
                {
                    // The jump leaves firstCellDone false, so each later pass meets the template
                    // again and no copy is created. The message is logged once per cell.
                    XLogger::Xlog (XLogLevelError, String (C_logPrefix) + "Cannot expand object with more than 1 DSP parameters");
                    continue;
                }

                // With origin 10, 10, size 40 by 20 and gaps 5 and 10, the cell in row 1, column 2
                // goes to x = 10 + 2 * 45 = 100, y = 10 + 1 * 30 = 40 when rows run down, and to x
                // = 55, y = 70 otherwise.
                if (rowsDown)
                    cell->XsetComponentPosition (xcellPosition (x0, column, width, xGap), xcellPosition (y0, row, height, yGap));
                else
                    cell->XsetComponentPosition (xcellPosition (x0, row, width, xGap), xcellPosition (y0, column, height, yGap));

                if (control != nullptr)
                {
                    if (! useAux)
                    {
                        // Numbers the cells row by row. In a grid with 2 columns, row 2, column 1
                        // is 2 * 2 + 1 = 5, and a channelOffset of 8 makes it 13.
                        const int channel = row * columns + column + figures.channelOffset;
                        control->XsetDSPParameterChannelID ((unsigned char) channel);
                        control->XsetAWDSPParameterOffset (channel);
                    }
                    else if (perBand && ! perInput && ! perOutput)
                    {
                        // Bands alone run along the columns, so the column is the aux index and
                        // the channel ID is left as the template has it.
                        control->XsetDSPParameterAuxID ((unsigned char) column);
                        control->XsetAWDSPParameterOffset (column);
                    }
                    else if (perOutput && ! perInput && ! perBand)
                    {
                        // For outputs alone only the aux ID changes from cell to cell; the channel
                        // ID and the offset are left alone.
                        control->XsetDSPParameterAuxID ((unsigned char) column);
                    }
                    else
                    {
                        // The remaining cases keep row and column apart instead of folding them
                        // into one number: row 2, column 1 becomes channel 2 with aux 1.
                        control->XsetDSPParameterChannelID ((unsigned char) row);
                        control->XsetAWDSPParameterOffset (row);
                        control->XsetDSPParameterAuxID ((unsigned char) column);
                    }

                    // Must follow the module, channel and aux settings above, so that the hash is
                    // made from the cell's final values.
                    control->XregenerateDSPParamHash();
                }

                // Only copies are added, since the template is already a child. The page takes
                // over the pointer, and the copy is positioned and bound by then.
                if (copy != nullptr)
                    XaddChild (copy.release());
            }
            else if (control != nullptr && control->XgetDSPDeviceType() == KorvelDSPTypeCabrelon
                     && figures.physicalOutputs > 0)
            {
                // An element that is not multiplied is judged by its own channel ID. With 8
                // outputs of which 4 are physical, channel 5 is disabled and channel 3 is not; ID
                // 255 is exempt.
                const unsigned char channel = control->XgetDSPParameterChannelID();
                control->XsetOnlineControlDisabled (outputCount != figures.physicalOutputs && channel != 255
                                                    && channel >= figures.physicalOutputs);
            }

            firstCellDone = true;
            // Comes last, once the cell is bound and a copy has joined the page. The module is
            // null when none matched the control.
            if (control != nullptr)
                control->XconnectOfflineDataValueMode (module);
        }
    }
}
