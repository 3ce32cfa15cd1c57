#pragma once

class QCoreApplication;

// Puts the program's texts and Qt's own (its dialogs' buttons) into the user's language, as the
// system locale names it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). English, the language the texts are
// written in, needs nothing; a language without a translation stays English.
void InstallTranslations(QCoreApplication& application);
