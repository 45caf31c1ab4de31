#pragma once

#include <wx/string.h>

// The lock file that an office keeps beside a workbook it has open: ".~lock.<name>#".
wxString OfficeLockFilePath(const wxString& workbook);

// A private profile folder for one office, in the temporary folder and apart from the operator's
// own office profile, so that two programs or two engines never meet. It is seeded so that the
// office skips its first-start graphics test, shows no tips, and reads typed numbers under a
// fixed locale whatever the machine's. Removed with the object.
class OfficeProfile
{
public:
    OfficeProfile() = default;
    ~OfficeProfile();

    OfficeProfile(const OfficeProfile&) = delete;
    OfficeProfile& operator=(const OfficeProfile&) = delete;

    // Makes the folder the first time; later calls keep it. programFolder holds the office
    // program, whose version the seed names; locale is a language tag such as "de-DE".
    bool Create(const wxString& programFolder, const wxString& locale);
    // The folder as the URL that the office takes and writes into its lock files.
    wxString Url() const;
    // Removes the lock file beside workbook when this profile's office wrote it: an office that
    // was killed leaves its lock files behind, and they would keep the workbook from opening.
    void RemoveLockFileOf(const wxString& workbook) const;

private:
    wxString folder;
};
