#pragma once

#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"

namespace korveltest
{
    // The project's compile before it goes online, as the project editor panel calls it: the nine
    // arrays it fills, one entry a device in compile order, and the outputs that come with them.
    struct ProjectOnlineCheck
    {
        Array<XBaseDevice*> devices;
        Array<String> names, unitNames;
        Array<bool> mapped, online, selected, load, backup;
        Array<KorvelDSPNetlistModifiedType> modified;
        String backupMessage, message;
        bool backupAllowed = false;
        KorvelResultStatus status = KorvelResultStatusOK;
        bool result = false;

        // Runs the project's check into these fields (the message and the status go in as they
        // stand); gives its result.
        bool run (XProjectContainer& project)
        {
            result = project.XgoOnlinePreProcessingCheck (devices, names, mapped, unitNames, online, selected, modified, load,
                                                          backup, backupMessage, backupAllowed, message, status);
            return result;
        }

        // A fresh check of the project.
        static ProjectOnlineCheck of (XProjectContainer& project)
        {
            ProjectOnlineCheck check;
            check.run (project);
            return check;
        }
    };
}
