#pragma once

#include <vector>

#include <wx/string.h>

// The lock file that an office keeps beside a workbook it has open: ".~lock.<name>#".
wxString OfficeLockFilePath(const wxString& workbook);

// A private folder for one office, in the temporary folder (in /tmp when the pipes' paths in a
// folder there would be too long) and apart from the operator's own office profile, so that two
// programs or two engines never meet. Only this user may list or enter it, and it holds every file
// of the office: its profile, seeded so that the office skips its first-start graphics test, shows
// no tips, and reads typed numbers under a fixed locale whatever the machine's; its temporary
// folder; and its pipes. Removing the folder removes them all, also what a killed office left.
//
// Only the lock file beside its workbook lies outside: the folder is named after the program that
// made it ("kalvit-<pid>-<start>-XXXXXX") and records that workbook, so that its lock goes with
// the folder, and a later program of the same user removes what one that no longer runs left.
class OfficeProfile
{
public:
    OfficeProfile() = default;
    // Removes the folder with what it recorded.
    ~OfficeProfile();

    OfficeProfile(const OfficeProfile&) = delete;
    OfficeProfile& operator=(const OfficeProfile&) = delete;

    // Makes a fresh folder, removing the one made before. programFolder holds the office
    // program, whose version the seed names; locale is a language tag such as "de-DE".
    bool Create(const wxString& programFolder, const wxString& locale);
    // Empty before the first Create and after Remove.
    wxString Folder() const { return folder; }
    // The folder as the URL that the office takes and writes into its lock files.
    wxString Url() const;
    // The office's own temporary folder.
    wxString TempFolder() const;
    // The workbook that the office has open; empty for none.
    void RecordWorkbook(const wxString& path);
    // Removes the lock files beside the documents that this profile's office wrote: what an
    // office that was killed left. Only once it has ended.
    void RemoveLocksOf(const std::vector<wxString>& documents) const;
    // Removes the recorded workbook's lock file when this profile's office wrote it, and the
    // folder. Only once the office has ended: it would still use them.
    void Remove();

    // Removes the folders, with what they recorded, that this user's programs that no longer
    // run left in the temporary folders, older programs' folders ("kalvit-office-...") and
    // their sockets among them; those of running programs and of other users stay.
    static void RemoveLeftovers();
    // Removes the lock file beside workbook when an office of a program of this kind that no
    // longer runs on this machine wrote it for this user, with what is left of its profile: a
    // killed program's lock whose profile went (with the temporary folder at a restart, say).
    // A lock of a running program, of another office or of another user stays.
    static void RemoveStaleLock(const wxString& workbook);
    // Removes the temporary files beside workbook that this user's offices that no longer run
    // left there, killed while they saved it; those that a running office may still use and
    // those of other users stay.
    static void RemoveStaleTempFiles(const wxString& workbook);

private:
    bool WriteRecord() const;

    wxString folder;
    wxString workbook;
};
