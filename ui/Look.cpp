// SPDX-License-Identifier: GPL-3.0-or-later
#include "Look.h"

#include "Artwork.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRawFont>
#include <QResource>
#include <QTranslator>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace frames {
namespace {

constexpr char family[] = "Tahoma";
constexpr int pixelSize = 11;

// Whether the font database lists the family under that name. Unlike hasFamily(), it does not
// first ask the font configuration for the name's substitutes, two million instructions at
// start-up, and a substitute is not what is asked for here.
bool listed(const QString &name)
{
    return QFontDatabase::families().contains(name, Qt::CaseInsensitive);
}

} // namespace

namespace {
std::optional<QFont> &installedFont()
{
    static std::optional<QFont> font;
    return font;
}
} // namespace

const QFont *windowFont()
{
    return installedFont() ? &*installedFont() : nullptr;
}

void installWindowFont()
{
    const QString tahoma = QString::fromLatin1(family);
    bool haveTahoma = listed(tahoma);
    if (!haveTahoma) {
        for (const char *file :
             {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        haveTahoma = listed(tahoma);
    }
    QFont font(tahoma);
    if (!haveTahoma) {
        // A plain sans face near Tahoma's measures, Persian letters included, rather than
        // whatever the font configuration happens to list first (a math face, at worst).
        QStringList fallback;
        for (const char *name : {"DejaVu Sans", "Noto Sans", "Noto Sans Arabic"}) {
            if (listed(QString::fromLatin1(name)))
                fallback << QString::fromLatin1(name);
        }
        if (!fallback.isEmpty())
            font.setFamilies(fallback);
    }
    font.setPixelSize(pixelSize);
    // Whole-pixel advances, as the layouts were measured: fractional ones make a run of
    // blanks in a label visibly wider.
    font.setHintingPreference(QFont::PreferFullHinting);
    installedFont() = font;
    QApplication::setFont(font);
}

void installQtTranslations()
{
    static QTranslator persian; // lives as long as the program
    if (persian.load(QLocale(QLocale::Persian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&persian);
    // The catalogue would make the whole program right-to-left: the windows' own settings hold.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

int windowFontLineHeight(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (!raw.isValid() || os2.size() < 78 || raw.unitsPerEm() <= 0)
        return QFontMetrics(font).height();
    const auto *table = reinterpret_cast<const uchar *>(os2.constData());
    const double perUnit = double(font.pixelSize()) / raw.unitsPerEm();
    const auto winAscent = qFromBigEndian<quint16>(table + 74);
    const auto winDescent = qFromBigEndian<quint16>(table + 76);
    return int(std::lround(winAscent * perUnit) + std::lround(winDescent * perUnit));
}

namespace {

class RawIconEngine : public QIconEngine {
public:
    explicit RawIconEngine(int largest) : largest_(largest) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        int best = 0;
        for (int available : sizes) {
            if (available > largest_)
                break;
            best = available;
            if (available >= std::max(size.width(), size.height()))
                break;
        }
        const QResource pixels(QStringLiteral(":/icons/frames-%1.argb").arg(best));
        const QImage image(pixels.data(), best, best, QImage::Format_ARGB32_Premultiplied);
        QPixmap pixmap = QPixmap::fromImage(image);
        return pixmap.size() == size
                   ? pixmap
                   : pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> list;
        for (int s : sizes) {
            if (s <= largest_)
                list << QSize(s, s);
        }
        return list;
    }

    QIconEngine *clone() const override { return new RawIconEngine(largest_); }

private:
    static constexpr std::array sizes{16, 24, 32, 48, 256};
    int largest_;
};

} // namespace

QIcon applicationIcon(int largest)
{
    return QIcon(new RawIconEngine(std::max(largest, 16)));
}

namespace {

QColor named(Colour name)
{
    switch (name) {
    case Colour::Black:
        return QColor(0, 0, 0);
    case Colour::MenuHighlight:
        return QApplication::palette().color(QPalette::Highlight);
    case Colour::Red:
        return QColor(255, 0, 0);
    case Colour::Lime:
        return QColor(0, 255, 0);
    case Colour::Fuchsia:
        return QColor(255, 0, 255);
    case Colour::Maroon:
        return QColor(128, 0, 0);
    case Colour::Inherited:
        break;
    }
    return QApplication::palette().color(QPalette::WindowText);
}

} // namespace

QColor colour(Colour name, std::initializer_list<QPalette::ColorRole> grounds)
{
    const QPalette palette = QApplication::palette();
    QColor shown = named(name);
    for (QPalette::ColorRole ground : grounds)
        shown = readable(shown, palette.color(ground), palette);
    return shown;
}

DrawingColours drawingColours(const QPalette *palette)
{
    const QColor paper = palette ? palette->color(QPalette::Base) : QColor(Qt::white);
    // Every line and rim stands out from the paper, light or dark, by what a graphic needs.
    const auto line = [&](QColor wanted) { return visibleOn(wanted, paper); };
    return {line(QColor(0x8a, 0x2b, 0xe2)),
            line(QColor(0xff, 0x8c, 0x00)),
            QColor(0xff, 0x00, 0x00),
            line(QColor(0xa0, 0x00, 0x00)),
            line(QColor(0x00, 0x80, 0xff)),
            QColor(Qt::yellow),
            palette ? palette->color(QPalette::Text) : QColor(Qt::black),
            paper,
            line(QColor(0x00, 0x99, 0x44)),
            line(QColor(0x00, 0x72, 0xb2)),
            line(QColor(0xd5, 0x5e, 0x00)),
            line(QColor(0x99, 0x99, 0x99)),
            line(palette ? palette->color(QPalette::Highlight) : QColor(0x30, 0x8c, 0xc6))};
}

} // namespace frames
