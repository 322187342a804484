// SPDX-License-Identifier: GPL-3.0-or-later
// The sketch window's words for every refusal the core gives.
#include "SketchReasons.h"
#include "sketch.h"

#include <QTest>

#include <cerrno>

using namespace frames;

// Checks the sentences inPersian() makes from a Refusal, which holds a reason, an optional part of
// the sketch and a list of text values. One test sweeps the reasons by number and asks only that
// each has usable words; the table compares whole sentences; the last adds the part that opens a
// sentence, once through a refusal thrown by validate(). Each test builds its own refusals, so
// their order does not matter.
class SketchReasonsTest : public QObject {
    Q_OBJECT
private slots:
    // Every reason is worded, with the values it names put in (the system's own words for a
    // file it cannot read or write pass as they are).
    void everyReasonHasPersianWords()
    {
        // Counts through the enum's numbers, so a reason numbered after FileTooLarge is not
        // reached until this bound moves.
        for (int r = 0; r <= int(Reason::FileTooLarge); ++r) {
            const Refusal refusal{
                Reason(r), Part{Element::Support, 7, Field::NormalY}, {"11", "joints", "13"}};
            const QString persian = inPersian(refusal);
            QVERIFY2(!persian.isEmpty(), qPrintable(QString::number(r)));
            // None of the three values holds a percent sign, so one found here comes from the
            // wording itself, such as a %1 left unfilled.
            QVERIFY2(!persian.contains(QStringLiteral("%")), qPrintable(persian));
            if (Reason(r) != Reason::System)
                QVERIFY2(persian != QString::fromStdString(inEnglish(refusal)),
                         qPrintable(persian));
        }
    }

    // Qt Test runs this first, by its _data suffix, then calls aFewSaidInFull() once for each row.
    void aFewSaidInFull_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("persian");
        // The value "joints" is not copied in but comes out as the Persian word, without isolates;
        // the number keeps its digits inside them.
        QTest::newRow("too many joints")
            << int(Reason::TooMany)
            << QStringList{QStringLiteral("100000"), QStringLiteral("joints")}
            << QStringLiteral(
                   "یک طرح بیش از \u2066100000\u2069 گره نمی‌گیرد.");
        QTest::newRow("a syntax error's place")
            << int(Reason::Syntax) << QStringList{QStringLiteral("3"), QStringLiteral("10")}
            << QStringLiteral(
                   "پرونده JSON نیست: خطای نگارشی در سطر \u20663\u2069، ستون \u206610\u2069.");
        QTest::newRow("two members on the same joints")
            << int(Reason::MembersSameJoints)
            << QStringList{QStringLiteral("0"), QStringLiteral("2")}
            << QStringLiteral(
                   "عضوهای \u20660\u2069 و \u20662\u2069 دو گره یکسان را به هم وصل می‌کنند.");
        QTest::newRow("a mistyped key")
            << int(Reason::UnknownKey)
            << QStringList{QStringLiteral("memberloads"), QStringLiteral("memberLoads")}
            << QStringLiteral("کلید «\u2066memberloads\u2069» شناخته نیست (آیا "
                              "«\u2066memberLoads\u2069» منظور بود؟).");
        // The second value is the key to suggest; with it empty, the bracketed question of the row
        // above is dropped.
        QTest::newRow("a key near none")
            << int(Reason::UnknownKey) << QStringList{QStringLiteral("title"), QString()}
            << QStringLiteral("کلید «\u2066title\u2069» شناخته نیست.");
        QTest::newRow("a key twice")
            << int(Reason::RepeatedKey) << QStringList{QStringLiteral("loads")}
            << QStringLiteral("کلید «\u2066loads\u2069» دو بار آمده است.");
        // The second value is the errno as decimal text. The macro is used because the numbers
        // differ between systems: ELOOP is 40 on Linux and 62 on macOS.
        QTest::newRow("a full disk, in Persian and the system's words")
            << int(Reason::System)
            << QStringList{QStringLiteral("No space left on device"), QString::number(ENOSPC)}
            << QStringLiteral("جایی روی دیسک نمانده است (\u2066No space left on "
                              "device\u2069)");
        QTest::newRow("links in a loop")
            << int(Reason::System)
            << QStringList{QStringLiteral("Too many levels of symbolic links"),
                           QString::number(ELOOP)}
            << QStringLiteral("پیوندهای نمادین بیش از اندازه پشت هم "
                              "آمده‌اند (\u2066Too many levels of symbolic links\u2069)");
        QTest::newRow("the system's words alone, where no number came with them")
            << int(Reason::System) << QStringList{QStringLiteral("Device not configured")}
            << QStringLiteral("\u2066Device not configured\u2069");
    }
    void aFewSaidInFull()
    {
        QFETCH(int, reason);
        QFETCH(QStringList, values);
        QFETCH(QString, persian);
        // With no part, the sentence starts at the reason's own words.
        Refusal refusal{Reason(reason), std::nullopt, {}};
        for (const QString &value : values)
            refusal.values.push_back(value.toStdString());
        QCOMPARE(inPersian(refusal), persian);
    }

    // A part of the file is named by its element, index and field, the index an island.
    void aPartIsNamed()
    {
        try {
            Sketch sketch;
            sketch.joints = {{0, 0}};
            sketch.supports = {{0, SupportType::Fixed}};
            validate(sketch);
            // Reached only if validate() accepts the fixed support; QFAIL records the failure and
            // returns, without throwing.
            QFAIL("valid");
        } catch (const SketchError &error) {
            QCOMPARE(
                inPersian(error.refusal),
                QStringLiteral(
                    "تکیه‌گاه \u20660\u2069: خرپا تکیه‌گاه گیردار ندارد (تکیه‌گاه "
                    "مفصلی بگذارید)."));
        }
        // A part with a field runs on into the sentence after a comma, while one without a field,
        // as in the next case, ends in a colon.
        const Refusal notWhole{Reason::NotWhole, Part{Element::Joint, 4, Field::X}, {}};
        QCOMPARE(inPersian(notWhole), QStringLiteral("گره \u20664\u2069، x عدد صحیح نیست."));
        const Refusal key{Reason::UnknownKey, Part{Element::Load, 0}, {"Y", "y"}};
        QCOMPARE(inPersian(key),
                 QStringLiteral("بار \u20660\u2069: کلید «\u2066Y\u2069» شناخته نیست "
                                "(آیا «\u2066y\u2069» منظور بود؟)."));
    }
};

// Makes a main() without an application object, which is enough for tests that only build and
// compare strings.
QTEST_APPLESS_MAIN(SketchReasonsTest)
#include "SketchReasons_test.moc"
