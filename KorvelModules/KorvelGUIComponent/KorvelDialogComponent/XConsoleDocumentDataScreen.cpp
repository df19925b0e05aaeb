#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDocumentDataScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelUtility/XLabelText.h"

XConsoleDocumentDataScreen::XConsoleDocumentDataScreen()
{
    static constexpr int labelIDs[fieldCount] = { 403, 404, 401, 405, 406, 407, 408, 409 };
    for (int i = 0; i < fieldCount; ++i)
    {
        auto& label = labels[i];
        label.setText (XLabelText::XgetLabel (labelIDs[i]), dontSendNotification);
        label.setJustificationType (Justification::centredRight);
        label.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        label.setColour (Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setInterceptsMouseClicks (false, false);

        auto& editor = editors[i];
        editor.setFont (Font (XLookAndFeel::C_fontSizeLarge));
        editor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        editor.setColour (TextEditor::textColourId, Colours::black);
        if (i == companyAddress || i == notes)
        {
            editor.setMultiLine (true);
            editor.setReturnKeyStartsNewLine (true);
        }
        addChildComponent (label);
        addChildComponent (editor);
    }
    setSize (500, 400);
}

String XConsoleDocumentDataScreen::xmodelValue (int field) const
{
    switch (field)
    {
        case companyName:     return project->XgetProjectCompanyName();
        case companyAddress:  return project->XgetProjectCompanyAddress();
        case author:          return project->XgetProjectAuthor();
        case description:     return project->XgetProjectDescription();
        case notes:           return project->XgetProjectNote();
        case documentName:    return document->XgetDocumentTitle();
        case documentNumber:  return document->XgetDocumentNumber();
        case documentDate:    return document->XgetDocumentModifiedDate();
        default:              return {};
    }
}

void XConsoleDocumentDataScreen::xsetModelValue (int field, const String& text)
{
    switch (field)
    {
        case companyName:     project->XsetProjectCompanyName (text); break;
        case companyAddress:  project->XsetProjectCompanyAddress (text); break;
        case author:          project->XsetProjectAuthor (text); break;
        case description:     project->XsetProjectDescription (text); break;
        case notes:           project->XsetProjectNote (text); break;
        case documentName:    document->XsetDocumentTitle (text); break;
        case documentNumber:  document->XsetDocumentNumber (text); break;
        case documentDate:    document->XsetDocumentModifiedDate (text); break;
        default:              break;
    }
}

void XConsoleDocumentDataScreen::XactivateScreen (XProjectContainer* projectToEdit, XDocumentContainer* documentToEdit)
{
    project = projectToEdit;
    document = documentToEdit;

    int height = 0;
    if (project != nullptr)
    {
        projectTop = 10;
        height += 285;
    }
    if (document != nullptr)
    {
        documentTop = project != nullptr ? 295 : 10;
        height += 125;
    }

    for (int i = 0; i < fieldCount; ++i)
    {
        const bool shown = xisProjectField (i) ? project != nullptr : document != nullptr;
        labels[i].setVisible (shown);
        editors[i].setVisible (shown);
        editors[i].setText (shown ? xmodelValue (i) : String(), false);
    }

    setSize (getWidth(), height);
    resized();
    repaint();
}

void XConsoleDocumentDataScreen::XdeActivateScreen()
{
    project = nullptr;
    document = nullptr;
}

void XConsoleDocumentDataScreen::XacceptScreen()
{
    bool changed = false;
    auto takeFields = [this, &changed] (int first, int last)
    {
        for (int i = first; i <= last; ++i)
        {
            const auto text = editors[i].getText();
            if (text != xmodelValue (i))
            {
                xsetModelValue (i, text);
                changed = true;
            }
        }
    };

    if (project != nullptr)
    {
        takeFields (companyName, notes);
        if (changed)
            project->XpropagateParentModifiedState (true);
    }
    if (document != nullptr)
    {
        takeFields (documentName, documentDate);
        if (changed)
            document->XpropagateParentModifiedState (true);
    }
}

void XConsoleDocumentDataScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    auto group = [&g, w = getWidth()] (int top, int height, int titleLabel)
    {
        XConsoleDialogLayout::XpaintGroup (g, w, top, height, XLabelText::XgetLabel (titleLabel), 400);
    };
    if (project != nullptr)
        group (projectTop, C_projectGroupHeight, 410);
    if (document != nullptr)
        group (documentTop, C_documentGroupHeight, 394);
}

void XConsoleDocumentDataScreen::resized()
{
    const int editorWidth = getWidth() - 265;
    // Offset from the group's top and height of each field.
    static constexpr int offsets[fieldCount] = { 20, 45, 120, 145, 170, 20, 45, 70 };
    static constexpr int heights[fieldCount] = { 20, 70, 20, 20, 100, 20, 20, 20 };
    for (int i = 0; i < fieldCount; ++i)
    {
        const int y = (xisProjectField (i) ? projectTop : documentTop) + offsets[i];
        labels[i].setBounds (70, y, 120, heights[i]);
        editors[i].setBounds (195, y, editorWidth, heights[i]);
    }
}
