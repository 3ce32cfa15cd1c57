#pragma once

#include <QString>

// The desktop's folders for what a program keeps between runs, with Zarvio's own folder in each:
// $XDG_CONFIG_HOME/zarvio for the settings and $XDG_STATE_HOME/zarvio for what was played (where
// each movie was left, the recent files). A variable that is unset, empty or not an absolute path
// gives the desktop's default under $HOME (~/.config, ~/.local/state).
QString ConfigFolder();
QString StateFolder();
