#pragma once

#include "KorvelJuceHeader.h"
#include <gtest/gtest.h>

// Image files made by ImageMagick's convert for the tests of the image readers: the reference
// pictures come from a program that is not the one under test.
namespace XImageMagickTest
{
    // Runs convert with the arguments (bounded); true when it succeeded, a test failure with its
    // output otherwise.
    inline bool xconvert (const StringArray& arguments)
    {
        StringArray command { "convert" };
        command.addArray (arguments);
        ChildProcess process;
        if (! process.start (command, ChildProcess::wantStdOut | ChildProcess::wantStdErr))
        {
            ADD_FAILURE() << "cannot start convert";
            return false;
        }
        const String output = process.readAllProcessOutput();
        if (! process.waitForProcessToFinish (60000))
        {
            process.kill();
            ADD_FAILURE() << "convert did not finish: " << command.joinIntoString (" ");
            return false;
        }
        if (process.getExitCode() != 0)
        {
            ADD_FAILURE() << command.joinIntoString (" ") << ": " << output;
            return false;
        }
        return true;
    }

    // The image file `name` in the folder, made by convert from the arguments.
    inline File xmakeImage (const File& folder, const String& name, const StringArray& arguments)
    {
        const File file = folder.getChildFile (name);
        StringArray all (arguments);
        all.add (file.getFullPathName());
        EXPECT_TRUE (xconvert (all)) << name;
        return file;
    }
}
