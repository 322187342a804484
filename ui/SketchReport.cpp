// SPDX-License-Identifier: GPL-3.0-or-later
#include "SketchReport.h"

#include "Dialogs.h"
#include "SketchExport.h"
#include "SketchReasons.h"
#include "SketchView.h"
#include "Texts.h"

#include "forces.h"
#include "influence_lines.h"
#include "joint_order.h"
#include "moves.h"
#include "sketch_working.h"
#include "study_lines.h"
#include "working.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace frames {
namespace {

// Lays out a sketch's study as an A4 PDF in memory, and for the window asks for a path, runs the
// study and saves the bytes. lay sends the blocks in a fixed order to a Pages object, which tracks
// the height used and begins a new page when a block does not fit. It runs twice: first without a
// painter, to learn the page count the footers print, then painting. Both passes must therefore
// advance by the same heights, whether or not anything is painted. One SketchView serves all the
// pictures and is redrawn with a fresh overlay before each.
QString utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// The pages' type: the text at 13 pixels of 96 an inch (9.75 pt), headings larger, the
// footer and the tables' cells at 11 pixels (8.25 pt).
struct Type {
    QFont body, heading, title, cell, footer;
};

Type typeOf()
{
    Type type;
    type.body = QGuiApplication::font();
    type.body.setPixelSize(13);
    // Paper is not a screen's grid of pixels: letters at their designed advances, so that a
    // word stays one word when read back.
    type.body.setHintingPreference(QFont::PreferNoHinting);
    // The other fonts are copied from body only after its hinting is set, so they all inherit it.
    // The title is copied from the heading and so is bold as well.
    type.heading = type.body;
    type.heading.setPixelSize(17);
    type.heading.setBold(true);
    type.title = type.heading;
    type.title.setPixelSize(22);
    type.cell = type.body;
    type.cell.setPixelSize(11);
    type.footer = type.body;
    type.footer.setPixelSize(11);
    return type;
}

// The pages, filled from the top, a block after another: a block that does not fit what is
// left of a page begins the next. Laid out once to count the pages, then again to paint them,
// each with its footer.
class Pages {
public:
    // A null writer and painter make a measuring pass that moves through the pages without
    // painting. The type is kept by reference and must outlive this object. The count is only
    // printed in footers, so the measuring pass can give 0.
    Pages(QPdfWriter *writer, QPainter *painter, const QRectF &area, const Type &type, QString name,
          QString date, int count)
        : writer_(writer), painter_(painter), area_(area), type_(type), name_(std::move(name)),
          date_(std::move(date)), count_(count)
    {
        // The 12 extra pixels are 8 between the blocks and the footer's text, with the rule drawn
        // in that gap, and 4 to spare. Text 13 high reserves 25.
        footerHeight_ = QFontMetricsF(type.footer).height() + 12;
        y_ = area_.top();
    }

    // The number of the page being filled, which after a complete layout is the total.
    int count() const { return page_; }

    // A paragraph, right to left, wrapped to the page's width.
    void text(const QString &line, const QFont &font, double before = 0)
    {
        const double height = heightOf(line, font, area_.width());
        // The gap before the paragraph counts towards the space it needs, so the two stay
        // together. On a new page the gap is kept as well.
        room(before + height);
        y_ += before;
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(Qt::black);
            painter_->drawText(QRectF(area_.left(), y_, area_.width(), height), line,
                               option(Qt::AlignRight));
        }
        // Moves on outside the painter's test, as each block must, or the measured page count
        // would differ from the painted one.
        y_ += height + 4;
    }

    void heading(const QString &line) { text(line, type_.heading, 14); }

    // The sketch as the window draws it, across the page, at most `most` of its height.
    void drawing(SketchView &view, double most)
    {
        // Reads what the view shows now, so the view must have been drawn for this picture before
        // the call.
        const QRectF drawn = view.drawnArea();
        // Scales the drawing's proportions to the page's width, then caps the height. With a width
        // of 680, a bottom of 1000 and a share of 0.4, a 400 by 200 drawing takes 340; a 400 by
        // 800 one would take 1360 and is held to 400.
        const double width = area_.width(),
                     height = std::min(most * bottom(), width * drawn.height() / drawn.width());
        room(height);
        if (painter_) {
            paintSketchPage(view, {}, *painter_,
                            QRectF(area_.left(), y_, width, height).toAlignedRect(), false);
            // The forces' legend at the page's own size, whatever the drawing's scale.
            if (view.showsLegend()) {
                // Fixed to black on white, because the application's own palette may be a dark
                // one.
                QPalette paper;
                paper.setColor(QPalette::Base, Qt::white);
                paper.setColor(QPalette::Text, Qt::black);
                // The shift to the drawing's corner must be undone, or all later blocks would be
                // painted displaced.
                painter_->save();
                painter_->translate(area_.left(), y_);
                SketchView::paintLegend(painter_, int(width), paper, type_.cell);
                painter_->restore();
            }
        }
        y_ += height + 8;
    }

    // A table of cells, its first column on the right, a row at a time, the header repeated
    // on each page it runs onto.
    void table(const QStringList &header, const std::vector<QStringList> &rows)
    {
        // Columns share the width equally, so the header must not be empty and a row should have
        // no more cells than it. Four columns on 680 pixels get 170 each.
        const double width = area_.width() / header.size();
        // A row is as high as its tallest cell. The 8 and the 6 match the insets that row() leaves
        // when painting, 4 at each side and 3 above and below; change them together.
        const auto rowHeight = [&](const QStringList &cells, const QFont &font) {
            double most = 0;
            for (const QString &cell : cells)
                most = std::max(most, heightOf(cell, font, width - 8));
            return most + 6;
        };
        QFont bold = type_.cell;
        bold.setBold(true);
        const double headerHeight = rowHeight(header, bold);
        // The header waits for the first row, so a table without rows draws nothing and only adds
        // the closing gap.
        bool headed = false;
        for (const QStringList &cells : rows) {
            const double height = rowHeight(cells, type_.cell);
            // Asks for the header and the row together, so a header is not left at the foot of a
            // page without a row. When this row does not fit, the larger request does not fit
            // either, and room() begins the page on which the header is repeated.
            if (!headed || y_ + height > bottom()) {
                room(headerHeight + height);
                row(header, bold, width, headerHeight);
                headed = true;
            }
            row(cells, type_.cell, width, height);
        }
        y_ += 8;
    }

    // Footers are painted when a page is left, so the last page needs this call, once, after all
    // blocks.
    void finish() { footer(); }

private:
    static QTextOption option(Qt::Alignment alignment)
    {
        QTextOption option(alignment | Qt::AlignTop);
        option.setWrapMode(QTextOption::WordWrap);
        option.setTextDirection(Qt::RightToLeft);
        return option;
    }

    // Measured in a box so tall that only the width limits the text, with word wrapping as in
    // option(). The metrics come from the font alone and not from the painter, so both passes get
    // the same height.
    static double heightOf(const QString &text, const QFont &font, double width)
    {
        return QFontMetricsF(font)
            .boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignRight | Qt::TextWordWrap, text)
            .height();
    }

    // The lowest point a block may reach; the footer's strip lies below it.
    double bottom() const { return area_.bottom() - footerHeight_; }

    // Begins the next page where what comes does not fit this one's rest (and is not alone on
    // it).
    void room(double height)
    {
        // With a bottom of 1000, a block of 50 at 950 still fits and one of 51 goes to the next
        // page. The test for the top keeps a block taller than a page from leaving an empty page
        // before it.
        if (y_ + height <= bottom() || y_ == area_.top())
            return;
        // The footer comes first because it belongs to the page being left: after newPage the
        // painter draws on the next one, and after the increment the number would be one too high.
        footer();
        if (writer_ && painter_)
            writer_->newPage();
        ++page_;
        y_ = area_.top();
    }

    void row(const QStringList &cells, const QFont &font, double width, double height)
    {
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(QPen(Qt::black, 0.75));
            for (qsizetype i = 0; i < cells.size(); ++i) {
                // Columns count from the right edge. With a right edge of 680 and a width of 170,
                // the first cell spans 510 to 680 and the second 340 to 510.
                const QRectF cell(area_.right() - width * double(i + 1), y_, width, height);
                painter_->drawRect(cell);
                painter_->drawText(cell.adjusted(4, 3, -4, -3), cells[i], option(Qt::AlignCenter));
            }
        }
        y_ += height;
    }

    void footer()
    {
        if (!painter_)
            return;
        const QRectF line(area_.left(), area_.bottom() - footerHeight_ + 8, area_.width(),
                          footerHeight_ - 8);
        painter_->setFont(type_.footer);
        painter_->setPen(Qt::black);
        painter_->drawLine(line.topLeft() - QPointF(0, 4), line.topRight() - QPointF(0, 4));
        // The name, the date and the page number share one rectangle and are kept apart only by
        // their alignment.
        painter_->drawText(line, island(name_), option(Qt::AlignRight));
        painter_->drawText(line, island(date_), option(Qt::AlignHCenter));
        painter_->drawText(
            line,
            QStringLiteral("صفحهٔ %1 از %2")
                .arg(island(QString::number(page_)), island(QString::number(count_))),
            option(Qt::AlignLeft));
    }

    QPdfWriter *writer_;
    QPainter *painter_;
    QRectF area_;
    const Type &type_;
    QString name_, date_;
    // Pages count from 1, because the writer's first page is there without a call to newPage.
    int count_ = 0, page_ = 1;
    double y_ = 0, footerHeight_ = 0;
};

// The report's blocks, in order, on the pages given.
void lay(Pages &pages, SketchView &view, const Type &type, const Sketch &sketch, const Study &study,
         const QString &name)
{
    const bool frame = sketch.kind == StructureKind::Frame;
    const std::optional<Statics> &statics = study.statics;
    // True when there are forces to print. The statics may be absent, or present with a verdict
    // that gives no forces; the tables and the joints' equilibrium below dereference them relying
    // on this test.
    const bool solved = statics && statics->solution != Solution::None &&
                        statics->solution != Solution::NeedsStiffness;
    // Replaces what the shared view shows, so it must come right before the pages.drawing call it
    // is meant for. Forces and moves are added whenever the study has them; influence lines only
    // on request, to keep them out of the other pictures.
    const auto draw = [&](SketchView::Overlay::Diagram diagram, bool withInfluence) {
        SketchView::Overlay overlay;
        overlay.numbers = true;
        if (solved)
            overlay.forces = statics;
        overlay.moves = study.moves;
        if (withInfluence)
            overlay.influence = study.influence;
        overlay.diagram = diagram;
        view.draw(sketch, std::move(overlay));
    };
    pages.text(QStringLiteral("گزارش تحلیل سازه: ") + island(name), type.title);
    draw(SketchView::Overlay::Diagram::None, false);
    pages.drawing(view, 0.5);

    pages.heading(QStringLiteral("شمارش، نامعینی و پایداری"));
    const Analysis &a = study.analysis;
    const SketchCounts &n = a.counts;
    pages.text(utf8(summaryText(sketch, a)), type.body);
    for (const std::string &working :
         {degreeWorking(sketch.kind, n), selfStressWorking(frame, n.m, n.r, a.rank),
          mechanismsWorking(frame, n.j, n.c, a.rank)})
        pages.text(utf8(working), type.body);
    for (const std::string &line : explanationText(sketch, a, study.explanation))
        pages.text(utf8(line), type.body);

    if (statics) {
        pages.heading(QStringLiteral("واکنش‌ها و نیروهای اعضا"));
        const std::vector<std::string> lines = forcesLines(sketch, *statics);
        // Only the first line is printed here, solved or not; the tables below give the forces
        // themselves. The list must have at least that one line.
        pages.text(utf8(lines.front()), type.body);
        if (solved) {
            // The exact value, and under it its decimal to six digits where it is not whole.
            const auto cell = [](const Amount &amount) {
                // An amount that is not held exactly has no exact text to show, so it gets the
                // approximate decimal alone.
                if (!amount.exact())
                    return island(utf8("≈ " + decimalText(amount, 6)));
                const QString exact = island(utf8(exactText(amount)));
                // A whole amount stands alone, since its decimal would only repeat it. Otherwise
                // the line break makes the cell two lines high, which the table's row height takes
                // in.
                return amount.whole() ? exact
                                      : exact + u'\n' + island(utf8("≈ " + decimalText(amount, 6)));
            };
            QStringList header{QStringLiteral("تکیه‌گاه"), QStringLiteral("گره"),
                               island(QStringLiteral("x (kN)")), island(QStringLiteral("y (kN)"))};
            if (frame)
                header << island(QStringLiteral("m (kN·m)"));
            std::vector<QStringList> rows;
            for (const Reaction &r : statics->reactions) {
                QStringList row{island(QString::number(r.support)),
                                island(QString::number(r.joint)), cell(r.x), cell(r.y)};
                // The column was added to the header under the same test. A support without a
                // moment gets an empty cell, so the row still has as many cells as the header.
                if (frame)
                    row << (r.m ? cell(*r.m) : QString());
                rows.push_back(row);
            }
            pages.table(header, rows);
            header = {QStringLiteral("عضو"), QStringLiteral("گره‌ها"),
                      island(QStringLiteral("N (kN)"))};
            if (frame)
                header << island(QStringLiteral("V a (kN)")) << island(QStringLiteral("V b (kN)"))
                       << island(QStringLiteral("M a (kN·m)"))
                       << island(QStringLiteral("M b (kN·m)"));
            rows.clear();
            for (const MemberForces &f : statics->forces) {
                // The member's index finds its joints in the sketch and is also the number
                // printed.
                const Member &m = sketch.members[f.member];
                QStringList row{island(QString::number(f.member)),
                                island(QStringLiteral("%1 → %2").arg(m.a).arg(m.b)), cell(f.axial)};
                // The moment is read under the shear's test, so the two must be set together.
                // Their four values fill the V and M columns that the header has for a frame.
                if (f.shear)
                    row << cell((*f.shear)[0]) << cell((*f.shear)[1]) << cell((*f.moment)[0])
                        << cell((*f.moment)[1]);
                rows.push_back(row);
            }
            pages.table(header, rows);
        }
    }

    // The diagrams, each a drawing of its own.
    using Diagram = SketchView::Overlay::Diagram;
    std::vector<std::pair<Diagram, QString>> diagrams;
    if (solved && frame)
        diagrams = {{Diagram::Axial, QStringLiteral("نمودار نیروی محوری (N)")},
                    {Diagram::Shear, QStringLiteral("نمودار برش (V)")},
                    {Diagram::Moment, QStringLiteral("نمودار لنگر خمشی (M)")}};
    // Depends on the displacements alone, so a truss can have this picture too, though it has none
    // of the three diagrams above.
    if (study.moves)
        diagrams.emplace_back(Diagram::Shape,
                              QStringLiteral("شکل تغییرشکل‌یافته"));
    for (const auto &[diagram, caption] : diagrams) {
        pages.heading(caption);
        draw(diagram, false);
        pages.drawing(view, 0.4);
    }

    if (solved) {
        pages.heading(QStringLiteral("تعادل گره‌ها"));
        for (std::size_t joint : jointsInOrder(sketch)) {
            const std::vector<std::string> lines = jointWorking(sketch, *statics, joint);
            // The first line of each joint gets 6 pixels above it, which sets the joints apart
            // without headings.
            for (std::size_t i = 0; i < lines.size(); ++i)
                pages.text(utf8(lines[i]), type.body, i == 0 ? 6 : 0);
        }
    }
    if (study.moves) {
        pages.heading(QStringLiteral("جابه‌جایی گره‌ها"));
        for (const std::string &line : displacementLines(sketch, *study.moves))
            pages.text(utf8(line), type.body);
    }
    if (!sketch.influence.empty()) {
        pages.heading(QStringLiteral("خط‌های تأثیر"));
        // The picture needs computed influence lines. The text below is printed either way, as
        // influenceLines is given the study's result as it stands.
        if (study.influence) {
            draw(Diagram::None, true);
            pages.drawing(view, 0.6);
        }
        for (const std::string &line :
             influenceLines(sketch, study.influence, study.influenceMoved))
            pages.text(utf8(line), type.body);
    }
}

} // namespace

QByteArray sketchReport(const Sketch &sketch, const Study &study, const QString &name,
                        const QString &date)
{
    QBuffer pdf;
    // The buffer has to be open before the writer paints into it.
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setTitle(name);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
    // Laid out in a logical 96 dots an inch, as the exported page is.
    writer.setResolution(96);
    // The painter's origin is the corner inside the margins, so the area starts at 0, 0. A4 less
    // 30 mm across and 27 mm down leaves 180 by 270 mm, about 680 by 1020 pixels at 96 an inch.
    const QRectF area(QPointF(0, 0), writer.pageLayout().paintRectPixels(96).size());
    // Declared before both Pages objects, which refer to it.
    const Type type = typeOf();
    SketchView view(nullptr);
    // The measuring pass. It needs the same area, type and view as the painting pass, or its count
    // would not hold.
    Pages measured(nullptr, nullptr, area, type, name, date, 0);
    lay(measured, view, type, sketch, study, name);
    QPainter painter(&writer);
    painter.setLayoutDirection(Qt::RightToLeft);
    Pages pages(&writer, &painter, area, type, name, date, measured.count());
    lay(pages, view, type, sketch, study, name);
    // The order matters: the last footer needs a live painter, and ending the painter completes
    // the PDF in the buffer, which is read only after that.
    pages.finish();
    painter.end();
    return pdf.data();
}

void reportSketch(QWidget *owner, const Sketch &sketch, const QString &name)
{
    // Only the last suffix is dropped for the suggested name, so bridge.v2.json suggests
    // bridge.v2.pdf.
    QString path = chooseFile(owner, FileUse::Save, QStringLiteral("گزارش برای تحویل"),
                              QFileInfo(name).completeBaseName() + QStringLiteral(".pdf"),
                              QStringLiteral("PDF (*.pdf)"));
    // An empty path means that no file was chosen, so nothing is said.
    if (path.isEmpty())
        return;
    // The case is ignored: a.PDF stays as it is, while a.txt becomes a.txt.pdf.
    if (QFileInfo(path).suffix().toLower() != u"pdf")
        path += QStringLiteral(".pdf");
    // The whole study at once: a report is of a sketch a student hands in.
    std::optional<Study> study;
    try {
        // Destroyed when the block is left, also by an exception, so the wait cursor is gone
        // before the box in the handler opens.
        const WaitCursor waiting;
        study = studyOf(sketch);
    } catch (const TooLarge &) {
        tell(owner,
             QStringLiteral("گزارش نوشته نشد: این طرح برای تحلیل کامل بیش از اندازه بزرگ است."));
        return;
    }
    // Stops before a report without forces is made for a sketch that only lacks stiffness values.
    // Other unsolved verdicts go on and are reported as they are.
    if (study->statics && study->statics->solution == Solution::NeedsStiffness) {
        tell(owner,
             QStringLiteral("گزارش نوشته نشد: نیروها به سختی اعضای صلب نیاز دارند (EA، EI)."));
        return;
    }
    QByteArray pdf;
    {
        // The inner block ends the wait cursor before the save, which may open a box.
        const WaitCursor waiting;
        pdf = sketchReport(sketch, *study, name, QDate::currentDate().toString(Qt::ISODate));
    }
    // The size is passed explicitly because a PDF may contain zero bytes. The view only points
    // into pdf, which lives until the call returns.
    writtenOrSaid(owner, path, std::string_view(pdf.constData(), std::size_t(pdf.size())),
                  QStringLiteral("گزارش ذخیره نشد:"));
}

} // namespace frames
