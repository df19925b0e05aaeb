#pragma once

// What a dialog screen (a child of a dialog with buttons of its own) asks of its dialog. What a
// dialog does with each action is its own affair; no screen sends 1 or 2.
enum KorvelDialogScreenAction : int
{
    KorvelDialogScreenActionAccept = 0,          // Ok or Return of a confirmation screen; close of the about screen
    KorvelDialogScreenActionCancel = 3,          // Cancel or Escape
    KorvelDialogScreenActionChoose = 4,          // choose or apply of a selection or network screen
    KorvelDialogScreenActionRowFirst = 5,        // first row action of a list screen
    KorvelDialogScreenActionRowSecond = 6,       // second row action of a list screen
    KorvelDialogScreenActionNewEntry = 7,        // new-entry button of a list screen
    KorvelDialogScreenActionHelp1 = 8,           // the four help buttons of the advanced settings screen
    KorvelDialogScreenActionHelp2 = 9,
    KorvelDialogScreenActionHelp3 = 10,
    KorvelDialogScreenActionHelp4 = 11,
    KorvelDialogScreenActionHelpReturn = 12,     // return button of the help screen
    KorvelDialogScreenActionConfirm = 13         // Ok or Return of the controller's confirmation screen
};

// Receives the actions of the screens a dialog hosts.
class XDialogScreenListener
{
public:
    virtual ~XDialogScreenListener() = default;

    virtual void XdialogScreenActionHandler (KorvelDialogScreenAction action) = 0;
};
