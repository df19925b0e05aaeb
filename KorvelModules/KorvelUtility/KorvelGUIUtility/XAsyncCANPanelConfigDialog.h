#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XBaseDialog.h"

class XCANControllerContainer;
class XControlPanelCANContainer;

/*  Chooses the name, the layout type and the CAN bus ID of a CAN panel page when the page is
    created or edited. Shown in a modal window through XModalDialog; the page editor reads
    XgetResult when its dialog ID ends with 0. A bus ID that another page of the controller uses
    is refused, and so is Ok while no bus ID is free. */
class XAsyncCANPanelConfigDialog : public XBaseDialog,
                                   public Component,
                                   public Button::Listener,
                                   public TextEditor::Listener,
                                   public ComboBox::Listener,
                                   public XSingletonDialog<XAsyncCANPanelConfigDialog>
{
public:
    XAsyncCANPanelConfigDialog();
    ~XAsyncCANPanelConfigDialog() override;

    // The controller that holds the CAN panels, the panel being edited (null for a new one) and
    // the name a new panel starts with.
    void XsetupDialog (XCANControllerContainer* controller, XControlPanelCANContainer* panel, String& defaultName);

    void XgetResult (String& name, String& resourceName, unsigned char& busID) const;

    static constexpr int C_panelTypeCount = 3;
    static constexpr int C_busIDCount = 16;
    static constexpr int C_dialogWidth = 500;
    static constexpr int C_dialogHeight = 280;
    static const String C_PanelTypeName[C_panelTypeCount];
    static const String C_PanelTypeResourceName[C_panelTypeCount];

    // For tests and the owner's checks.
    ComboBox& XgetTypeList() noexcept     { return typeList; }
    ComboBox& XgetBusIDList() noexcept    { return busIDList; }
    TextEditor& XgetNameField() noexcept  { return nameField; }
    Button& XgetOkButton() noexcept       { return okButton; }
    Button& XgetCancelButton() noexcept   { return cancelButton; }

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button* button) override;
    void comboBoxChanged (ComboBox* box) override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;
    void textEditorFocusLost (TextEditor& editor) override;

private:
    void xtakeTypedName();
    void xbusIDChanged();

    ComboBox typeList;
    ComboBox busIDList;
    TextEditor nameField;
    TextButton okButton;
    TextButton cancelButton;
    XCANControllerContainer* canController = nullptr;
    XControlPanelCANContainer* canPanel = nullptr;
    String name;
    String resourceName;
    unsigned char busID = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XAsyncCANPanelConfigDialog)
};
