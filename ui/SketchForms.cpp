// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchForms.h"

#include "Dialogs.h"
#include "SketchTools.h"
#include "Texts.h"
#include "conversions.h"
#include "sketch_edit.h"
#include "templates.h"

#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>

namespace frames::forms {

namespace {

// Why a typed text is not taken as an exact number.
QString notExact(const QString &typed)
{
    // The isolate marks round the typed text and the samples keep numbers and signs in their
    // left-to-right order within the right-to-left sentence.
    return QStringLiteral("«\u2066%1\u2069» عدد دقیقی نیست: عددی مانند \u206612\u2069، "
                          "\u2066-2.5\u2069 یا \u20667/3\u2069 بنویسید.")
        .arg(typed);
}

// An exact number typed in any digits; none, said in a box, where it is not one.
std::optional<Number> typedExactly(QWidget *owner, const QString &typed)
{
    // Tells the user itself when the text is refused, so callers only stop and add no message of
    // their own.
    std::optional<Number> n = typedNumber(withAsciiDigits(typed).toStdString());
    if (!n)
        tell(owner, notExact(typed));
    return n;
}

// Exact numbers as typed, in any digits: an empty field is none.
std::optional<std::vector<std::optional<Number>>> typedNumbers(QWidget *owner,
                                                               const QStringList &texts)
{
    // Two kinds of none: the outer one means that a text was refused and the user told, an inner
    // one that the field was empty. "12" and an empty field give 12 and none, so each number keeps
    // its field's index.
    std::vector<std::optional<Number>> out;
    for (const QString &typed : texts) {
        if (typed.isEmpty()) {
            out.emplace_back();
            continue;
        }
        const std::optional<Number> n = typedExactly(owner, typed);
        if (!n)
            return std::nullopt;
        out.push_back(n);
    }
    return out;
}

// A magnitude typed, the way chosen: the number the file keeps, its sign the way's.
std::optional<Number> signedAs(const Number &magnitude, bool negative)
{
    if (!negative)
        return magnitude;
    // Turns the sign in the text and not in the value, so the number stays as it was typed: "7/3"
    // becomes "-7/3". A negative size turns back: "-5" with a negative way gives "5".
    const std::string &t = magnitude.text;
    return typedNumber(t.starts_with('-') ? t.substr(1) : "-" + t);
}

QString written(const std::optional<Number> &n)
{
    return n ? QString::fromStdString(n->text) : QString();
}

QString written(const mpq_class &v)
{
    // Zero becomes an empty field, so a component without load looks the same as one never given.
    return v == 0 ? QString() : QString::fromStdString(v.get_str());
}

QString tooLongToKeep()
{
    return QStringLiteral(
               "این بار را نمی‌توان دقیق نگه داشت: مؤلفه‌ای از آن بیش از "
               "\u2066%1\u2069 رقم می‌خواهد. اندازه‌ای با رقم‌های کمتر بدهید.")
        .arg(numberDigits);
}

// The edit, where it changes the sketch.
std::optional<Edit> changed(const char16_t *what, const Sketch &before, Sketch after)
{
    // A form accepted with nothing altered makes no edit.
    if (after == before)
        return std::nullopt;
    return Edit{qtext(what), std::move(after)};
}

// A load's edit, or none where it cannot be kept exactly, said in a box.
std::optional<Edit> keptLoad(QWidget *owner, const QString &what, std::optional<Sketch> after)
{
    // An empty sketch is how the edit functions used here say that a component takes too many
    // digits; the sketch in hand is then left as it is.
    if (!after) {
        tell(owner, tooLongToKeep());
        return std::nullopt;
    }
    return Edit{what, std::move(*after)};
}

// The one list of templates, given out by templates(). askTemplate looks a kind up here without
// testing that it is found, so each kind needs its row, and it cuts the last character off the
// name for its title, so each name must end in the one-character "…".
const Template templateTable[] = {
    {TemplateKind::Pratt, u"خرپای پرات…"},
    {TemplateKind::Howe, u"خرپای هاو…"},
    {TemplateKind::Warren, u"خرپای وارن…"},
    {TemplateKind::K, u"خرپای K…"},
    {TemplateKind::Portal, u"قاب چنددهانه و چندطبقه…"},
};

} // namespace

bool cellNumber(QWidget *owner, const QString &cell, std::optional<Number> &into)
{
    // An empty cell is a valid answer, none, and returns true; false means only that a text was
    // refused and the user told.
    if (cell.trimmed().isEmpty()) {
        into.reset();
        return true;
    }
    into = typedExactly(owner, cell.trimmed());
    return into.has_value();
}

QString withAsciiDigits(QString typed)
{
    for (QChar &c : typed) {
        // The zeros of the Persian and the Arabic digits; each set runs on for ten code points, so
        // the distance from its zero is the digit. "۱۲" becomes "12".
        for (const char16_t zero : {u'\u06F0', u'\u0660'}) {
            if (c.unicode() >= zero && c.unicode() <= zero + 9)
                c = QChar(u'0' + (c.unicode() - zero));
        }
    }
    // The Arabic decimal separator and the true minus sign, which the keyboard or a pasted text
    // may bring, become the plain signs.
    typed.replace(u'\u066B', u'.');
    typed.replace(u'\u2212', u'-');
    return typed;
}

// Shows the load as it stands, asks for another and puts it in its place. A joint goes before a
// member where both are given, and a member is taken only in a frame.
std::optional<Edit> askLoad(QWidget *owner, const Sketch &sketch, std::optional<std::size_t> joint,
                            std::optional<std::size_t> member)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    if (!joint && !(member && frame))
        return std::nullopt;
    // The sums are exact fractions, x, y and moment in this order, and the choice between the two
    // forms below rests on them.
    if (joint) {
        // The joint's load as it stands, to change or to empty.
        const std::array<mpq_class, 3> sums = edit::jointLoad(sketch, *joint);
        const QString title =
            qtext(u"بار روی گره ") + island(QString::number(std::int64_t(*joint)));
        const QString moment = qtext(u"لنگر m (kN·m، پادساعتگرد مثبت)");
        std::optional<Load> load;
        // A slanted force cannot be shown as one size and one of four ways, so it is asked by its
        // two components.
        if (sums[0] != 0 && sums[1] != 0) {
            // A force at a slant, as a drag draws one: its components.
            QStringList labels{qtext(u"نیروی x (kN، به راست مثبت)"),
                               qtext(u"نیروی y (kN، به بالا مثبت)")},
                initial{written(sums[0]), written(sums[1])};
            if (frame) {
                labels << moment;
                initial << written(sums[2]);
            }
            const std::optional<QStringList> typed = askTexts(owner, title, labels, initial);
            if (!typed)
                return std::nullopt;
            // The fields come back in the order of the labels: x, y and, in a frame, the moment.
            const auto parts = typedNumbers(owner, *typed);
            if (!parts)
                return std::nullopt;
            load = Load{*joint, (*parts)[0], (*parts)[1], frame ? (*parts)[2] : std::nullopt};
        } else {
            // A force's size and its way, down unless the joint's load goes another.
            const QStringList ways{qtext(u"↓ رو به پایین"), qtext(u"↑ رو به بالا"),
                                   qtext(u"→ به راست"), qtext(u"← به چپ")};
            // An index into the ways above: 0 down, 1 up, 2 right, 3 left. A load of (0, -5) opens
            // as 5 downwards, one of (-3, 0) as 3 to the left, and a joint without a force as
            // down.
            int way = sums[1] > 0 ? 1 : sums[0] > 0 ? 2 : sums[0] < 0 ? 3 : 0;
            // At least one of the two components is zero in this branch, so the other is the whole
            // force.
            const mpq_class size = abs(sums[0] != 0 ? sums[0] : sums[1]);
            QStringList labels{qtext(u"اندازهٔ نیرو (kN)")}, initial{written(size)};
            if (frame) {
                labels << moment;
                initial << written(sums[2]);
            }
            // The way goes in as the first choice and comes back as the one made.
            const std::optional<QStringList> typed =
                askTexts(owner, title, labels, initial, ways, &way);
            if (!typed)
                return std::nullopt;
            const auto parts = typedNumbers(owner, *typed);
            if (!parts)
                return std::nullopt;
            std::optional<Number> force;
            // Down and left are the negative ways: 5 downwards is kept as "-5" in y. An empty
            // field leaves the force at none.
            if ((*parts)[0])
                force = signedAs(*(*parts)[0], way == 0 || way == 3);
            const bool across = way >= 2;
            // The component across the chosen way is left at none, so turning a load from down to
            // right does not leave the old y force behind.
            load = Load{*joint, across ? force : std::nullopt, across ? std::nullopt : force,
                        frame ? (*parts)[1] : std::nullopt};
        }
        const std::optional<Number> *parts[] = {&load->x, &load->y, &load->m};
        // Empty fields and zeros count alike: where no component is left the joint's load is
        // handed on as none, and not as a load of zeros.
        const bool any =
            std::any_of(std::begin(parts), std::end(parts), [](const std::optional<Number> *p) {
                return p->has_value() && valueOf(**p) != 0;
            });
        if (!any)
            load.reset();
        return Edit{qtext(u"بار"), edit::setJointLoad(sketch, *joint, std::move(load))};
    }
    // The member's uniform load as it stands (the first, where several were read from a
    // file), to change or to empty: its intensity and its way, down unless it goes another.
    struct Way {
        // A direction and the sign of the intensity in it: what one line of the list of choices
        // stands for.
        LoadDirection direction;
        bool negative;
    };
    // In the order of wayNames below: the number chosen there is used as the index here, so the
    // two lists must change together.
    const Way ways[] = {{LoadDirection::Y, true},       {LoadDirection::Y, false},
                        {LoadDirection::X, false},      {LoadDirection::X, true},
                        {LoadDirection::Normal, false}, {LoadDirection::Normal, true}};
    const Member &m = sketch.members[*member];
    const QString from = island(QString::number(std::int64_t(m.a))),
                  to = island(QString::number(std::int64_t(m.b)));
    const QStringList wayNames{qtext(u"↓ رو به پایین، بر متر تصویر افقی"),
                               qtext(u"↑ رو به بالا، بر متر تصویر افقی"),
                               qtext(u"→ به راست، بر متر تصویر قائم"),
                               qtext(u"← به چپ، بر متر تصویر قائم"),
                               qtext(u"⟂ عمود بر عضو، سمت چپ از گره ") + from + qtext(u" به گره ") +
                                   to + qtext(u"، بر متر طول آن"),
                               qtext(u"⟂ عمود بر عضو، سمت راست از گره ") + from +
                                   qtext(u" به گره ") + to + qtext(u"، بر متر طول آن")};
    // A member without a load opens as the first way, downwards, with an empty field.
    int way = 0;
    QStringList initial;
    for (const MemberLoad &l : sketch.memberLoads) {
        if (l.member == *member) {
            const bool negative = valueOf(l.w) < 0;
            // The direction and the sign together find the way: -4 in Y opens as choice 0, the
            // first of the list.
            way = int(std::find_if(std::begin(ways), std::end(ways),
                                   [&](const Way &w) {
                                       return w.direction == l.direction && w.negative == negative;
                                   }) -
                      std::begin(ways));
            // The sign is already told by the way, so it is cut from the text: "-4" is shown as
            // "4", and signedAs puts the minus back when the form is read.
            const std::string &t = l.w.text;
            initial << QString::fromStdString(negative ? t.substr(1) : t);
            break;
        }
    }
    const auto typed = askTexts(
        owner, qtext(u"بار گسترده روی عضو ") + island(QString::number(std::int64_t(*member))),
        {qtext(u"شدت w (kN/m)")}, initial, wayNames, &way);
    if (!typed)
        return std::nullopt;
    const auto w = typedNumbers(owner, *typed);
    if (!w)
        return std::nullopt;
    // Stays none for an empty or zero intensity, which takes the member's load away instead of
    // keeping one of zero.
    std::optional<MemberLoad> load;
    if (w->front() && valueOf(*w->front()) != 0) {
        if (const std::optional<Number> intensity = signedAs(*w->front(), ways[way].negative))
            load = MemberLoad{*member, *intensity, ways[way].direction};
    }
    return Edit{qtext(u"بار گسترده"), edit::setMemberLoad(sketch, *member, std::move(load))};
}

// Ends a pull from a joint in one of two ways: a load already there, dropped on another joint,
// moves to it without a question; otherwise a size is asked for and the new force is added to what
// the joint has.
std::optional<Edit> askPulledLoad(QWidget *owner, const Sketch &sketch, std::size_t joint,
                                  double dx, double dy, std::optional<std::size_t> onto)
{
    std::array<mpq_class, 3> sums = edit::jointLoad(sketch, joint);
    // A moment alone counts as a load too, and can be moved like a force.
    const bool loaded = sums[0] != 0 || sums[1] != 0 || sums[2] != 0;
    if (loaded && onto && *onto != joint)
        return keptLoad(owner, qtext(u"جابه‌جایی بار"),
                        edit::moveJointLoad(sketch, joint, *onto));
    // The pull as whole numbers over a length, such as (3, -4)/5, shown in the label in that form,
    // so that the components come out as exact fractions.
    const SketchTools::Direction d = SketchTools::exactDirection(dx, dy);
    const auto typed =
        askTexts(owner, qtext(u"نیروی روی گره ") + island(QString::number(std::int64_t(joint))),
                 {qtext(u"اندازهٔ نیرو (\u2066kN\u2069) در راستای \u2066(%1, %2)/%3\u2069")
                      .arg(d.x)
                      .arg(d.y)
                      .arg(d.length)},
                 {});
    if (!typed)
        return std::nullopt;
    const std::optional<Number> size = typedExactly(owner, typed->front());
    if (!size)
        return std::nullopt;
    const mpq_class p = valueOf(*size);
    // Added to what is there, the moment staying as it was: a size of 10 along (3, -4)/5 adds 6 to
    // x and -8 to y. A negative size acts against the pull.
    sums[0] += p * d.x / d.length;
    sums[1] += p * d.y / d.length;
    // Here the exact sums may need more digits than a number may have, so the edit can still be
    // refused.
    return keptLoad(owner, qtext(u"بار"), edit::withJointLoad(sketch, joint, sums));
}

std::optional<Joint> askedPoint(QWidget *owner, const Sketch &sketch, const QString &x,
                                const QString &y)
{
    // Read as the calculators read their counts, in any of the digits; they count grid steps,
    // so a decimal is taken where it is a whole number of them.
    Joint at;
    // Both coordinates go through the same steps, each written through its pointer into the point.
    // The first one refused ends the function, so there is one message at a time.
    for (auto [typedText, axis, coordinate] :
         {std::tuple(x, QStringLiteral("x"), &at.x), std::tuple(y, QStringLiteral("y"), &at.y)}) {
        const QString typed = withAsciiDigits(typedText).trimmed();
        // A plain count is done at once. Its failure is not yet an error: the exact reading below
        // gets its turn.
        try {
            *coordinate = ReadCount64(view(typed));
            continue;
        } catch (const EConvertError &) {
        }
        // A denominator of 1 is the test for a whole number, so 2.0 is taken as 2 and 2.5 is not.
        // The size is tested before the conversion, which would otherwise cut a larger number
        // short.
        const std::optional<mpq_class> exact = exactValue(typed.toStdString());
        if (exact && exact->get_den() == 1 && exact->get_num().fits_slong_p()) {
            *coordinate = exact->get_num().get_si();
        } else if (exact) {
            // A number, but not one of grid steps: the message names the present step and how to
            // make it finer, while a text that is no number gets the shorter message below.
            tell(owner,
                 QStringLiteral(
                     "«\u2066%1\u2069» برای مختصات %2 روی شبکه نیست: "
                     "مختصات به گام شبکه (\u2066%3\u2069 متر) شمرده "
                     "می‌شوند و عدد صحیح‌اند. برای گامی ریزتر، "
                     "«طول گام شبکه» را در منوی پرونده کوچک‌تر "
                     "کنید.")
                     .arg(typedText, axis, QString::fromStdString(gridOf(sketch).get_str())));
            return std::nullopt;
        } else {
            tell(owner, QStringLiteral("«\u2066%1\u2069» عدد صحیحی برای مختصات %2 نیست.")
                            .arg(typedText, axis));
            return std::nullopt;
        }
    }
    return at;
}

std::optional<Edit> askGrid(QWidget *owner, const Sketch &sketch)
{
    // Metres per grid step, in which the forces' moments and the loads' spans are measured.
    const QString now = sketch.grid ? QString::fromStdString(sketch.grid->text) : QString();
    const auto typed =
        askTexts(owner, qtext(u"طول گام شبکه"),
                 {qtext(u"متر در هر گام شبکه (پیش‌فرض 1)")}, {now});
    if (!typed)
        return std::nullopt;
    // An emptied field leaves this at none, and the sketch goes back to having no step of its own,
    // for which the label names the default of 1.
    std::optional<Number> grid;
    if (!cellNumber(owner, typed->front(), grid))
        return std::nullopt;
    return Edit{qtext(u"گام شبکه"), edit::setGrid(sketch, std::move(grid))};
}

// Fills a table from the entries the sketch has and builds the whole list anew from what comes
// back, so a row that was emptied loses its entry.
std::optional<Edit> askStiffness(QWidget *owner, const Sketch &sketch)
{
    // A row a member, its entry as it stands: empty keeps the default.
    const bool frame = sketch.kind == StructureKind::Frame;
    // One place for each member, most of which may stay empty. An entry that names a member beyond
    // them makes at() throw instead of writing outside the list.
    std::vector<std::optional<Rigidity>> ea(sketch.members.size()), ei(ea.size());
    for (const Stiffness &entry : sketch.stiffness) {
        ea.at(entry.member) = entry.EA;
        ei.at(entry.member) = entry.EI;
    }
    const QString rigid = qtext(u"صلب");
    // Three states in one cell: empty for the default, the word for rigid, or the number as it was
    // written.
    const auto shown = [&](const std::optional<Rigidity> &r) {
        return !r ? QString() : r->rigid ? rigid : QString::fromStdString(r->value.text);
    };
    QStringList rows, columns{QStringLiteral("EA (kN)")};
    if (frame)
        columns << QStringLiteral("EI (kN·m²)");
    std::vector<QStringList> initial;
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Member &m = sketch.members[i];
        rows << qtext(u"عضو \u2066%1\u2069 (\u2066%2–%3\u2069)").arg(i).arg(m.a).arg(m.b);
        initial.push_back({shown(ea[i])});
        if (frame)
            initial.back() << shown(ei[i]);
    }
    const auto typed = askTable(
        owner, qtext(u"سختی اعضا"),
        qtext(
            u"خانهٔ خالی یعنی پیش‌فرض: %1. «صلب» یعنی بی‌تغییرشکل. "
            u"چون سازه نامعین است، نیروها به نسبت سختی اعضا بستگی دارند.")
            .arg(frame ? qtext(u"در قاب \u2066EI = 1\u2069 و \u2066EA\u2069 صلب")
                       : qtext(u"در خرپا \u2066EA = 1\u2069")),
        rows, columns, initial);
    if (!typed)
        return std::nullopt;
    // Exact numbers in any digits, or rigid.
    const auto read = [&](const QString &cell, std::optional<Rigidity> &into) {
        // Either the word the table itself shows or the English one; anything else must be a
        // number or empty.
        if (cell == rigid || cell == QStringLiteral("rigid")) {
            into = Rigidity{true, {}};
            return true;
        }
        std::optional<Number> n;
        if (!cellNumber(owner, cell, n))
            return false;
        // An empty cell gives none and not a stiffness of zero: the default comes back.
        into = n ? std::optional(Rigidity{false, *n}) : std::nullopt;
        return true;
    };
    std::vector<Stiffness> entries;
    for (std::size_t i = 0; i < typed->size(); ++i) {
        Stiffness entry{i, {}, {}};
        // A truss has no second column, so its bending stiffness is not read and stays none. The
        // first cell refused ends the form without an edit.
        if (!read((*typed)[i].value(0), entry.EA) ||
            (frame && !read((*typed)[i].value(1), entry.EI)))
            return std::nullopt;
        // A row with both cells empty is left out of the list.
        if (entry.EA || entry.EI)
            entries.push_back(std::move(entry));
    }
    return changed(u"سختی اعضا", sketch, edit::setStiffness(sketch, std::move(entries)));
}

std::optional<Edit> askSettlements(QWidget *owner, const Sketch &sketch)
{
    // A row a support, its settlement as it stands: a roller's along its normal alone.
    QStringList rows;
    std::vector<QStringList> initial;
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        const Support &s = sketch.supports[i];
        const char16_t *type = s.type == SupportType::Roller ? u"غلتکی"
                               : s.type == SupportType::Pin  ? u"مفصلی"
                                                             : u"گیردار";
        rows << qtext(u"تکیه‌گاه ⁦%1⁩ (%2، گره ⁦%3⁩)")
                    .arg(i)
                    .arg(qtext(type))
                    .arg(s.joint);
        QStringList cells;
        // A support may keep fewer than three numbers, or none where it does not settle; the cells
        // past them are shown empty.
        for (std::size_t k = 0; k < 3; ++k)
            cells << (k < s.settlement.size() ? QString::fromStdString(s.settlement[k].text)
                                              : QString());
        initial.push_back(cells);
    }
    if (rows.isEmpty()) {
        tell(owner, qtext(u"طرح تکیه‌گاهی ندارد."));
        return std::nullopt;
    }
    const auto typed = askTable(
        owner, qtext(u"نشست تکیه‌گاه‌ها"),
        qtext(
            u"جابه‌جایی هر تکیه‌گاه به متر (و دوران به رادیان، پادساعتگرد). "
            u"غلتک تنها در راستای نرمال خود می‌نشیند: ستون نخست. "
            u"خانه‌های خالی یعنی بی‌نشست."),
        rows,
        {qtext(u"⁦Δx⁩ یا غلتک (m)"), QStringLiteral("Δy (m)"),
         QStringLiteral("θ (rad)")},
        initial);
    if (!typed)
        return std::nullopt;
    // One list for each support, by its index. An empty one says that the support does not settle.
    std::vector<std::vector<Number>> settlements(sketch.supports.size());
    for (std::size_t i = 0; i < typed->size(); ++i) {
        const Support &s = sketch.supports[i];
        std::array<std::optional<Number>, 3> cells;
        // The three cells are read whatever the support's type: one that does not apply must be
        // seen before it can be refused below.
        for (std::size_t k = 0; k < 3; ++k) {
            if (!cellNumber(owner, (*typed)[i].value(int(k)), cells[k]))
                return std::nullopt;
        }
        // How many numbers this type of support takes, which is also the first column it may not
        // use.
        const std::size_t size = settlementSize(s.type);
        const bool any = cells[0] || cells[1] || cells[2];
        // What the support cannot do is refused, not dropped.
        for (std::size_t k = size; k < 3 && any; ++k) {
            // A pin with a rotation filled in ends here with a message naming the support, and
            // nothing of the table is applied.
            if (cells[k]) {
                tell(
                    owner,
                    qtext(u"تکیه‌گاه ⁦%1⁩: %2")
                        .arg(i)
                        .arg(
                            s.type == SupportType::Roller
                                ? qtext(u"غلتک تنها در راستای نرمال خود "
                                        u"می‌نشیند (ستون نخست).")
                                : qtext(
                                      u"تکیه‌گاه مفصلی دوران نمی‌گیرد.")));
                return std::nullopt;
            }
        }
        if (any) {
            // The place in the list tells which movement a number is, so gaps are filled with
            // zeros: a pin with only Δy = -0.01 is kept as 0, -0.01.
            for (std::size_t k = 0; k < size; ++k)
                settlements[i].push_back(cells[k] ? *cells[k] : wholeNumber(0));
        }
    }
    return changed(u"نشست تکیه‌گاه‌ها", sketch,
                   edit::setSettlements(sketch, std::move(settlements)));
}

// Shows one row for each member even where the sketch has several misfits for it, and gives back
// at most one for each.
std::optional<Edit> askMisfits(QWidget *owner, const Sketch &sketch)
{
    // A row a member, its misfits added up as they stand.
    const bool frame = sketch.kind == StructureKind::Frame;
    std::vector<std::optional<Number>> lengthening(sketch.members.size()),
        curvature(lengthening.size());
    for (const Misfit &m : sketch.misfits) {
        // The first part is kept as it was written; only a second makes a sum, as an exact
        // fraction: 0.01 and 0.02 give 3/100.
        const auto add = [](std::optional<Number> &sum, const std::optional<Number> &part) {
            if (!part)
                return;
            if (!sum) {
                sum = part;
                return;
            }
            const mpq_class total = valueOf(*sum) + valueOf(*part);
            sum = Number{total.get_str(), true};
        };
        add(lengthening.at(m.member), m.lengthening);
        add(curvature.at(m.member), m.curvature);
    }
    QStringList rows;
    std::vector<QStringList> initial;
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        const Member &m = sketch.members[i];
        rows << qtext(u"عضو ⁦%1⁩ (⁦%2–%3⁩)").arg(i).arg(m.a).arg(m.b);
        initial.push_back({written(lengthening[i])});
        if (frame)
            initial.back() << written(curvature[i]);
    }
    // A table without rows would have nothing to ask, so the user is told that there are no
    // members.
    if (rows.isEmpty()) {
        tell(owner, qtext(u"طرح عضوی ندارد."));
        return std::nullopt;
    }
    QStringList columns{qtext(u"افزایش طول (m)")};
    if (frame)
        columns << qtext(u"انحنا (1/m)");
    const auto typed = askTable(
        owner, qtext(u"ناجوری اعضا"),
        qtext(
            u"عضوی که بلندتر از فاصلهٔ دو گره‌اش ساخته شده (یا ⁦α·ΔT·L⁩ "
            u"گرما)%1. خانهٔ خالی یعنی بی‌ناجوری.")
            .arg(frame ? qtext(u"، و انحنای یکنواخت آن، مثبت آنجا که سمت چپِ "
                               u"⁦a → b⁩ را کاو می‌کند (⁦α·ΔT/h⁩ "
                               u"با ⁦ΔT⁩ = دمای سمت راست منهای چپ)")
                       : QString()),
        rows, columns, initial);
    if (!typed)
        return std::nullopt;
    std::vector<Misfit> misfits;
    for (std::size_t i = 0; i < typed->size(); ++i) {
        Misfit misfit{i, std::nullopt, std::nullopt};
        if (!cellNumber(owner, (*typed)[i].value(0), misfit.lengthening) ||
            (frame && !cellNumber(owner, (*typed)[i].value(1), misfit.curvature)))
            return std::nullopt;
        // A row left empty makes no misfit, so clearing its cells takes away what the member had.
        if (misfit.lengthening || misfit.curvature)
            misfits.push_back(std::move(misfit));
    }
    return changed(u"ناجوری اعضا", sketch, edit::setMisfits(sketch, std::move(misfits)));
}

// Offers the reactions and then the member forces, and adds a line for the one chosen to those the
// sketch has. Choosing another response later does not replace the first; only choice 0 takes
// lines away.
std::optional<Edit> askInfluence(QWidget *owner, const Sketch &sketch)
{
    // The responses there are to choose, after the choice to take every line away.
    const bool frame = sketch.kind == StructureKind::Frame;
    QStringList choices{qtext(u"برداشتن همهٔ خطوط تأثیر")};
    // Runs beside the choices, index for index. The empty response at the front stands against the
    // choice to clear, so a number chosen can be used here as it is.
    std::vector<InfluenceResponse> responses{{}};
    for (std::size_t i = 0; i < sketch.supports.size(); ++i) {
        for (const char c : {'x', 'y', 'm'}) {
            // Only a fixed support has a moment to ask for; x and y are offered whatever the type.
            if (c == 'm' && sketch.supports[i].type != SupportType::Fixed)
                continue;
            InfluenceResponse r;
            r.support = i;
            r.component = c;
            responses.push_back(r);
            choices << qtext(u"واکنش ⁦%1⁩ تکیه‌گاه ⁦%2⁩")
                           .arg(QChar::fromLatin1(c))
                           .arg(i);
        }
    }
    for (std::size_t i = 0; i < sketch.members.size(); ++i) {
        for (const char part : frame ? std::string("NVM") : std::string("N")) {
            InfluenceResponse r;
            r.member = i;
            // Only a frame member's response gets a part and a place along the member. The place
            // being set is what tells further down that the typed distance applies.
            if (frame) {
                r.part = part;
                r.at = wholeNumber(0);
            }
            responses.push_back(r);
            choices << (frame
                            ? qtext(u"⁦%1⁩ عضو ⁦%2⁩").arg(QChar::fromLatin1(part)).arg(i)
                            : qtext(u"نیروی محوری عضو ⁦%1⁩").arg(i));
        }
    }
    // The joints the unit load travels over. They are found before the question, since without any
    // there is no line to draw.
    const std::vector<std::size_t> path = edit::lowestChord(sketch);
    if (path.empty()) {
        tell(owner, qtext(u"طرح گره‌ای ندارد."));
        return std::nullopt;
    }
    // Opens on the first response, so that pressing on does not clear the lines by accident.
    int chosen = 1;
    const auto typed = askTexts(
        owner,
        qtext(
            u"خط تأثیر (بار واحد روی پایین‌ترین ردیف گره‌ها)"),
        {qtext(u"فاصله از a در عضو قاب (m)")}, {QStringLiteral("0")}, choices, &chosen);
    if (!typed)
        return std::nullopt;
    std::vector<InfluenceLine> lines = sketch.influence;
    if (chosen <= 0) {
        lines.clear();
    } else {
        InfluenceResponse r = responses.at(std::size_t(chosen));
        // For a reaction or a truss member the distance field is passed over, whatever stands in
        // it. An emptied field counts as 0, the end a.
        if (r.at) {
            std::optional<Number> at;
            if (!cellNumber(owner, typed->value(0), at))
                return std::nullopt;
            r.at = at ? *at : wholeNumber(0);
        }
        lines.push_back({r, path, std::nullopt});
    }
    return Edit{qtext(u"خط تأثیر"), edit::setInfluence(sketch, std::move(lines))};
}

std::optional<Edit> askKind(QWidget *owner, const Sketch &sketch, StructureKind kind)
{
    if (kind == sketch.kind)
        return std::nullopt;
    // Counted beforehand on the sketch as it is, so the user hears what will be lost while it can
    // still be refused.
    const edit::KindEffects change = edit::kindEffects(sketch, kind);
    // Only what there is to change is named.
    const std::pair<std::size_t, const char16_t *> effects[] = {
        {change.fixedToPin, u" تکیه‌گاه گیردار مفصلی می‌شود"},
        {change.hingesRemoved, u" مفصل برداشته می‌شود"},
        {change.momentsRemoved, u" لنگر بار برداشته می‌شود"},
        {change.memberLoadsRemoved, u" بار گسترده برداشته می‌شود"},
        {change.bendingRemoved, u" سختی خمشی (EI) برداشته می‌شود"},
        {change.curvaturesRemoved, u" انحنای ناجوری برداشته می‌شود"}};
    QStringList changes;
    for (const auto &[count, what] : effects) {
        if (count)
            changes << island(QString::number(std::int64_t(count))) + qtext(what);
    }
    // A change that costs nothing is made without asking.
    if (!changes.isEmpty()) {
        const QString question =
            qtext(u"در خرپا همه گره‌ها مفصلی‌اند: ") +
            changes.join(qtext(u" و ")) + qtext(u". ادامه می‌دهید؟");
        // Any answer but yes, closing the box among them, leaves the structure as it was.
        if (ask(owner, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return std::nullopt;
    }
    return Edit{kind == StructureKind::Truss ? qtext(u"تبدیل به خرپا") : qtext(u"تبدیل به قاب"),
                edit::setKind(sketch, kind)};
}

std::span<const Template> templates()
{
    // The span points at a table that lives as long as the program, so callers may keep it.
    return templateTable;
}

std::optional<Edit> askTemplate(QWidget *owner, TemplateKind kind, bool unsavedDrawing)
{
    // Asked before the proportions, so that they are not asked in vain.
    if (unsavedDrawing &&
        ask(owner,
            qtext(
                u"الگو جای طرح کنونی را می‌گیرد که تغییرات ذخیره‌نشده "
                u"دارد (واگرد آن را برمی‌گرداند). ادامه می‌دهید؟"),
            QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return std::nullopt;
    // The proportions in grid steps; a Warren truss's apexes sit above its panels' middles and
    // a K truss's joints at its verticals' middles, so those take even numbers.
    const bool warren = kind == TemplateKind::Warren, k = kind == TemplateKind::K;
    // The menu's name without its closing "…": it serves both as the form's title and as the name
    // of the edit.
    const QString title = qtext(std::find_if(std::begin(templateTable), std::end(templateTable),
                                             [&](const Template &t) { return t.kind == kind; })
                                    ->name)
                              .chopped(1);
    if (kind == TemplateKind::Portal) {
        // The choice of feet by its place in the list below: 0 is fixed, which is also where the
        // form opens.
        int feet = 0;
        // Each row gives the label, the least and the greatest value, the step and the value it
        // opens with. The numbers come back in this order: bays, storeys, bay width, storey
        // height.
        const auto numbers = askNumbers(owner, title,
                                        {{u"تعداد دهانه‌ها", 1, 50, 1, 2},
                                         {u"تعداد طبقه‌ها", 1, 50, 1, 2},
                                         {u"پهنای دهانه (گام شبکه)", 1, 100, 1, 6},
                                         {u"بلندی طبقه (گام شبکه)", 1, 100, 1, 4}},
                                        {qtext(u"پای ستون‌ها گیردار"),
                                         qtext(u"پای ستون‌ها مفصلی")},
                                        &feet);
        if (!numbers)
            return std::nullopt;
        const std::vector<int> &n = *numbers;
        return Edit{title, portalTemplate(n[0], n[1], n[2], n[3], feet == 0)};
    }
    // Where an even number is needed both the least value and the step are 2, so the form cannot
    // step to an odd one: a Warren truss's panel width, and a K truss's panel count and height.
    const auto numbers =
        askNumbers(owner, title,
                   {{u"تعداد چشمه‌ها", 2, 200, k ? 2 : 1, 6},
                    {u"پهنای چشمه (گام شبکه)", warren ? 2 : 1, 100, warren ? 2 : 1, 4},
                    {u"بلندی خرپا (گام شبکه)", k ? 2 : 1, 100, k ? 2 : 1, 4}});
    if (!numbers)
        return std::nullopt;
    const std::vector<int> &n = *numbers;
    // Portal has returned above, so what is left after the three tests can only be K; a new kind
    // of truss needs a test of its own here.
    const TrussPattern pattern = kind == TemplateKind::Pratt  ? TrussPattern::Pratt
                                 : kind == TemplateKind::Howe ? TrussPattern::Howe
                                 : warren                     ? TrussPattern::Warren
                                                              : TrussPattern::K;
    return Edit{title, trussTemplate(pattern, n[0], n[1], n[2])};
}

} // namespace frames::forms
