#pragma once

// The command ids shared by the menu bar, the accelerator table, the tab pop-up menu and the
// series list's pop-up menu; every one of them reaches the main frame as a menu command. The
// values are fixed and small so that the pop-up menus and the menu bar agree on them.
enum MenuCommandId : int
{
    MenuNew = 1,
    MenuOpen = 2,
    MenuSave = 3,
    MenuExit = 10,
    MenuNewSeries = 11,
    MenuEditSeries = 12,
    MenuDynParamsSeries = 13,
    MenuSetDynParams = 14,
    MenuCalcBlock = 15,
    MenuRunCalcBlock = 16,
    MenuDeleteCalcBlock = 17,
    MenuRunSeries = 18,
    MenuDeleteSeries = 19,
    MenuParameters = 20,
    MenuCreateTab = 21,
    MenuDeleteTab = 22,
    MenuRenameTab = 23,
    MenuReadMe = 26,
    MenuInfo = 27,
    MenuAbout = 28,
};
