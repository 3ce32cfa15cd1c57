#pragma once

class QCoreApplication;
class QString;

// Puts the program's texts and Qt's own (its dialogs' buttons) into the user's language, as the
// system locale names it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). English, the language the texts are
// written in, needs nothing; a language without a translation stays English.
void InstallTranslations(QCoreApplication& application);

// A number with a fraction as the user's language writes it: "2.53" in English, "2,53" in German
// and Polish. With `decimals` places, or as few as it needs when that is negative ("25", "23.976").
// No thousands' separators: the seconds, frame rates and percentages shown never reach them, and a
// separator in "1,000.5" would read as a decimal comma to half the readers.
QString DecimalText(double value, int decimals = -1);
