#pragma once

#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupScreen.h"
#include "KorvelDataModel/KorvelDevice/XDanteConnectionListener.h"

/*  The first page of the Dante setup dialogs: the Dante unit's name and identity as the unit
    reports them, a rename, the unit's identify request and a soft reset of its Dante module.
    Serving the built-in Dante module of another device (`standAlone` false) the name is fixed
    and the soft reset is not offered.

    Requests go through the live detail device; what the user is told follows the unit's answer:
    a refused request is reported as not supported, never as sent. Message thread only. */
class XDanteDeviceSetupGeneralScreen : public XDanteDeviceSetupScreen,
                                       public XDanteDetailListener,
                                       public TextEditor::Listener
{
public:
    XDanteDeviceSetupGeneralScreen();
    ~XDanteDeviceSetupGeneralScreen() override;

    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standAlone) override;
    // Leaves a rename in progress as it is: the next activation ends it.
    void XdeActivateScreen() override;
    void changeListenerCallback (ChangeBroadcaster* source) override;
    void buttonClicked (Button* button) override;
    void XdanteDeviceDetailUpdatedHandler() override;
    void paint (Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (TextEditor& editor) override;
    void textEditorEscapeKeyPressed (TextEditor& editor) override;

    // Checks the edited name and, once the user confirms, hands it to the unit. True only when
    // the unit took it; editing ends either way.
    bool xapplyNameChange();
    // Ends editing and shows the unit's name again.
    void xcancelNameChange();

    enum XSection { nameSection, identitySection, resetSection, sectionCount };

    bool XisSectionShown (XSection section) const noexcept     { return sectionShown[section]; }
    int XgetSectionTop (XSection section) const noexcept       { return sectionTop[section]; }
    bool XisNameChangeAllowed() const noexcept                 { return nameChangeAllowed; }
    bool XisSoftResetAllowed() const noexcept                  { return softResetAllowed; }
    bool XisEditingName() const noexcept                       { return editing; }

    TextEditor& XgetNameEditor() noexcept                      { return nameEditor; }
    TextButton& XgetModifyButton() noexcept                    { return modifyButton; }
    TextButton& XgetCancelButton() noexcept                    { return cancelButton; }
    TextButton& XgetIdentifyButton() noexcept                  { return identifyButton; }
    TextButton& XgetSoftResetButton() noexcept                 { return softResetButton; }

    static constexpr int C_firstSectionTop = 10;
    static constexpr int C_nameAdvance = 65, C_identityAdvance = 240, C_resetAdvance = 65;
    static constexpr int C_nameBoxHeight = 55, C_identityBoxHeight = 230, C_resetBoxHeight = 55;
    static constexpr int C_groupX = 50;
    static constexpr int C_rowOffset = 20, C_rowPitch = 25;
    // The capability bit of a unit whose Dante module can be reset on its own.
    static constexpr unsigned int C_softResetCapability = 2;

private:
    void xstartNameEditing();
    void xendNameEditing();
    void xidentify();
    void xsoftReset();

    TextEditor nameEditor;
    TextButton modifyButton, cancelButton, identifyButton, softResetButton;

    bool sectionShown[sectionCount] {};
    int sectionTop[sectionCount] {};
    bool nameChangeAllowed = false;
    bool softResetAllowed = false;
    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceSetupGeneralScreen)
};
