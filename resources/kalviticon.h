#pragma once

#include <wx/icon.h>

// The program's window icon "aKalvit", compiled into the program (32 x 32, 16 colours).
wxIcon LoadKalvitIcon();
