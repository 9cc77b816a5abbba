#pragma once
// Calls from the engine and the files up to the main window, which installs them at
// start; tests install recorders. Without an installed hook they do nothing.
#include <functional>

// The application-wide refresh after a change of data or definitions (codes 0 to 20;
// 3 = new data: the expressions are compiled and every page recomputed).
void WMMesMaj(int typeMaj);
using TmajGenerale = std::function<void(int typeMaj)>;
// Installs the refresh (an empty function: none) and returns the one it replaces.
TmajGenerale InstalleMajGenerale(TmajGenerale maj);
