// The translations as they are committed (resources/translations/*.ts): every text of the program
// translated, each translation keeping what the program fills in or reads from it, and naming no
// made-up address.
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

struct Message
{
    QString Context, Source, Translation;
    QStringList Forms; // the plural forms of a counted text, in place of the one translation
    bool Unfinished = false;
    qint64 Line = 0;
};

std::vector<Message> ReadMessages(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Message& message = messages.emplace_back();
            message.Context = context;
            message.Line = xml.lineNumber();
        } else if (xml.name() == QLatin1String("source") && !messages.empty()) {
            messages.back().Source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !messages.empty()) {
            Message& message = messages.back();
            message.Unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // A counted text has one form for each of the language's plural forms instead.
            while (xml.readNext() != QXmlStreamReader::EndElement && !xml.hasError()) {
                if (xml.isCharacters())
                    message.Translation += xml.text();
                else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    message.Forms << xml.readElementText();
            }
            if (!message.Forms.isEmpty())
                message.Translation.clear();
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ":" << xml.lineNumber() << ": "
                                 << xml.errorString().toStdString();
    return messages;
}

// What the program fills into a text or reads back from it: its %1, %2 and %n, and the tab that
// puts a key's name on the right of a menu entry.
QStringList FilledIn(const QString& text)
{
    QStringList found;
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    found.sort();
    found << QString(text.count(QLatin1Char('\t')), QLatin1Char('\t'));
    return found;
}

// Texts that read the same in the language: names, a word it has taken over, technical names.
const std::map<QString, QStringList> SameInTranslation = {
    {QStringLiteral("de"),
     {QStringLiteral("Zarvio - %1"), QStringLiteral("Info"), QStringLiteral("Position"),
      QStringLiteral("Unicode (UTF-8)"), QStringLiteral("ms"), QStringLiteral("Pause"),
      QStringLiteral("Information"), QStringLiteral("Info (I)")}},
    {QStringLiteral("pl"),
     {QStringLiteral("Zarvio - %1"), QStringLiteral("Unicode (UTF-8)"),
      QStringLiteral("Unicode (UTF-16 little endian)"), QStringLiteral("Unicode (UTF-16 big endian)"),
      QStringLiteral("ms"), QStringLiteral("%1%")}},
};

TEST(Translations, EveryTextIsTranslatedKeepingWhatTheProgramFillsIn)
{
    for (const auto& [language, same] : SameInTranslation) {
        const std::vector<Message> messages = ReadMessages(
            QStringLiteral(ZARVIO_TRANSLATIONS_FOLDER "/zarvio_") + language + QStringLiteral(".ts"));
        ASSERT_GT(messages.size(), 100u) << language.toStdString();
        for (const Message& message : messages) {
            SCOPED_TRACE(language.toStdString() + ".ts, line " + std::to_string(message.Line) + ": " +
                         message.Source.toStdString());
            EXPECT_FALSE(message.Unfinished);
            const QStringList translations =
                message.Forms.isEmpty() ? QStringList{message.Translation} : message.Forms;
            for (const QString& translation : translations) {
                EXPECT_FALSE(translation.trimmed().isEmpty());
                EXPECT_EQ(FilledIn(translation), FilledIn(message.Source)) << translation.toStdString();
                if (translation == message.Source) {
                    EXPECT_TRUE(same.contains(message.Source)) << "left in English";
                }
                static const QRegularExpression madeUp(QStringLiteral("example\\.(org|com|net)"));
                EXPECT_FALSE(translation.contains(madeUp)) << translation.toStdString();
            }
        }
    }
}

} // namespace
