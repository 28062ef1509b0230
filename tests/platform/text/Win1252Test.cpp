/*
 * Converts text to and from Windows-1252 bytes, lists the characters that code page cannot hold,
 * and sorts texts by their stored bytes. The conversion is lossy outside the code page, so the
 * list of unstorable characters is what tells a caller what would be lost.
 */
#include "platform/text/Win1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Win1252, CodePageCharactersRoundTrip) {
    // The literal after \x93 is split because a hex escape takes every hex digit that follows, and
    // the c of "comillas" is one.
    struct Case {
        const char* utf8;
        QByteArray bytes;
    } cases[] = {
        {"Año", QByteArray("A\xf1o")},
        {"€", QByteArray("\x80")},
        {"“comillas”", QByteArray("\x93"
                                  "comillas\x94")},
        {"ÁÉÍÓÚáéíóúÜüÑñ¿¡", QByteArray("\xc1\xc9\xcd\xd3\xda\xe1\xe9\xed\xf3\xfa\xdc\xfc\xd1\xf1\xbf\xa1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const QString s = QString::fromUtf8(c.utf8);
        EXPECT_EQ(text::toWin1252(s), c.bytes);
        EXPECT_EQ(text::fromWin1252(c.bytes), s);
    }
}

TEST(Win1252, OutsideTheCodePageBecomesQuestionMark) {
    // The emoji is two UTF-16 units but gives a single question mark, so surrogate pairs are
    // converted as one character.
    EXPECT_EQ(text::toWin1252(QString::fromUtf8("a\u4e2db\U0001F600c")), QByteArray("a?b?c"));
}

TEST(Win1252, UnstorableCharactersAreNamedOnceEachAndWhole) {
    struct Case {
        const char* utf8;
        QStringList expected;
    } cases[] = {
        {"Año “€” ¿? ŠŽ", {}},
        {"a\u4e2db\U0001F600c\u4e2d", {QString::fromUtf8("\u4e2d"), QString::fromUtf8("\U0001F600")}},
        {"\u2192 \u03a9 \u2603",
         {QString::fromUtf8("\u2192"), QString::fromUtf8("\u03a9"), QString::fromUtf8("\u2603")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(text::unstorableCharacters(QString::fromUtf8(c.utf8)), c.expected);
    }
    // Half a pair has no partner to join, so it is reported as it stands.
    const QString loneSurrogate(1, QChar(0xD83D));
    EXPECT_EQ(text::unstorableCharacters(loneSurrogate), QStringList{loneSurrogate});
}

// The order ORDER BY gives a code column: bytes of the code page, trailing blanks not counted, so
// that a byte below the blank sorts a longer code first.
TEST(Win1252, TextsSortAsTheDatabasesSortThem) {
    // Tab (0x09) is below the blank (0x20), so "A\t" comes before "A"; "A " and "A" compare equal
    // and stay in input order.
    std::vector<QString> codigos{QStringLiteral("b"),  QStringLiteral("A!"),  QStringLiteral("Ñ"),
                                 QStringLiteral("A "), QStringLiteral("A\t"), QStringLiteral("A"),
                                 QStringLiteral("B"),  QStringLiteral("A10"), QStringLiteral("A9")};
    text::sortAsStored(codigos, [](const QString& c) { return c; });
    EXPECT_EQ(codigos, (std::vector<QString>{QStringLiteral("A\t"), QStringLiteral("A "), QStringLiteral("A"),
                                             QStringLiteral("A!"), QStringLiteral("A10"), QStringLiteral("A9"),
                                             QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("Ñ")}))
        << "equal texts keep their order";
}

} // namespace
