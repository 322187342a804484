// SPDX-License-Identifier: GPL-3.0-or-later
#include "Printing.h"

#include <QCoreApplication>
#include <QLibrary>

namespace frames {
namespace {

using Paint = std::function<void(QPainter &, const QRect &)>;
using Entry = int (*)(QWidget *, const QString *, bool, PagePainter, const void *, QByteArray *,
                      QString *);

Entry printEntry()
{
    // The static is filled by the first call, so the search runs once. A null result is kept too:
    // later prints then return none without looking for the module again.
    static const Entry entry = [] {
        const QString program = QCoreApplication::applicationDirPath();
        for (const QString &path :
             {program + QStringLiteral("/frames-print.so"),
              program + QStringLiteral("/" FRAMES_MODULES_FROM_PROGRAM "/frames-print.so"),
              QString::fromUtf8(FRAMES_PRINT_MODULE)}) {
            QLibrary module(path);
            // resolve loads the library itself, so a path that does not load and a module without
            // the entry both give null, and the loop goes on to the next path.
            if (auto found = reinterpret_cast<Entry>(module.resolve(framesPrintEntry)))
                return found; // the module stays loaded to the end
        }
        return Entry(nullptr);
    }();
    return entry;
}

// A plain function pointer carries no captures, so the callable travels as the context. The cast
// must name the exact type whose address printPage passes.
void paintThrough(QPainter *painter, const QRect &page, const void *context)
{
    (*static_cast<const Paint *>(context))(*painter, page);
}

} // namespace

std::optional<PrintOutcome> printPage(QWidget *parent, const QString &title, bool across,
                                      const Paint &paint, PrintedFile &toFile)
{
    const Entry entry = printEntry();
    if (!entry)
        return std::nullopt;
    return PrintOutcome(
        entry(parent, &title, across, paintThrough, &paint, &toFile.pdf, &toFile.name));
}

} // namespace frames
