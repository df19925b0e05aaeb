/*
 * Redirects the shared settings to a fresh temporary folder for as long as one XScopedDataFolder
 * object lives, and turns raw memory into byte vectors that can be compared. The object must exist
 * before an image reads or writes its cache, since the settings are global state.
 */
#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvelimagetest
{
    // A data folder of the test's own for the per-device cache files; the settings it changes
    // are put back afterwards.
    class XScopedDataFolder
    {
    public:
        XScopedDataFolder()
        {
            auto* settings = XSystemSetting::XgetInstance();
            savedFolder = settings->systemDataFolder;
            savedUserFolder = settings->userDataFolder;
            savedLogToFile = settings->LOG_TO_FILE;
            savedLogLevel = XLogger::C_CurrentLogLevel;
            // getNonexistentChildFile picks a name not yet in use, so a folder left by an aborted
            // run is not taken over.
            folder = File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("palvet-images", "");
            folder.createDirectory();
            settings->systemDataFolder = folder.getFullPathName();
            settings->userDataFolder = folder.getFullPathName();
            settings->LOG_TO_FILE = false;
            XLogger::C_CurrentLogLevel = XLogLevelInfo;
        }

        ~XScopedDataFolder()
        {
            auto* settings = XSystemSetting::XgetInstance();
            settings->systemDataFolder = savedFolder;
            settings->userDataFolder = savedUserFolder;
            settings->LOG_TO_FILE = savedLogToFile;
            XLogger::C_CurrentLogLevel = savedLogLevel;
            // Last step, so the settings no longer point at the folder when it goes.
            folder.deleteRecursively();
        }

        File file (const String& name) const { return folder.getChildFile (name); }

        MemoryBlock read (const String& name) const
        {
            // Stays empty if the file cannot be read, so a missing and an empty file look alike to
            // the caller.
            MemoryBlock block;
            file (name).loadFileAsData (block);
            return block;
        }

        void write (const String& name, const void* bytes, size_t count) const
        {
            // A failed assertion leaves only this function; the calling test runs on.
            ASSERT_TRUE (file (name).replaceWithData (bytes, count));
        }

        File folder;

    private:
        String savedFolder, savedUserFolder;
        bool savedLogToFile = false;
        int savedLogLevel = 0;
    };

    inline std::vector<unsigned char> Xbytes (const void* data, size_t count)
    {
        auto* p = static_cast<const unsigned char*> (data);
        return std::vector<unsigned char> (p, p + count);
    }
}
