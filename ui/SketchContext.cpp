// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchContext.h"

#include "Dialogs.h"
#include "Texts.h"
#include "sketch_edit.h"

#include <QMenu>

#include <cmath>

namespace frames::forms {
namespace {

// The form's fields as exact numbers, an empty one none; nothing where it is cancelled or a
// field holds no number (said in a box).
std::optional<std::vector<std::optional<Number>>> askedNumbers(QWidget *owner, const QString &title,
                                                               const QStringList &labels,
                                                               const QStringList &initial)
{
    const std::optional<QStringList> typed = askTexts(owner, title, labels, initial);
    if (!typed)
        return std::nullopt;
    // One cell per label, in the labels' order, so callers read a field by its label's position.
    // Cells start as none.
    std::vector<std::optional<Number>> cells(std::size_t(labels.size()));
    for (std::size_t k = 0; k < cells.size(); ++k) {
        // A refused field ends the whole form, so a caller gets either every field read or
        // nothing, not a part of them.
        if (!cellNumber(owner, typed->value(int(k)), cells[k]))
            return std::nullopt;
    }
    return cells;
}

// The support's type sets the fields: one for a roller, two displacements otherwise, and a
// rotation after them where it is fixed. The values are stored in that same order. The index must
// be one of the sketch's supports, as it isn't checked here.
std::optional<Edit> askSettlementOf(QWidget *owner, const Sketch &sketch, std::size_t support)
{
    const Support &s = sketch.supports[support];
    const QStringList labels =
        s.type == SupportType::Roller
            ? QStringList{qtext(u"نشست در راستای نرمال غلتک (m)")}
            : QStringList{QStringLiteral("Δx (m)"), QStringLiteral("Δy (m)")} +
                  (s.type == SupportType::Fixed
                       ? QStringList{qtext(u"دوران θ (rad، پادساعتگرد مثبت)")}
                       : QStringList{});
    QStringList initial;
    for (const Number &n : s.settlement)
        initial << QString::fromStdString(n.text);
    const auto asked = askedNumbers(
        owner, qtext(u"نشست تکیه‌گاه ") + island(QString::number(support)), labels,
        initial);
    if (!asked)
        return std::nullopt;
    const std::vector<std::optional<Number>> &cells = *asked;
    // Every support keeps its settlement but this one; a part left empty of one given is 0.
    std::vector<std::vector<Number>> settlements;
    for (const Support &each : sketch.supports)
        settlements.push_back(each.settlement);
    // Cleared first, so that a form left wholly empty takes the settlement away.
    settlements[support].clear();
    if (std::any_of(cells.begin(), cells.end(), [](const auto &c) { return c.has_value(); })) {
        // One filled field makes a value for every field: a fixed support given only Δy = -1/100
        // is stored as 0, -1/100, 0. A typed 0 counts as filled.
        for (const std::optional<Number> &cell : cells)
            settlements[support].push_back(cell ? *cell : wholeNumber(0));
    }
    Sketch after = edit::setSettlements(sketch, std::move(settlements));
    // An unchanged sketch gives no edit, just as a cancelled form does.
    if (after == sketch)
        return std::nullopt;
    return Edit{qtext(u"نشست تکیه‌گاه"), std::move(after)};
}

// The member's length in metres, where it is rational.
std::optional<mpq_class> rationalLength(const Sketch &sketch, const Member &m)
{
    const Joint &a = sketch.joints[m.a], &b = sketch.joints[m.b];
    const mpz_class dx = b.x - a.x, dy = b.y - a.y, squared = dx * dx + dy * dy;
    // The integer root is rounded down, so squaring it again tells whether the length is a whole
    // number of grid steps. A member 3 by 4 steps has 25, root 5, and passes; one 1 by 1 has 2,
    // root 1, and gives none.
    const mpz_class root = sqrt(squared);
    if (root * root != squared)
        return std::nullopt;
    return mpq_class(root) * gridOf(sketch);
}

// A value worked out from a form's numbers, as a sketch keeps it; none, said in a box, where it
// needs more digits than a number of a sketch holds.
std::optional<Number> kept(QWidget *owner, const mpq_class &value)
{
    mpq_class canonical = value;
    // Put in lowest terms before it is written as text, so that no digits are spent on a common
    // factor.
    canonical.canonicalize();
    std::optional<Number> n = typedNumber(canonical.get_str());
    if (!n)
        tell(owner,
             qtext(u"این مقدار بیش از ") + island(QString::number(numberDigits)) +
                 qtext(u" رقم می‌خواهد: آن را کوتاه‌تر بنویسید."));
    return n;
}

// Fields 0 to 2 are the lengthening, α and the uniform ΔT; a frame adds 3 to 5, the curvature, h
// and the faces' difference. Whatever misfits the member had are replaced by one at most.
std::optional<Edit> askMisfitOf(QWidget *owner, const Sketch &sketch, std::size_t member)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    const Member &m = sketch.members[member];
    // The member's misfits as they stand, added up.
    mpq_class lengthening = 0, curvature = 0;
    // The form has one field for each total, and its result replaces all the member's misfits:
    // lengthenings of 1/100 and 1/50 are shown as 3/100 and go back as a single one.
    for (const Misfit &f : sketch.misfits) {
        if (f.member != member)
            continue;
        if (f.lengthening)
            lengthening += valueOf(*f.lengthening);
        if (f.curvature)
            curvature += valueOf(*f.curvature);
    }
    const auto shown = [](const mpq_class &v) {
        // Zero is shown as an empty field, since a 0 there would count as typed and keep the
        // temperatures below from being used.
        return v == 0 ? QString() : QString::fromStdString(v.get_str());
    };
    QStringList labels{qtext(u"افزایش طول (m)، یا از دما:"), qtext(u"ضریب انبساط α (1/°C)"),
                       qtext(u"تغییر دمای یکنواخت ΔT (°C)")},
        initial{shown(lengthening), QString(), QString()};
    if (frame) {
        labels << qtext(u"انحنا (1/m)، یا از دما:") << qtext(u"بلندی مقطع h (m)")
               << qtext(u"دمای رویهٔ راست منهای چپ، از a به b (°C)");
        initial << shown(curvature) << QString() << QString();
    }
    const auto asked = askedNumbers(owner,
                                    qtext(u"ناجوری عضو ") + island(QString::number(member)) +
                                        QStringLiteral(" (") +
                                        island(QStringLiteral("%1–%2").arg(m.a).arg(m.b)) + u')',
                                    labels, initial);
    if (!asked)
        return std::nullopt;
    const std::vector<std::optional<Number>> &cells = *asked;
    // Reads a cell that must hold a number, so each use below comes after a check of that cell.
    const auto value = [&](std::size_t k) { return valueOf(*cells[k]); };
    // Outside a frame there are only three cells, so cells[3] may be read only in a frame.
    Misfit misfit{member, cells[0], frame ? cells[3] : std::nullopt};
    // Typed values stand; otherwise α·ΔT·L, and in a frame α·ΔT/h across its depth.
    if (!misfit.lengthening && cells[2]) {
        // Reached by a ΔT with the lengthening left empty; α alone changes nothing. A lengthening
        // already shown in the form must be emptied before a temperature takes effect.
        const std::optional<mpq_class> length = rationalLength(sketch, m);
        if (!cells[1]) {
            tell(owner, qtext(u"برای افزایش طول از دما، ضریب انبساط α هم لازم است."));
            return std::nullopt;
        }
        if (!length) {
            tell(owner, qtext(u"طول این عضو گویا نیست: افزایش طول ") +
                            island(QStringLiteral("α·ΔT·L")) + qtext(u" را خودتان بنویسید."));
            return std::nullopt;
        }
        // With α = 1/100000, ΔT = 20 and a length of 5 m this gives 1/1000 m. Where the number
        // can't be kept, the box has already been shown.
        if (!(misfit.lengthening = kept(owner, value(1) * value(2) * *length)))
            return std::nullopt;
    }
    if (frame && !misfit.curvature && cells[5]) {
        // The order matters: h is read only once its cell is known to be filled. Asking for a
        // positive h also rules out dividing by zero below.
        if (!cells[1] || !cells[4] || value(4) <= 0) {
            tell(owner, qtext(u"برای انحنا از دما، ضریب انبساط α و بلندی مثبت مقطع h هم "
                              u"لازم‌اند."));
            return std::nullopt;
        }
        // With α = 1/100000, a difference of 30 and h = 3/10 this gives 1/1000 per metre.
        if (!(misfit.curvature = kept(owner, value(1) * value(5) / value(4))))
            return std::nullopt;
    }
    const auto zero = [](const std::optional<Number> &n) { return !n || valueOf(*n) == 0; };
    std::vector<Misfit> misfits;
    // The other members' misfits keep their order; this member's are left out, and the new one
    // goes last.
    for (const Misfit &f : sketch.misfits) {
        if (f.member != member)
            misfits.push_back(f);
    }
    // With both parts empty or zero nothing is added, which removes the member's misfit. With one
    // of them zero, that part is stored as none.
    if (!zero(misfit.lengthening) || !zero(misfit.curvature)) {
        if (zero(misfit.lengthening))
            misfit.lengthening.reset();
        if (zero(misfit.curvature))
            misfit.curvature.reset();
        misfits.push_back(std::move(misfit));
    }
    Sketch after = edit::setMisfits(sketch, std::move(misfits));
    if (after == sketch)
        return std::nullopt;
    return Edit{qtext(u"ناجوری عضو"), std::move(after)};
}

} // namespace

// Joint and member may both be given, and then both entries are offered. The sketch is read again
// after the menu and within the forms, so it must stay alive and keep its numbering until this
// returns.
std::optional<Edit> askInContext(QWidget *owner, const Sketch &sketch, QPoint at,
                                 std::optional<std::size_t> joint,
                                 std::optional<std::size_t> member)
{
    // Each entry carries the index of what it is about.
    QMenu menu(owner);
    // An entry not offered stays null, so it can't equal the chosen action, which is checked for
    // null before the comparison.
    QAction *settlement = nullptr, *misfit = nullptr;
    if (const std::optional<std::size_t> support =
            joint ? edit::supportAt(sketch, *joint) : std::nullopt) {
        settlement = menu.addAction(qtext(u"نشست تکیه‌گاه ") +
                                    island(QString::number(*support)) + QStringLiteral("…"));
        settlement->setData(qulonglong(*support));
    }
    if (member) {
        misfit = menu.addAction(qtext(u"ناجوری عضو ") + island(QString::number(*member)) +
                                qtext(u" (افزایش طول، دما)…"));
        misfit->setData(qulonglong(*member));
    }
    // A joint without a support and no member leave nothing to offer, so no empty menu is shown.
    if (menu.isEmpty())
        return std::nullopt;
    QAction *chosen = menu.exec(at);
    if (!chosen)
        return std::nullopt;
    const auto index = std::size_t(chosen->data().toULongLong());
    return chosen == settlement ? askSettlementOf(owner, sketch, index)
                                : askMisfitOf(owner, sketch, index);
}

} // namespace frames::forms
