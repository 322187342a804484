// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchReasons.h"

#include "Dialogs.h"
#include "Texts.h"
#include "whole_file.h"

#include <QFile>

#include <cerrno>

namespace frames {
namespace {

// Turns a refusal, made of a reason code, string values and sometimes a part, into one Persian
// sentence, and writes files with failures told in the same words. inPersian prepares the part's
// name and reads values by position, then a switch on the reason picks the sentence; the helpers
// before it name parts, quote text from the file and word system errors. Numbers and text from the
// file are set apart from the Persian around them so that they keep their own reading direction.
// No state is kept between calls, as the static tables are constant. writtenOrSaid catches a
// SketchError and shows its refusal through inPersian.
QString partName(const Part &part)
{
    // Indexed by the numeric value of Element, so the order here must match the order of the
    // enumerators. An element added to the enum needs its name at the same position, or later
    // parts get the wrong name and the last one reads past the end.
    static const char16_t *const elements[] = {
        u"گره",        u"عضو",  u"تکیه‌گاه", u"مفصل",   u"بار",
        u"بار گسترده", u"سختی", u"گام شبکه",          u"ناجوری", u"خط تأثیر"};
    // Indexed by Field in the same way. The empty entry at 0 only holds the place, so that
    // position 1 is «x», 2 is «y» and so on.
    static const char16_t *const fields[] = {
        u"",      u"x",     u"y",    u"a",       u"b",  u"گره", u"مؤلفهٔ x نرمال", u"مؤلفهٔ y نرمال",
        u"m",     u"عضو",   u"w",    u"سو",      u"EA", u"EI",  u"نشست",          u"افزایش طول",
        u"انحنا", u"فاصله", u"مسیر", u"قطار بار"};
    QString name = QString::fromUtf16(elements[int(part.element)]);
    // The grid step goes without a number; the other elements carry their index.
    if (part.element != Element::Grid)
        name += u' ' + island(QString::number(part.index));
    // The field follows a Persian comma: «گره» with index 3 and the field «x» reads «گره 3، x».
    if (part.field != Field::None)
        name += QStringLiteral("، ") + QString::fromUtf16(fields[int(part.field)]);
    return name;
}

// A value as the file wrote it (a string without its JSON quotes), kept left to right within
// the sentence.
QString quoted(std::string value)
{
    // The size test matters because a lone quote character is both front and back at once. Only
    // the outer pair is removed, so "abc" in JSON quotes becomes abc, and escapes inside stay as
    // they were written.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // U+2066 opens a left-to-right isolate and U+2069 closes it. They sit inside the Persian
    // quotation marks, so the marks follow the sentence while a value such as -12.5 keeps its sign
    // in front.
    return QStringLiteral("«\u2066") + QString::fromStdString(value) + QStringLiteral("\u2069»");
}

// Gives the noun for an array's key in the file. The nouns stay singular because Persian puts a
// singular noun after a number.
QString plural(const std::string &what)
{
    if (what == "joints")
        return QStringLiteral("گره");
    if (what == "members")
        return QStringLiteral("عضو");
    if (what == "supports")
        return QStringLiteral("تکیه‌گاه");
    if (what == "loads")
        return QStringLiteral("بار");
    if (what == "memberLoads")
        return QStringLiteral("بار گسترده");
    if (what == "stiffness")
        return QStringLiteral("سختی");
    if (what == "misfits")
        return QStringLiteral("ناجوری");
    if (what == "influence")
        return QStringLiteral("خط تأثیر");
    // Whatever was not matched above is called a hinge, so a new kind of array needs its own
    // branch before this line.
    return QStringLiteral("مفصل");
}

// The system's reason in Persian, where it is one a user meets when opening or saving, with
// the system's own words beside it.
QString systemReason(const std::string &words, const std::string &number)
{
    // Matched by error number, since the system's words can differ between platforms and
    // languages. An error that is not listed is still reported, in the system's words alone.
    static const std::pair<int, const char16_t *> reasons[] = {
        {ENOSPC, u"جایی روی دیسک نمانده است"},
        {EDQUOT, u"سهمیهٔ دیسک شما پر شده است"},
        {ELOOP,
         u"پیوندهای نمادین بیش از اندازه پشت هم آمده‌اند"},
        {EACCES, u"اجازهٔ دسترسی به آن نیست"},
        {EPERM, u"این کار اجازه داده نشده است"},
        {ENOENT, u"چنین پرونده یا پوشه‌ای نیست"},
        {ENOTDIR, u"بخشی از مسیر پوشه نیست"},
        {EISDIR, u"این یک پوشه است"},
        {EROFS, u"سامانهٔ پرونده تنها خواندنی است"},
        {ENAMETOOLONG, u"نام پرونده بیش از اندازه بلند است"},
        {EIO, u"خطای ورودی و خروجی دیسک"},
        {EFBIG, u"پرونده بیش از اندازه بزرگ است"},
        {EMFILE, u"پرونده‌های باز بیش از اندازه‌اند"},
        {ENOMEM, u"حافظه کافی نیست"},
        {EBUSY, u"در دست کار دیگری است"},
    };
    // Isolated left to right because these words may end up in brackets after a Persian phrase.
    const QString system =
        QStringLiteral("\u2066") + QString::fromStdString(words) + QStringLiteral("\u2069");
    bool isNumber = false;
    // toInt leaves isNumber false for empty or non-numeric text, so a refusal without a number
    // skips every entry of the table and falls through to the plain words.
    const int code = QString::fromStdString(number).toInt(&isNumber);
    for (const auto &[error, persian] : reasons) {
        // On Linux, where ENOSPC is 28, the number "28" gives the Persian phrase for a full disk,
        // followed by the system's words in brackets.
        if (isNumber && code == error)
            return QString::fromUtf16(persian) + QStringLiteral(" (") + system + u')';
    }
    return system;
}

// A key as the file wrote it, prefixed by the part it is in, if any.
QString keyIn(const QString &part, const QString &key)
{
    // The key comes in already quoted. Without a part there is no leading colon either: the result
    // starts directly with the word for key.
    return (part.isEmpty() ? QString() : part + QStringLiteral(": ")) + QStringLiteral("کلید ") +
           key;
}

} // namespace

QString inPersian(const Refusal &refusal)
{
    // For values that are shown bare, such as numbers. A position past the end gives an empty
    // string instead of throwing, so a refusal with too few values still yields a sentence, with a
    // gap in it.
    const auto at = [&](std::size_t i) {
        return i < refusal.values.size() ? island(QString::fromStdString(refusal.values[i]))
                                         : QString();
    };
    // Built for each refusal before its reason is known, which does no harm because missing values
    // come out empty. Only the reasons about a spot in the text use it; for others the same two
    // positions mean something else, such as two joint numbers.
    const QString place = QStringLiteral("سطر %1، ستون %2").arg(at(0), at(1));
    const QString part = refusal.part ? partName(*refusal.part) : QString();
    // As at(), but for text taken from the file: JSON quotes are stripped and Persian quotation
    // marks put around it.
    const auto value = [&](std::size_t i) {
        return i < refusal.values.size() ? quoted(refusal.values[i]) : QString();
    };
    // There is no default case, so a compiler that warns about unhandled enumerators can point to
    // a Reason that has no sentence yet.
    switch (refusal.reason) {
    case Reason::Empty:
        return QStringLiteral("پرونده خالی است.");
    case Reason::NotUtf8:
        return QStringLiteral("متن پرونده UTF-8 درست نیست (%1).").arg(place);
    case Reason::TooDeep:
        return QStringLiteral(
                   "آرایه‌ها و شیءها بیش از اندازه تودرتو هستند (%1).")
            .arg(place);
    case Reason::EndsTooSoon:
        return QStringLiteral("پرونده زودتر از موعد تمام می‌شود (%1).")
            .arg(place);
    case Reason::Syntax:
        return QStringLiteral("پرونده JSON نیست: خطای نگارشی در %1.").arg(place);
    case Reason::Control:
        return QStringLiteral(
                   "نویسه‌ای کنترلی (مانند جهش یا سطر نو) درون یک رشته آمده "
                   "است (%1).")
            .arg(place);
    case Reason::Follows:
        return QStringLiteral("پس از طرح چیز دیگری آمده است (%1).").arg(place);
    case Reason::TopNotObject:
        return QStringLiteral("این پرونده طرح نیست: بالاترین سطح آن شیء نیست.");
    case Reason::NoFormat:
        return QStringLiteral("این پرونده طرح نیست: «format» ندارد.");
    case Reason::OtherFormat:
        return QStringLiteral("این پرونده طرح نیست: قالب آن %1 است، نه «frames-sketch».")
            .arg(value(0));
    case Reason::NoVersion:
        return QStringLiteral("نسخهٔ طرح («version») را ندارد.");
    case Reason::UnknownVersion:
        return QStringLiteral("نسخهٔ طرح %1 شناخته نیست.").arg(value(0));
    case Reason::NewerVersion:
        return QStringLiteral(
                   "با نسخهٔ تازه‌تری از برنامه ساخته شده است (نسخهٔ طرح "
                   "%1؛ این برنامه تا نسخهٔ %2 را می‌خواند).")
            .arg(at(0), at(1));
    case Reason::NoKind:
        return QStringLiteral("نوع سازه («kind») را ندارد.");
    case Reason::UnknownKind:
        return QStringLiteral("نوع سازهٔ %1 شناخته نیست (خرپا یا قاب).").arg(value(0));
    case Reason::NoArray:
        return QStringLiteral("آرایهٔ %1 را ندارد.").arg(value(0));
    case Reason::NotArray:
        return QStringLiteral("%1 آرایه نیست.").arg(value(0));
    case Reason::TooMany:
        // The values are the limit and the array's key: "200" and "joints" say that a sketch takes
        // no more than 200 joints. Unlike the lambdas above, values.at(1) throws std::out_of_range
        // when the key is absent.
        return QStringLiteral("یک طرح بیش از %1 %2 نمی‌گیرد.")
            .arg(at(0), plural(refusal.values.at(1)));
    case Reason::UnknownKey:
        // The second value is a suggested key. Absent and empty both mean that there is none to
        // offer.
        if (refusal.values.size() < 2 || refusal.values[1].empty())
            return keyIn(part, value(0)) + QStringLiteral(" شناخته نیست.");
        // arg binds to the literal alone, before the concatenation, so a "%1" inside a key from
        // the file is not taken for a placeholder.
        return keyIn(part, value(0)) +
               QStringLiteral(" شناخته نیست (آیا %1 منظور بود؟).").arg(value(1));
    case Reason::RepeatedKey:
        return keyIn(part, value(0)) + QStringLiteral(" دو بار آمده است.");
    case Reason::NotObject:
        return QStringLiteral("%1 شیء نیست.").arg(part);
    case Reason::Missing:
        // The two-argument arg replaces both places in a single pass. Chained calls would also
        // replace a "%2" that came in with the first text.
        return QStringLiteral("%1 %2 را ندارد.").arg(part, value(0));
    case Reason::NotWhole:
        return QStringLiteral("%1 عدد صحیح نیست.").arg(part);
    case Reason::OutOfRange:
        return QStringLiteral("%1 بیرون از اندازهٔ مجاز است.").arg(part);
    case Reason::OutOfLimit:
        return QStringLiteral(
                   "%1 بیرون از اندازهٔ مجاز است (دست‌بالا %2 به هر سو).")
            .arg(part, at(0));
    case Reason::Negative:
        return QStringLiteral("%1 منفی است.").arg(part);
    case Reason::UnknownType:
        return QStringLiteral("%1: نوع %2 شناخته نیست (غلتکی، مفصلی یا گیردار).")
            .arg(part, value(0));
    case Reason::NormalNotPair:
        return QStringLiteral("%1: نرمال یک جفت [x, y] نیست.").arg(part);
    case Reason::OnlyRollerNormal:
        return QStringLiteral("%1: تنها تکیه‌گاه غلتکی نرمال دارد.")
            .arg(part);
    case Reason::NotExact:
        return QStringLiteral(
                   "%1 عدد دقیق نیست (عدد صحیح، یا رشته‌ای مانند "
                   "«\u2066-12.5\u2069» یا «\u20667/3\u2069»).")
            .arg(part);
    case Reason::NotPositive:
        return QStringLiteral("%1 مثبت نیست.").arg(part);
    case Reason::UnknownDirection:
        return QStringLiteral("%1: سوی %2 شناخته نیست (normal، x یا y).").arg(part, value(0));
    // The bound is the second value; the first is not shown. One arg call fills both places of %1,
    // so a bound of 50 reads as from -50 to 50.
    case Reason::OutsideGrid:
        // The bounds kept left to right inside the Persian sentence.
        return QStringLiteral("مختصات گره باید عددی صحیح از \u200E-%1\u200E تا %1 باشد.")
            .arg(at(1));
    case Reason::JointsAtOnePoint:
        return QStringLiteral("گره‌های %1 و %2 در یک نقطه‌اند.")
            .arg(at(0), at(1));
    case Reason::MemberNoJoint:
        return QStringLiteral("عضو %1: گره %2 وجود ندارد.").arg(at(0), at(1));
    case Reason::MemberToItself:
        return QStringLiteral("عضو %1 از گره %2 به خود آن می‌رود.")
            .arg(at(0), at(1));
    case Reason::MembersSameJoints:
        return QStringLiteral(
                   "عضوهای %1 و %2 دو گره یکسان را به هم وصل می‌کنند.")
            .arg(at(0), at(1));
    case Reason::SupportNoJoint:
        return QStringLiteral("تکیه‌گاه %1: گره %2 وجود ندارد.")
            .arg(at(0), at(1));
    case Reason::SupportsOnOneJoint:
        return QStringLiteral(
                   "تکیه‌گاه‌های %1 و %2 هر دو روی گره %3 هستند.")
            .arg(at(0), at(1), at(2));
    case Reason::FixedInTruss:
        return QStringLiteral(
                   "تکیه‌گاه %1: خرپا تکیه‌گاه گیردار ندارد (تکیه‌گاه "
                   "مفصلی بگذارید).")
            .arg(at(0));
    case Reason::NormalOutOfLimit:
        return QStringLiteral(
                   "تکیه‌گاه %1: نرمال بیرون از اندازهٔ مجاز است "
                   "(دست‌بالا %2 به هر سو).")
            .arg(at(0), at(1));
    case Reason::ZeroNormal:
        return QStringLiteral("تکیه‌گاه %1: نرمال صفر است.").arg(at(0));
    case Reason::HingeInTruss:
        return QStringLiteral(
            "خرپا مفصل میانی ندارد (گره‌های آن خود مفصلی‌اند).");
    case Reason::HingeNoJoint:
        return QStringLiteral("مفصل %1: گره %2 وجود ندارد.").arg(at(0), at(1));
    case Reason::HingeTwice:
        return QStringLiteral("مفصل %1: گره %2 دو بار آمده است.").arg(at(0), at(1));
    case Reason::HingeAtFixed:
        return QStringLiteral(
                   "مفصل %1: گره %2 تکیه‌گاه گیردار دارد (تکیه‌گاه مفصلی "
                   "بگذارید).")
            .arg(at(0), at(1));
    case Reason::LoadNoJoint:
        return QStringLiteral("بار %1: گره %2 وجود ندارد.").arg(at(0), at(1));
    case Reason::MomentInTruss:
        return QStringLiteral(
                   "بار %1: خرپا لنگر نمی‌گیرد (گره‌های آن مفصلی‌اند).")
            .arg(at(0));
    case Reason::MemberLoadInTruss:
        return QStringLiteral(
                   "بار گسترده %1: خرپا تنها در گره‌ها بار می‌گیرد.")
            .arg(at(0));
    case Reason::MemberLoadNoMember:
        return QStringLiteral("بار گسترده %1: عضو %2 وجود ندارد.").arg(at(0), at(1));
    case Reason::SettlementShape:
        // The sentence is joined rather than filled in: the part comes first and the literal goes
        // on from its colon. The brackets are isolated so that the order dx, dy, rotation reads as
        // it is written in the file.
        return part +
               QStringLiteral(
                   ": برای غلتک یک عدد است (در راستای نرمال آن)، برای تکیه‌گاه مفصلی "
                   "\u2066[dx, dy]\u2069 و برای گیردار \u2066[dx, dy, rotation]\u2069.");
    case Reason::MisfitNoMember:
        return QStringLiteral("ناجوری %1: عضو %2 وجود ندارد.").arg(at(0), at(1));
    case Reason::CurvatureInTruss:
        return QStringLiteral(
                   "ناجوری %1: اعضای خرپا خم نمی‌شوند (انحنا ندارند).")
            .arg(at(0));
    case Reason::InfluenceResponse:
        return QStringLiteral(
                   "خط تأثیر %1: پاسخ در طرح نیست (واکنش x یا y تکیه‌گاه، یا m "
                   "تکیه‌گاه گیردار؛ عضو خرپا؛ عضو قاب با «at» درون آن و «part» "
                   "برابر N، V یا M).")
            .arg(at(0));
    case Reason::InfluencePathGap:
        return QStringLiteral(
                   "خط تأثیر %1: عضوی گره‌های %2 و %3 مسیر را به هم "
                   "نمی‌پیوندد.")
            .arg(at(0), at(1), at(2));
    case Reason::InfluenceTrain:
        return QStringLiteral(
                   "خط تأثیر %1: قطار بار، بارها و یک فاصله کمتر از آن‌ها "
                   "دارد، هر فاصله مثبت.")
            .arg(at(0));
    case Reason::StiffnessNoMember:
        return QStringLiteral("سختی %1: عضو %2 وجود ندارد.").arg(at(0), at(1));
    case Reason::StiffnessTwice:
        return QStringLiteral(
                   "سختی‌های %1 و %2 هر دو از آنِ عضو %3 هستند.")
            .arg(at(0), at(1), at(2));
    case Reason::BendingInTruss:
        return QStringLiteral(
                   "سختی %1: اعضای خرپا خم نمی‌شوند (EI ندارند).")
            .arg(at(0));
    case Reason::System:
        // The system's words are required, and at(0) throws without them. The error number is
        // optional; an empty one makes systemReason return the words alone.
        return systemReason(refusal.values.at(0),
                            refusal.values.size() > 1 ? refusal.values[1] : std::string());
    case Reason::NotRegular:
        return QStringLiteral("پروندهٔ معمولی نیست.");
    case Reason::FileTooLarge:
        return QStringLiteral("بزرگ‌تر از %1 مگابایت است.").arg(at(0));
    }
    // Reached only by a reason that has no case above; the caller then gets an empty string.
    return {};
}

// The failure is told here, so a caller needs only the result to decide whether to go on. Only
// SketchError is caught; any other exception passes through to the caller.
bool writtenOrSaid(QWidget *owner, const QString &path, std::string_view bytes,
                   const QString &notDone)
{
    try {
        // encodeName turns the path into the bytes the platform uses for file names, which need
        // not be the encoding of the text shown in the box.
        writeFileWhole(QFile::encodeName(path).toStdString(), bytes);
        return true;
    } catch (const SketchError &error) {
        // Three lines: what was not done, the path, and the reason in Persian.
        tell(owner, notDone + u'\n' + path + u'\n' + inPersian(error.refusal));
        return false;
    }
}

} // namespace frames
