/*
 * Defines the program's single settings record, with its address zeroed.
 */
#include "app/settings/appsettings.h"

AppSettings::AppSettings() : address{0, 0, 0} {}

struct AppSettings AppSettings;
