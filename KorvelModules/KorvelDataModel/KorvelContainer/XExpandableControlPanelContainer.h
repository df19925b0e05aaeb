#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"

class XCompilableComponent;
class XExpandableComponent;

/*  The control panel of one DSP or control-logic module in the designer: a template page drawn
    once, for one channel, that the page multiplies for the channel counts of the module it is
    shown for. A template element marked per input, output, frequency band or card channel
    becomes one copy per cell of its grid, each bound to its own channel; labels take the
    channels' names, and controls whose range follows the channel count get their maximum
    raised. Expanding again for other figures first removes the copies of the last expansion,
    so the page follows a module whose channel count changes.

    The page is attached to its module as its parent object without being the module's child;
    it holds the modules it was expanded for without owning them. */
class XExpandableControlPanelContainer : public XControlPanelContainer
{
public:
    XExpandableControlPanelContainer() = default;
    ~XExpandableControlPanelContainer() override = default;

    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;

    // Multiplies the templates for the module's figures (see the class comment). Either name
    // list may be absent, and so may an entry; `physicalInputs` and `physicalOutputs` are the
    // module's physical connection counts, -1 when the caller has none. Always true.
    bool XexpandMultiChannelControlElements (int inputCount, int outputCount, int bandCount, int channelOffset,
                                             const Array<String*>* inputNames, const Array<String*>* outputNames,
                                             int physicalInputs, int physicalOutputs,
                                             Array<XCompilableComponent*>& modules);
    // The same for name lists as a module gives them (its point labels); the names are copied.
    bool XexpandMultiChannelControlElements (int inputCount, int outputCount, int bandCount, int channelOffset,
                                             const Array<const String*>* inputNames, const Array<const String*>* outputNames,
                                             int physicalInputs, int physicalOutputs,
                                             Array<XCompilableComponent*>& modules);

    // Makes `parent` (the module) the page's parent object without adding the page to it.
    void XattachPanelToParent (XBaseObject* parent) noexcept    { xreParentObject (parent); }

    // Marks every module the page was expanded for modified (the page's content is part of them).
    void XsetAssociatedCompilableComponentModified();

    // The grid of one template never counts more rows or columns than a module has points;
    // larger figures are cut to it with a log line.
    static constexpr int C_maxChannelCount = 256;

    static const char* const C_elementTag;    // "EXPANABLE_PANEL"

private:
    // Whether a given name list equals the stored one: an absent or empty list equals only an
    // empty one, an absent entry only an empty text.
    bool xsameInputPointNames (const Array<String*>* names) const;
    bool xsameOutputPointNames (const Array<String*>* names) const;
    void xcopyInputPointNames (const Array<String*>* names);
    void xcopyOutputPointNames (const Array<String*>* names);

    // The associated module whose definition name is `definitionName`, with its device project
    // ID and component ID; none (both IDs 0) when no module has it.
    XCompilableComponent* xobtainCompilableModuleInfo (const String& definitionName, unsigned short& deviceProjectID,
                                                       unsigned short& componentID) const;

    void xremoveExpandedCopies();

    struct XExpansionFigures;
    void xexpandTemplate (XExpandableComponent& element, const XExpansionFigures& figures);

    static const XPanelKindValues C_kindValues;

    StringArray lastInputPointNames;
    StringArray lastOutputPointNames;
    Array<XCompilableComponent*> associatedModules;
    int lastInputCount = -1;
    int lastOutputCount = -1;
    int lastBandCount = -1;

    JUCE_LEAK_DETECTOR (XExpandableControlPanelContainer)
};
